#include "library/DocumentIndex.h"
#include "library/IndexLines.h"
#include "library/LockedIndex.h"
#include "platform/Profile.h"
#include "platform/ProgramPath.h"
#include "platform/Settings.h"

#include <fcntl.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>

namespace tavrel {

namespace indexFiles {

std::string fileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string temporaryPrefix(const std::string& nativeIndex) { return fileNameOf(temporaryIndexPath(nativeIndex)); }

std::string temporaryPath(const std::string& folder, const std::string& nativeIndex, unsigned slot)
{
    return folder + "/" + temporaryPrefix(nativeIndex) + "." + std::to_string(slot);
}

TemporaryNames temporaryNames(const std::string& folder, const std::string& nativeIndex)
{
    return [folder, nativeIndex](unsigned slot) -> std::optional<std::string> {
        if (slot >= temporarySlots)
            return std::nullopt;
        return temporaryPath(folder, nativeIndex, slot);
    };
}

std::vector<std::string> olderTemporaryPaths(const std::string& folder, const std::string& nativeIndex)
{
    std::vector<std::string> paths{folder + "/" + temporaryPrefix(nativeIndex)};
    for (const char slot : std::string_view("abcdef"))
        paths.push_back(folder + "/" + temporaryPrefix(nativeIndex) + "." + slot);
    return paths;
}

std::string followLinks(const std::string& native)
{
    struct stat info {};
    if (::lstat(native.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return native;
    char* target = ::realpath(native.c_str(), nullptr);
    if (!target)
        return native;  // a link to nowhere, or a loop: refused as no plain file
    std::string followed(target);
    ::free(target);
    return followed;
}

}  // namespace indexFiles

std::string indexProgramPath() { return readSetting(settings::documentIndexKey, settings::documentIndexCapacity); }

std::optional<std::string> documentProgramPath(std::string_view fileName, std::size_t folderCapacity)
{
    return composePath(readSetting(settings::documentFolderKey, folderCapacity), fileName, folderCapacity);
}

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

// Opens the index without blocking on whatever its name stands for and
// refuses anything but a regular file of a sane size. On Opened::open the
// descriptor and its status are in `index`.
DocumentIndex::Opened DocumentIndex::openFitFile(const std::string& native, bool exclusive, LockedIndex& index) const
{
    errno = 0;
    // A FIFO or a device is refused before it is opened at all.
    std::optional<struct stat> named = files_.status(native);
    if (!named && errno == ENOENT) {
        if (!files_.exists(native))
            return Opened::missing;
        // Made by another user's first save just now, or a link to
        // nowhere, which is no index.
        named = files_.status(native);
        if (!named && errno == ENOENT)
            return Opened::notAFile;
    }
    if (!named && errno == ELOOP)
        return Opened::notAFile;
    if (named && !S_ISREG(named->st_mode))
        return Opened::notAFile;
    const int flags = (exclusive ? O_RDWR | O_APPEND : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = files_.open(native, flags, 0);
    if (fd < 0) {
        if (errno == ENOENT)
            return Opened::missing;
        if (errno == EISDIR || errno == ELOOP || errno == ENXIO || errno == ENODEV)
            return Opened::notAFile;
        if (exclusive && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            const int readable = files_.open(native, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
            if (readable >= 0) {
                files_.close(readable);
                return Opened::unwritable;
            }
        }
        return Opened::unreadable;
    }
    index.fd = fd;
    const std::optional<struct stat> info = files_.status(fd);
    if (!info || !S_ISREG(info->st_mode)) {
        index.release();
        return Opened::notAFile;
    }
    if (static_cast<std::size_t>(info->st_size) > sizeLimit) {
        index.release();
        return Opened::tooLarge;
    }
    index.info = *info;
    return Opened::open;
}

// Locks the opened index. The lock is polled rather than waited for, so that
// a user who never lets go costs the others a message at `deadline`, not a
// hung program. Nothing when the writer waited for put a new index in this
// one's place: it is to be opened again.
std::optional<DocumentIndex::Opened> DocumentIndex::lockCurrentFile(const std::string& native, bool exclusive,
                                                                    LockedIndex& index,
                                                                    std::chrono::steady_clock::time_point deadline) const
{
    using Clock = std::chrono::steady_clock;
    // Watched from the first try that finds it held, and tried once more
    // then, so that a holder letting go is seen at once.
    std::optional<int> watch;
    while (!files_.tryLock(index.fd, exclusive)) {
        const bool held = errno == EAGAIN;
        if (!held || Clock::now() >= deadline) {
            if (watch && *watch >= 0)
                files_.close(*watch);
            index.release();
            return held ? Opened::busy : Opened::cannotLock;
        }
        if (!watch)
            watch = files_.watchCloses(index.fd);
        else
            files_.awaitClose(*watch, std::chrono::milliseconds(3));
    }
    if (watch && *watch >= 0)
        files_.close(*watch);
    const std::optional<struct stat> current = files_.status(native);
    if (!current || !sameFile(*current, index.info)) {
        index.release();
        if (Clock::now() >= deadline)
            return Opened::busy;
        return std::nullopt;
    }
    return Opened::open;
}

// The index opened, locked and read, refused where it is unfit.
DocumentIndex::Opened DocumentIndex::openLocked(const std::string& native, bool exclusive, LockedIndex& index) const
{
    const std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + lockWait_;
    std::optional<Opened> locked;
    while (!locked) {
        if (const Opened opened = openFitFile(native, exclusive, index); opened != Opened::open)
            return opened;
        locked = lockCurrentFile(native, exclusive, index, deadline);
    }
    if (*locked != Opened::open)
        return *locked;
    std::optional<std::string> bytes = files_.readAll(index.fd, sizeLimit);
    if (!bytes) {
        const bool large = errno == EFBIG;
        index.release();
        return large ? Opened::tooLarge : Opened::unreadable;
    }
    if (bytes->find('\0') != std::string::npos) {
        index.release();
        return Opened::notText;
    }
    index.bytes = std::move(*bytes);
    return Opened::open;
}

std::string DocumentIndex::nativeIndexPath(const std::string& programPath) const
{
    return indexFiles::followLinks(nativePathForReading(programPath, catalogue()));
}

// The text for an index the operation cannot use whatever it does; empty for
// the cases whose text depends on the operation.
std::string_view DocumentIndex::unfitText(Opened opened)
{
    switch (opened) {
    case Opened::notAFile: return indexMessages::notAFile;
    case Opened::tooLarge: return indexMessages::tooLarge;
    case Opened::notText: return indexMessages::notText;
    case Opened::busy: return indexMessages::busy;
    case Opened::cannotLock: return indexMessages::cannotLock;
    default: return {};
    }
}

std::optional<std::vector<DocumentEntry>> DocumentIndex::listDocuments() const
{
    const std::string path = indexProgramPath();
    if (path.empty())
        return std::nullopt;
    LockedIndex index(files_);
    const Opened opened = openLocked(nativeIndexPath(path), false, index);
    if (opened != Opened::open) {
        if (const std::string_view text = unfitText(opened); !text.empty())
            reporter_.show(text);
        return std::nullopt;
    }
    std::vector<DocumentEntry> entries;
    for (const IndexLine& line : indexLines(index.bytes))
        entries.push_back({std::string(line.fileName()), std::string(line.description())});
    return entries;
}

std::optional<std::vector<std::string>> DocumentIndex::listDocumentDescriptions() const
{
    std::optional<std::vector<DocumentEntry>> entries = listDocuments();
    if (!entries)
        return std::nullopt;
    std::vector<std::string> descriptions;
    descriptions.reserve(entries->size());
    for (DocumentEntry& entry : *entries)
        descriptions.push_back(std::move(entry.description));
    return descriptions;
}

// The index's bytes for a look-up; an index that cannot be read is reported.
std::optional<std::string> DocumentIndex::readForLookUp() const
{
    const std::string path = indexProgramPath();
    if (path.empty()) {
        reporter_.show(indexMessages::unableToOpen);
        return std::nullopt;
    }
    LockedIndex index(files_);
    const Opened opened = openLocked(nativeIndexPath(path), false, index);
    if (opened != Opened::open) {
        const std::string_view text = unfitText(opened);
        reporter_.show(text.empty() ? indexMessages::unableToOpen : text);
        return std::nullopt;
    }
    return std::move(index.bytes);
}

// A name an index line may give a document by: a plain name in DOC that is
// not hidden and is neither the index itself nor one of its temporary files,
// however the index was planted or edited.
bool DocumentIndex::isDocumentName(std::string_view name) const
{
    if (!isPlainFileName(name) || name.front() == '.')
        return false;
    const std::string native = nativeIndexPath(indexProgramPath());
    const std::string prefix = indexFiles::temporaryPrefix(native);
    return name != indexFiles::fileNameOf(native) && !name.starts_with(prefix);
}

std::optional<std::string> DocumentIndex::documentPathOf(const DocumentEntry& entry) const
{
    const std::optional<std::string> bytes = readForLookUp();
    if (!bytes)
        return std::nullopt;
    const std::vector<IndexLine> lines = indexLines(*bytes);
    const bool listed = std::any_of(lines.begin(), lines.end(), [&](const IndexLine& line) {
        return line.fileName() == entry.fileName && line.description() == entry.description;
    });
    if (!listed) {
        reporter_.show(indexMessages::listChanged);
        return std::nullopt;
    }
    if (!isDocumentName(entry.fileName))
        return std::nullopt;
    constexpr std::size_t capacity = settings::listedDocumentFolderCapacity;
    std::optional<std::string> path = documentProgramPath(entry.fileName, capacity);
    if (!path)
        reporter_.show(indexMessages::unableToOpen);
    return path;
}

}  // namespace tavrel
