#pragma once

#include "library/FileSystem.h"
#include "platform/Settings.h"
#include "library/MessageReporter.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// The texts of the index operations, to be shown with the program's caption.
namespace indexMessages {
inline constexpr std::string_view unableToOpen = "TAVREL: Unable to open <sys> file";
inline constexpr std::string_view unableToCreate = "TAVREL: Unable to create file";
inline constexpr std::string_view unableToUpdate = "TAVREL: Unable to update <sys> file";
inline constexpr std::string_view unableToAppend = "TAVREL: Unable to append file";
inline constexpr std::string_view unableToRemove = "TAVREL: Unable to update <sys> file.";
inline constexpr std::string_view busy =
    "TAVREL: The document index is in use by another user. Please try again in a moment";
inline constexpr std::string_view cannotLock = "TAVREL: The document index cannot be locked on this disk";
inline constexpr std::string_view notAFile = "TAVREL: The document index is not a plain file and is not used";
inline constexpr std::string_view tooLarge = "TAVREL: The document index is larger than 16 MiB and is not used";
inline constexpr std::string_view notText = "TAVREL: The document index holds bytes of no text file and is not used";
inline constexpr std::string_view listChanged =
    "TAVREL: The list of documents has changed meanwhile. Please choose the document again";
inline constexpr std::string_view documentStays =
    "TAVREL: The document cannot be deleted, since you may not change its folder. It stays in the list";
inline constexpr std::string_view documentStayed =
    "TAVREL: The document was taken off the list, but its file could not be deleted";
inline constexpr std::string_view temporariesTaken =
    "TAVREL: Unable to create file: the names for temporary files beside the document index are all taken by "
    "files that cannot be removed";
}  // namespace indexMessages

// A failure to write with its cause where the user can act on it: a full
// disk or a used-up quota is named; other causes give `text` unchanged.
std::string_view withCause(std::string_view text, int error);

// The longest description an index line holds, as the Save dialog takes it.
inline constexpr std::size_t descriptionCapacity = 127;

// One line of the index as a dialog lists it: what a removal looks for.
struct DocumentEntry {
    std::string fileName;
    std::string description;
    friend bool operator==(const DocumentEntry&, const DocumentEntry&) = default;
};

// What a save gives back: the path of the document written, or why nothing
// was saved.
struct SavedDocument {
    std::string path;  // native path of the new document
    std::string_view failure;
    bool saved() const { return failure.empty(); }
};

// The answers file of a document: its path with "ans" for the name's
// extension ("DOC\7.wri" gives "DOC\7.ans").
std::string answersPathFor(std::string_view documentPath);
// The same path with another extension: the document's Word, OpenDocument
// or PDF file ("DOC\7.wri" and "pdf" give "DOC\7.pdf").
std::string companionPathFor(std::string_view documentPath, std::string_view extension);

// A file saved beside a document under its number: its extension and bytes.
struct CompanionFile {
    std::string extension;
    std::string bytes;
};
// The extensions a document's companion files may have; its removal takes
// every one of them, whatever the profile names now.
inline constexpr std::string_view companionExtensions[] = {"docx", "odt", "pdf"};

// The user's list of finished documents, the file DOCIDX names, shared by
// everyone who runs the program on the same folder. Nothing of it is kept
// between operations: each reads the settings and the file anew, under a lock
// on the index that is held only while the operation runs. Document paths of
// look-ups come back as program paths ("DOC\7.wri").
class DocumentIndex {
public:
    // No real index comes near it: 32767 documents of the longest line take 4.5 MB.
    static constexpr std::size_t sizeLimit = 16u << 20;

    // Without a catalogue a path that begins with "\" lies below the current
    // folder (ProgramPath.h); the program's dialogs name the session's, which
    // the next settings check may change while the index is held.
    explicit DocumentIndex(MessageReporter& reporter, FileSystem& files = systemFileSystem())
        : reporter_(reporter), files_(files) {}
    DocumentIndex(MessageReporter& reporter, const CataloguePathText& catalogue,
                  FileSystem& files = systemFileSystem())
        : reporter_(reporter), files_(files), catalogue_(&catalogue) {}

    // How long an operation waits for another user's lock before it gives up.
    void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

    // The descriptions, or the entries, in file order; nothing when there is
    // no index. Only an index that is unfit or locked for too long is reported.
    std::optional<std::vector<std::string>> listDocumentDescriptions() const;
    std::optional<std::vector<DocumentEntry>> listDocuments() const;

