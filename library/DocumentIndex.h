#pragma once

#include "library/FileSystem.h"
#include "library/MessageReporter.h"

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
}  // namespace indexMessages

// The user's list of finished documents, the file DOCIDX names. Nothing of it
// is kept between operations: each reads the settings and the file anew.
// Document paths come back as program paths ("DOC\7.wri").
class DocumentIndex {
public:
    explicit DocumentIndex(MessageReporter& reporter, FileSystem& files = systemFileSystem())
        : reporter_(reporter), files_(files) {}

    // The descriptions in file order; nothing when there is no index. Shows
    // no message.
    std::optional<std::vector<std::string>> listDocumentDescriptions() const;

    // The path of the entry at `position` (the last one when the index is
    // shorter). An index that cannot be read is reported; an index without
    // lines, or a line whose file name is not a plain name, gives nothing
    // without a message.
    std::optional<std::string> lookupDocumentPath(std::size_t position) const;

    // The path of the newest entry's document, under the same rules.
    std::optional<std::string> newestDocumentPath() const;

    // Adds the entry of a new document; empty on success, else the text for
    // the caller to show. The new number never names a file that already
    // exists in DOC, and an existing index is never emptied or recreated.
    std::string_view appendDocumentEntry(std::string_view description) const;

    // Rewrites the index without the line at `position` through a temporary
    // file renamed over it; on any failure the index is as it was. Shows no
    // message.
    bool removeDocumentEntry(std::size_t position) const;

    // Deletes a document file; a file already gone is not an error.
    void deleteDocument(std::string_view documentPath) const;

private:
    std::optional<std::string> readIndex() const;
    std::optional<std::string> documentPath(std::optional<std::size_t> position, std::size_t capacity) const;
    std::optional<std::int64_t> firstFreeNumber(std::int64_t from) const;
    std::string_view createIndex(const std::string& indexPath, std::string_view description) const;
    std::string_view createInPlace(const std::string& native, std::string_view bytes) const;
    std::string_view existingIndexUnreadable() const;
    bool writeLine(int fd, std::string_view bytes, std::optional<std::size_t> sizeBefore) const;
    bool replaceIndex(const std::string& native, std::string_view bytes) const;
    bool syncFolderOf(const std::string& path) const;

    MessageReporter& reporter_;
    FileSystem& files_;
};

}  // namespace tavrel
