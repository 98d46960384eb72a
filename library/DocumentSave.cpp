// Saving a document into the index, and what a removal shares with it: the
// temporaries, their leftovers and the replacing of the index. Each change
// holds the index's exclusive lock from its read to its last write.
#include "library/DocumentIndex.h"
#include "library/IndexLines.h"
#include "library/LockedIndex.h"
#include "platform/Profile.h"
#include "platform/ProgramPath.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"

#include <fcntl.h>

#include <cerrno>
#include <algorithm>
#include <limits>
#include <cctype>

namespace tavrel {

namespace {

std::string documentFolderSetting()
{
    return readSetting(settings::documentFolderKey, settings::newDocumentFolderCapacity);
}

// The native folder the documents of DOC (its value `setting`) go to, in the
// letter case it has on disk.
std::string nativeDocumentFolder(const std::string& setting, std::string_view catalogue)
{
    if (!composePath(setting, "x", settings::newDocumentFolderCapacity))
        return {};
    // The folder itself is looked up: a name not in it would be searched for
    // through every document, letter case ignored.
    return setting.empty() ? folderOf(nativePath("\\x", catalogue)) : nativePathForReading(setting, catalogue);
}

// An old document whose name differs only in letter case ("7.WRI") counts
// as taken too. The few spellings are tried one by one: a look through a
// folder of thousands of documents would cost more than a frame.
bool takenInAnyCase(FileSystem& files, const std::string& folder, const std::string& name)
{
    const std::size_t dot = name.find('.');
    for (unsigned spelling = 0; spelling < 8; ++spelling) {
        std::string variant = name;
        for (std::size_t i = 0; i < 3 && dot + 1 + i < variant.size(); ++i) {
            if (spelling & (1u << i))
                variant[dot + 1 + i] = static_cast<char>(std::toupper(static_cast<unsigned char>(variant[dot + 1 + i])));
        }
        if (files.exists(folder + "/" + variant))
            return true;
    }
    return false;
}

}  // namespace

std::string_view withCause(std::string_view text, int error)
{
    using namespace indexMessages;
    struct Caused {
        std::string_view text;
        int error;
        std::string_view withCause;
    };
    static constexpr Caused caused[] = {
        {unableToCreate, ENOSPC, "TAVREL: Unable to create file: the disk is full"},
        {unableToCreate, EDQUOT, "TAVREL: Unable to create file: your disk quota is used up"},
        {unableToCreate, EEXIST, temporariesTaken},
        {unableToAppend, ENOSPC, "TAVREL: Unable to append file: the disk is full"},
        {unableToAppend, EDQUOT, "TAVREL: Unable to append file: your disk quota is used up"},
        {unableToRemove, ENOSPC, "TAVREL: Unable to update <sys> file: the disk is full."},
        {unableToRemove, EDQUOT, "TAVREL: Unable to update <sys> file: your disk quota is used up."},
    };
    for (const Caused& row : caused) {
        if (row.text == text && row.error == error)
            return row.withCause;
    }
    return text;
}

std::string companionPathFor(std::string_view documentPath, std::string_view extension)
{
    const std::size_t name = documentPath.find_last_of("/\\");
    const std::size_t dot = documentPath.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && (name == std::string_view::npos || dot > name);
    return std::string(documentPath.substr(0, hasExtension ? dot : documentPath.size())) + "." + std::string(extension);
}

std::string answersPathFor(std::string_view documentPath) { return companionPathFor(documentPath, "ans"); }

// Only the writer holding the lock makes temporary files, so any found then
// was left by a process that died. They are removed by name, without a look
// through the folder: from the first slot on until more names in a row are
// free than one operation holds. A name that cannot be removed still counts
// as taken, so the leftovers past it are reached too.
void DocumentIndex::clearLeftovers(const std::string& native) const
{
    std::vector<std::string> folders{folderOf(native)};
    if (const std::string documents = nativeDocumentFolder(documentFolderSetting(), catalogue());
        !documents.empty() && documents != folders.front())
        folders.push_back(documents);
    for (const std::string& folder : folders) {
        for (const std::string& older : indexFiles::olderTemporaryPaths(folder, native))
            files_.remove(older);
        unsigned free = 0;
        for (unsigned slot = 0; slot < indexFiles::temporarySlots && free <= indexFiles::temporariesHeld; ++slot) {
            const bool gone = files_.remove(indexFiles::temporaryPath(folder, native, slot)) || errno != ENOENT;
            free = gone ? 0 : free + 1;
        }
    }
}

// Gives the finished temporary its numbered name, never over a file that is
// there: a hard link where the disk has them, else a rename that refuses to
// replace, else (a share with neither) the file is created exclusively and
// written again in place; it is unlisted until it is whole either way.
bool DocumentIndex::placeDocument(TemporaryFile& temporary, const std::string& path, std::string_view bytes) const
{
    if (temporary.placeNew(path))
        return true;
    if (errno == EEXIST)
        return false;
    std::optional<TemporaryFile> inPlace = TemporaryFile::create(onlyTheName(path), 0666, files_);
    if (!inPlace)
        return false;
    if (!inPlace->write(bytes))
        return errno = EIO, false;
    inPlace->keep();
    return true;
}

// Writes one file's bytes to a new temporary in the folder, synced and
// closed; nothing when that fails.
std::optional<TemporaryFile> DocumentIndex::writeTemporary(const std::string& folder, const std::string& native,
                                                           std::string_view bytes) const
{
    std::optional<TemporaryFile> temporary =
        TemporaryFile::create(indexFiles::temporaryNames(folder, native), 0666, files_);
    if (!temporary || !temporary->write(bytes))
        return std::nullopt;
    return temporary;
}

// The document's file, its answers (when there are any) and its companion
// files, each written to a temporary of its own; nothing when one fails.
std::optional<DocumentIndex::DocumentTemporaries> DocumentIndex::writeTemporaries(const std::string& folder,
                                                                                   const std::string& native,
                                                                                   const DocumentFiles& bytes) const
{
    std::optional<TemporaryFile> document = writeTemporary(folder, native, bytes.document);
    if (!document)
        return std::nullopt;
    const bool withAnswers = !bytes.answers.empty();
    std::optional<TemporaryFile> answers = withAnswers ? writeTemporary(folder, native, bytes.answers) : std::nullopt;
    if (withAnswers && !answers)
        return std::nullopt;
    DocumentTemporaries temporaries{std::move(*document), std::move(answers), {}};
    for (const CompanionFile& companion : bytes.companions) {
        std::optional<TemporaryFile> written = writeTemporary(folder, native, companion.bytes);
        if (!written)
            return std::nullopt;
        temporaries.companions.push_back(std::move(*written));
    }
    return temporaries;
}

// Writes the document under the first free number from `from` on, and its
// answers (when there are any) beside it under the same number; a number
// counts as free only when neither name is taken. No path when the number
// runs out, its path does not fit, or the disk fails.
DocumentIndex::CreatedDocument DocumentIndex::createDocument(std::int64_t from, const DocumentFiles& bytes,
                                                             const std::string& native) const
{
    const std::string setting = documentFolderSetting();
    if (!composePath(setting, std::to_string(from) + ".wri", settings::newDocumentFolderCapacity))
        return {{}, 0, true};  // no name fits
    const std::string folder = nativeDocumentFolder(setting, catalogue());
    if (folder.empty())
        return {};
    std::optional<DocumentTemporaries> temporaries = writeTemporaries(folder, native, bytes);
    if (!temporaries)
        return {};
    const CreatedDocument created = placeUnderFreeNumber(from, *temporaries, bytes, folder, setting);
    temporaries.reset();  // the temporaries' own names go, linked or not
    if (!created.path.empty())
        syncFolder(folder, files_);
    return created;
}

// Gives the written temporaries the first number from `from` on whose names
// are all free in the folder.
DocumentIndex::CreatedDocument DocumentIndex::placeUnderFreeNumber(std::int64_t from, DocumentTemporaries& temporaries,
                                                                   const DocumentFiles& bytes,
                                                                   const std::string& folder,
                                                                   const std::string& setting) const
{
    const bool withAnswers = temporaries.answers.has_value();
    for (std::int64_t number = from; number > 0; ++number) {
        const std::string name = std::to_string(number) + ".wri";
        if (!composePath(setting, name, settings::newDocumentFolderCapacity))
            return {{}, 0, true};  // no name fits
        const std::string path = folder + "/" + name;
        const std::string answers = answersPathFor(path);
        const bool companionTaken = std::any_of(bytes.companions.begin(), bytes.companions.end(), [&](const auto& c) {
            return files_.exists(companionPathFor(path, c.extension));
        });
        if (!takenInAnyCase(files_, folder, name) && !(withAnswers && files_.exists(answers)) && !companionTaken) {
            if (placeDocument(temporaries.document, path, bytes.document)) {
                const bool answersPlaced = !withAnswers || placeDocument(*temporaries.answers, answers, bytes.answers);
                if (answersPlaced && placeCompanions(temporaries.companions, path, bytes))
                    return {path, number};
                const int error = errno;
                files_.remove(path);
                if (withAnswers && answersPlaced)
                    files_.remove(answers);
                errno = error;
            }
            if (errno != EEXIST)
                return {};
        }
        if (number == std::numeric_limits<std::int64_t>::max())
            return {{}, 0, true};  // no number is left
    }
    return {};
}

// Each companion file under the document's number, in the order given; on
// a failure the ones placed go again (the caller removes the document).
bool DocumentIndex::placeCompanions(std::vector<TemporaryFile>& temporaries, const std::string& path,
                                    const DocumentFiles& bytes) const
{
    for (std::size_t i = 0; i < temporaries.size(); ++i) {
        if (!placeDocument(temporaries[i], companionPathFor(path, bytes.companions[i].extension),
                           bytes.companions[i].bytes)) {
            const int error = errno;
            for (std::size_t placed = 0; placed < i; ++placed)
                files_.remove(companionPathFor(path, bytes.companions[placed].extension));
            errno = error;
            return false;
        }
    }
    return true;
}

// A document that is not kept after all goes with its answers and companions.
void DocumentIndex::removeUnlisted(const std::string& path) const
{
    files_.remove(path);
    files_.remove(answersPathFor(path));
    for (const std::string_view extension : companionExtensions)
        files_.remove(companionPathFor(path, extension));
}

// One write for the whole line, then a sync; a line only partly written is
// cut off again, and one left by a kill is never listed.
bool DocumentIndex::appendLine(LockedIndex& index, std::string_view line) const
{
    const std::size_t whole = completeLines(index.bytes).size();
    if (whole != index.bytes.size() && !files_.truncate(index.fd, whole))
        return false;
    if (files_.write(index.fd, line) && files_.sync(index.fd))
        return true;
    const int error = errno;
    files_.truncate(index.fd, whole);
    errno = error;
    return false;
}

// The new index is locked, carries the old one's mode and group, and is
// complete on disk before it is renamed over it, so a failure at any step
// leaves the old index in place and the office keeps its access. The
// temporary is owner-only until it has the old index's mode. The locked
// descriptor, or -1.
int DocumentIndex::replaceIndex(const std::string& native, const LockedIndex& index, std::string_view bytes) const
{
    std::optional<TemporaryFile> temporary =
        TemporaryFile::create(indexFiles::temporaryNames(folderOf(native), native), 0600, files_);
    if (!temporary)
        return -1;
    const bool ok = files_.tryLock(temporary->fd(), true) &&
                    files_.changeModeAndGroup(temporary->fd(), index.info.st_mode & 07777, index.info.st_gid) &&
                    temporary->write(bytes, TemporaryFile::Flush::Now, TemporaryFile::Descriptor::keepOpen) &&
                    temporary->replace(native);
    return ok ? temporary->releaseDescriptor() : -1;
}

SavedDocument DocumentIndex::saveLocked(const std::string& native, LockedIndex& index, std::string_view description,
                                        const DocumentFiles& documentBytes, std::string_view appendFailure) const
{
    clearLeftovers(native);
    const std::string_view whole = completeLines(index.bytes);
    const CreatedDocument created = createDocument(nextDocumentNumber(indexLines(whole)), documentBytes, native);
    if (created.path.empty() && created.numberless) {
        // No name for the new document fits: the newest entry gives no path.
        reporter_.show(indexMessages::unableToOpen);
        return {{}, indexMessages::unableToUpdate};
    }
    if (created.path.empty())
        return {{}, withCause(indexMessages::unableToCreate, errno)};
    const std::string line = toDiskText(entryLine(created.number, description));
    bool appended = false;
    if (index.bytes.find('\x1a') == std::string::npos) {
        appended = appendLine(index, line);
    } else {
        // Nothing after a Ctrl-Z is read, so a line appended there would be
        // lost: the index is rewritten with the line in the Ctrl-Z's place.
        const int fd = replaceIndex(native, index, withLineEnd(whole) + line);
        if ((appended = fd >= 0)) {
            index.replacements.push_back(fd);
            syncFolder(folderOf(native), files_);
        }
    }
    if (!appended) {
        const int error = errno;
        removeUnlisted(created.path);
        return {{}, withCause(appendFailure, error)};
    }
    return {created.path, {}};
}

// The first save makes the index empty, exclusively, and saves into it as
// into any other under its lock, so any number of users saving first at once
// each get a number. An index this save made is taken away again when the
// save fails, so a failed first save leaves no index, as before it.
bool DocumentIndex::createEmptyIndex(const std::string& native) const
{
    const int fd = files_.open(native, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST;  // another user made it meanwhile
    const bool closed = files_.close(fd);
    if (!closed) {
        const int error = errno;
        files_.remove(native);
        errno = error;
    }
    return closed;
}

SavedDocument DocumentIndex::saveDocument(std::string_view description, std::string_view documentBytes,
                                          std::string_view answersBytes,
                                          const std::vector<CompanionFile>& companions) const
{
    const DocumentFiles files{documentBytes, answersBytes, companions};
    const std::string indexPath = indexProgramPath();
    if (indexPath.empty())
        return {{}, indexMessages::unableToCreate};
    bool created = false;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::string native = nativeIndexPath(indexPath);
        LockedIndex index(files_);
        switch (const Opened opened = openLocked(native, true, index)) {
        case Opened::open: {
            // The first line of an index this save made fails as a creation.
            SavedDocument saved = saveLocked(native, index, description, files,
                                             created ? indexMessages::unableToCreate : indexMessages::unableToAppend);
            if (!saved.saved() && created && index.bytes.empty() && index.replacements.empty())
                files_.remove(native);  // under its lock, which a waiting user finds then on a removed file
            return saved;
        }
        case Opened::missing:
            if (!createEmptyIndex(nativePath(indexPath, catalogue())))
                return {{}, withCause(indexMessages::unableToCreate, errno)};
            created = true;
            break;
        case Opened::unreadable:
            reporter_.show(indexMessages::unableToOpen);
            return {{}, indexMessages::unableToUpdate};
        case Opened::unwritable:
            return {{}, indexMessages::unableToAppend};
        default:
            return {{}, unfitText(opened)};
        }
    }
    return {{}, indexMessages::busy};
}

}  // namespace tavrel