    // The path of a listed entry's document. An index that cannot be read is
    // reported, and so is an entry that is no longer in the index (as a
    // changed list) or a path that does not fit; a line that names no
    // document gives nothing without a message.
    std::optional<std::string> documentPathOf(const DocumentEntry& entry) const;

    // Saves a new document: under the lock its bytes become a new numbered
    // file in DOC (never over another file), and only once that file is whole
    // on disk is its line appended. A crash leaves at most an unlisted file.
    // The document's answers, when given, are written beside it in the same
    // way (answersPathFor) before the line is appended.
    // So are its companion files (N.docx, N.odt, N.pdf), made beforehand.
    SavedDocument saveDocument(std::string_view description, std::string_view documentBytes,
                               std::string_view answersBytes = {},
                               const std::vector<CompanionFile>& companions = {}) const;

    // Removes the line of `entry` wherever it now stands, then its document
    // and its answers.
    // Empty on success; indexMessages::listChanged when no such line is left;
    // indexMessages::documentStays, with nothing removed, when this user may
    // not delete the document's files; indexMessages::documentStayed when the
    // line is gone but a file could not be deleted after all; else the text
    // to show, with the index as it was.
    std::string_view removeDocument(const DocumentEntry& entry) const;

private:
    struct LockedIndex;
    enum class Opened { open, missing, unreadable, unwritable, notAFile, tooLarge, notText, busy, cannotLock };

    static std::string_view unfitText(Opened opened);
    // The index's native path, a link to it followed to its file.
    std::string nativeIndexPath(const std::string& programPath) const;
    Opened openLocked(const std::string& native, bool exclusive, LockedIndex& index) const;
    Opened openFitFile(const std::string& native, bool exclusive, LockedIndex& index) const;
    std::optional<Opened> lockCurrentFile(const std::string& native, bool exclusive, LockedIndex& index,
                                          std::chrono::steady_clock::time_point deadline) const;
    std::optional<std::string> readForLookUp() const;
    bool isDocumentName(std::string_view name) const;
    std::vector<std::string> filesOf(const DocumentEntry& entry) const;

    struct DocumentFiles {
        std::string_view document;
        std::string_view answers;  // empty: the document has no answers file
        const std::vector<CompanionFile>& companions;
    };
    struct DocumentTemporaries {
        TemporaryFile document;
        std::optional<TemporaryFile> answers;  // with answers only
        std::vector<TemporaryFile> companions;
    };
    // A new document under its number; no path when none was made, and then
    // `numberless` when no name for it fits or no number is left.
    struct CreatedDocument {
        std::string path;
        std::int64_t number = 0;
        bool numberless = false;
    };
    SavedDocument saveLocked(const std::string& native, LockedIndex& index, std::string_view description,
                             const DocumentFiles& documentBytes, std::string_view appendFailure) const;
    bool createEmptyIndex(const std::string& native) const;
    CreatedDocument createDocument(std::int64_t from, const DocumentFiles& bytes, const std::string& native) const;
    std::optional<DocumentTemporaries> writeTemporaries(const std::string& folder, const std::string& native,
                                                        const DocumentFiles& bytes) const;
    std::optional<TemporaryFile> writeTemporary(const std::string& folder, const std::string& native,
                                                std::string_view bytes) const;
    CreatedDocument placeUnderFreeNumber(std::int64_t from, DocumentTemporaries& temporaries,
                                         const DocumentFiles& bytes, const std::string& folder,
                                         const std::string& setting) const;
    bool placeDocument(TemporaryFile& temporary, const std::string& path, std::string_view bytes) const;
    bool placeCompanions(std::vector<TemporaryFile>& temporaries, const std::string& path,
                         const DocumentFiles& bytes) const;
    void removeUnlisted(const std::string& path) const;
    bool appendLine(LockedIndex& index, std::string_view line) const;
    int replaceIndex(const std::string& native, const LockedIndex& index, std::string_view bytes) const;
    void clearLeftovers(const std::string& native) const;

    std::string_view catalogue() const { return catalogue_ ? catalogue_->view() : std::string_view(); }

    MessageReporter& reporter_;
    FileSystem& files_;
    const CataloguePathText* catalogue_ = nullptr;
    std::chrono::milliseconds lockWait_{5000};
};

}  // namespace tavrel
