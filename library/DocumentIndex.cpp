#include "library/DocumentIndex.h"
#include "library/IndexLines.h"
#include "platform/Profile.h"
#include "platform/ProgramPath.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"

#include <fcntl.h>

#include <cerrno>
#include <limits>

namespace tavrel {

namespace {

constexpr char endOfTextMark = 26;  // Ctrl-Z

std::string indexProgramPath() { return readSetting(settings::documentIndexKey, settings::documentIndexCapacity); }

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::optional<std::string> DocumentIndex::readIndex() const
{
    const std::string path = indexProgramPath();
    if (path.empty())
        return std::nullopt;
    return files_.readFile(nativePathForReading(path));
}

std::optional<std::vector<std::string>> DocumentIndex::listDocumentDescriptions() const
{
    const std::optional<std::string> bytes = readIndex();
    if (!bytes)
        return std::nullopt;
    std::vector<std::string> descriptions;
    for (const IndexLine& line : indexLines(*bytes))
        descriptions.emplace_back(line.description());
    return descriptions;
}

std::optional<std::string> DocumentIndex::documentPath(std::optional<std::size_t> position, std::size_t capacity) const
{
    const std::optional<std::string> bytes = readIndex();
    if (!bytes) {
        reporter_.show(indexMessages::unableToOpen);
        return std::nullopt;
    }
    const std::vector<IndexLine> lines = indexLines(*bytes);
    if (lines.empty())
        return std::nullopt;
    const std::string_view name = lines[std::min(position.value_or(lines.size()), lines.size() - 1)].fileName();
    if (!isPlainFileName(name))
        return std::nullopt;
    std::optional<std::string> path =
        composePath(readSetting(settings::documentFolderKey, capacity), name, capacity);
    if (!path)
        reporter_.show(indexMessages::unableToOpen);
    return path;
}

std::optional<std::string> DocumentIndex::lookupDocumentPath(std::size_t position) const
{
    return documentPath(position, settings::listedDocumentFolderCapacity);
}

std::optional<std::string> DocumentIndex::newestDocumentPath() const
{
    return documentPath(std::nullopt, settings::newDocumentFolderCapacity);
}

// The first number from `from` on whose document file does not exist yet: an
// index started beside old documents, or a document whose removal failed, must
// not be overwritten by the next one.
std::optional<std::int64_t> DocumentIndex::firstFreeNumber(std::int64_t from) const
{
    const std::string folder = readSetting(settings::documentFolderKey, settings::newDocumentFolderCapacity);
    for (std::int64_t number = from; number > 0; ++number) {
        const std::optional<std::string> path =
            composePath(folder, std::to_string(number) + ".wri", settings::newDocumentFolderCapacity);
        if (!path)
            return std::nullopt;
        if (!files_.exists(nativePathForReading(*path)))
            return number;
        if (number == std::numeric_limits<std::int64_t>::max())
            break;  // no number is left
    }
    return std::nullopt;
}

// One write for the whole line, then a sync; a line only partly written is
// cut off again so the next entry does not run into it.
bool DocumentIndex::writeLine(int fd, std::string_view bytes, std::optional<std::size_t> sizeBefore) const
{
    bool ok = sizeBefore && files_.write(fd, bytes) && files_.sync(fd);
    if (!ok && sizeBefore)
        files_.truncate(fd, *sizeBefore);
    ok = files_.close(fd) && ok;
    return ok;
}

std::string_view DocumentIndex::createIndex(const std::string& indexPath, std::string_view description) const
{
    const std::optional<std::int64_t> number = firstFreeNumber(1);
    if (indexPath.empty() || !number)
        return indexMessages::unableToCreate;
    // The first line is written to the temporary file and then linked into
    // place, so that a program killed meanwhile leaves no index rather than an
    // empty one. The link, like an exclusive create, fails when the index
    // exists: an index that could not be read just now must not be emptied.
    const std::string native = nativePath(indexPath);
    const std::string temporary = temporaryIndexPath(native);
    const std::string bytes = toDiskText(entryLine(*number, description));
    files_.remove(temporary);
    const int fd = files_.open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return createInPlace(native, bytes);
    if (!writeLine(fd, bytes, 0)) {
        files_.remove(temporary);
        return indexMessages::unableToCreate;
    }
    const bool linked = files_.link(temporary, native);
    const int linkError = errno;
    files_.remove(temporary);
    if (linked) {
        syncFolderOf(native);
        return {};
    }
    if (linkError == EEXIST)
        return existingIndexUnreadable();
    // A file system without links (FAT, say) gets the index created directly.
    return createInPlace(native, bytes);
}

std::string_view DocumentIndex::existingIndexUnreadable() const
{
    reporter_.show(indexMessages::unableToOpen);
    return indexMessages::unableToUpdate;
}

std::string_view DocumentIndex::createInPlace(const std::string& native, std::string_view bytes) const
{
    const int fd = files_.open(native, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? existingIndexUnreadable() : indexMessages::unableToCreate;
    if (!writeLine(fd, bytes, 0)) {
        files_.remove(native);
        return indexMessages::unableToCreate;
    }
    return {};
}

std::string_view DocumentIndex::appendDocumentEntry(std::string_view description) const
{
    const std::string indexPath = indexProgramPath();
    const std::optional<std::string> bytes =
        indexPath.empty() ? std::nullopt : files_.readFile(nativePathForReading(indexPath));
    if (!bytes)
        return createIndex(indexPath, description);

    const std::optional<std::int64_t> number = firstFreeNumber(nextDocumentNumber(indexLines(*bytes)));
    if (!number) {
        reporter_.show(indexMessages::unableToOpen);
        return indexMessages::unableToUpdate;
    }
    // A hand-edited index may end without a line break; the new entry must
    // still be a line of its own.
    const std::string_view text = std::string_view(*bytes).substr(0, bytes->find(endOfTextMark));
    const bool needsBreak = !text.empty() && text.back() != '\n';
    const std::string line = (needsBreak ? "\n" : "") + entryLine(*number, description);
    if (text.size() != bytes->size()) {
        // Nothing after a Ctrl-Z is read, so an entry appended there would
        // be lost and the next document written over the newest listed one.
        // The index is rewritten with the entry in the Ctrl-Z's place. Once
        // the new index is in place the entry is saved, so a folder that
        // cannot be synced is not reported as a failure to save.
        const std::string native = nativePathForReading(indexPath);
        if (!replaceIndex(native, std::string(text) + toDiskText(line)))
            return indexMessages::unableToAppend;
        syncFolderOf(native);
        return {};
    }
    const int fd = files_.open(nativePathForReading(indexPath), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return indexMessages::unableToAppend;
    if (!writeLine(fd, toDiskText(line), files_.size(fd)))
        return indexMessages::unableToAppend;
    return {};
}

bool DocumentIndex::removeDocumentEntry(std::size_t position) const
{
    const std::string indexPath = indexProgramPath();
    if (indexPath.empty())
        return false;
    const std::string native = nativePathForReading(indexPath);
    const std::optional<std::string> bytes = files_.readFile(native);
    if (!bytes)
        return false;
    std::string kept;
    kept.reserve(bytes->size());
    const std::vector<IndexLine> lines = indexLines(*bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != position)
            kept.append(lines[i].bytes);
    }
    return replaceIndex(native, kept) && syncFolderOf(native);
}

// The copy is complete and on disk before it replaces the index, so a
// failure at any step leaves the old index in place. A stale temporary file
// is removed first, and the new one created exclusively and owner-only: it is
// never a link to somewhere else.
bool DocumentIndex::replaceIndex(const std::string& native, std::string_view bytes) const
{
    const std::string temporary = temporaryIndexPath(native);
    files_.remove(temporary);
    const int fd = files_.open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = files_.write(fd, bytes) && files_.sync(fd);
    ok = files_.close(fd) && ok;
    if (!ok || !files_.rename(temporary, native)) {
        files_.remove(temporary);
        return false;
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder and
// say so with EINVAL; that is not a failure.
bool DocumentIndex::syncFolderOf(const std::string& path) const
{
    const int fd = files_.open(folderOf(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool synced = files_.sync(fd) || errno == EINVAL;
    files_.close(fd);
    return synced;
}

void DocumentIndex::deleteDocument(std::string_view documentPath) const
{
    files_.remove(nativePathForReading(documentPath));
}

}  // namespace tavrel
