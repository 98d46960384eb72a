#include "platform/FileWrite.h"
#include "platform/ProgramPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

namespace tavrel {

namespace {

// Every hidden temporary holds this after the name of its file.
constexpr std::string_view temporaryMark = ".tavrel-part-";

struct SplitPath {
    std::string folder;  // with its closing "/", or empty for the current folder
    std::string name;
};

SplitPath splitPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// What a hidden temporary's name starts with: the file's name, cut where the
// process number, the random part and the machine's mark would take the whole
// name past the longest a folder holds, so that a long name can still be saved.
std::string temporaryPrefix(const std::string& name)
{
    constexpr std::size_t longestName = 255;                 // NAME_MAX of the usual file systems
    constexpr std::size_t after = 1 + 13 + 10 + 1 + 16 + 10;  // ".", mark, pid, "-", random, "-h........"
    return "." + name.substr(0, longestName - after) + std::string(temporaryMark);
}

// The process number a hidden temporary's name carries after the mark;
// nothing when the name carries none.
std::optional<pid_t> writerOf(std::string_view name)
{
    const std::size_t mark = name.find(temporaryMark);
    if (!name.starts_with('.') || mark == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = name.substr(mark + temporaryMark.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (error != std::errc() || pid <= 0 || end == rest.data() + rest.size() || *end != '-')
        return std::nullopt;
    return pid;
}

}  // namespace

const std::string& machineMark()
{
    // FNV-1a of the host name: short enough to leave room for a long file
    // name, and the same for every writer on this machine.
    static const std::string mark = [] {
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        std::uint32_t hash = 2166136261u;
        for (const char* c = host; *c; ++c)
            hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
        char text[10];
        std::snprintf(text, sizeof text, "h%08x", hash);
        return std::string(text);
    }();
    return mark;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

int FileCalls::open(const std::string& path, int flags, mode_t mode) { return ::open(path.c_str(), flags, mode); }

bool FileCalls::write(int fd, std::string_view bytes) { return writeAll(fd, bytes); }

bool FileCalls::sync(int fd) { return ::fsync(fd) == 0; }

bool FileCalls::close(int fd) { return ::close(fd) == 0; }

bool FileCalls::changeModeAndGroup(int fd, mode_t mode, gid_t group)
{
    // The group first: a chown may clear set-group-id bits the mode then restores.
    if (::fchown(fd, static_cast<uid_t>(-1), group) != 0)
        mode &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
    return ::fchmod(fd, mode) == 0;
}

bool FileCalls::rename(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool FileCalls::link(const std::string& from, const std::string& to) { return ::link(from.c_str(), to.c_str()) == 0; }

bool FileCalls::renameNoReplace(const std::string& from, const std::string& to)
{
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

bool FileCalls::remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

FileCalls& systemFileCalls()
{
    static FileCalls calls;
    return calls;
}

bool syncFolder(const std::string& folder, FileCalls& calls)
{
    const int fd = calls.open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool synced = calls.sync(fd) || errno == EINVAL;
    const int error = errno;
    calls.close(fd);
    errno = error;
    return synced;
}

TemporaryNames hiddenTemporaryNames(const std::string& path)
{
    const SplitPath split = splitPath(path);
    const std::string stem = split.folder + temporaryPrefix(split.name) + std::to_string(::getpid());
    return [stem](unsigned attempt) -> std::optional<std::string> {
        if (attempt >= 100)
            return std::nullopt;
        thread_local std::mt19937_64 random{std::random_device()()};
        char part[17];
        std::snprintf(part, sizeof part, "%016llx", static_cast<unsigned long long>(random()));
        return stem + "-" + part + "-" + machineMark();
    };
}

TemporaryNames onlyTheName(const std::string& path)
{
    return [path](unsigned attempt) { return attempt == 0 ? std::optional(path) : std::nullopt; };
}

bool isHiddenTemporaryName(std::string_view name) { return writerOf(name).has_value(); }

void removeOrphanedTemporaries(const std::string& path)
{
    const SplitPath split = splitPath(path);
    DIR* folder = ::opendir(split.folder.empty() ? "." : split.folder.c_str());
    if (!folder)
        return;
    const std::string prefix = temporaryPrefix(split.name);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix))
            continue;
        // A writer that still runs is at work on it. Only this machine's
        // writers can be asked: one on another machine sharing the folder
        // has a process number of its own there.
        const std::optional<pid_t> writer = writerOf(name);
        if (writer && name.ends_with("-" + machineMark()) && ::kill(*writer, 0) != 0 && errno == ESRCH)
            ::unlink((split.folder + std::string(name)).c_str());
    }
    ::closedir(folder);
}

std::optional<TemporaryFile> TemporaryFile::create(const TemporaryNames& names, mode_t mode, FileCalls& calls)
{
    for (unsigned attempt = 0;; ++attempt) {
        const std::optional<std::string> path = names(attempt);
        if (!path)
            return errno = EEXIST, std::nullopt;
        const int fd = calls.open(*path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0)
            return TemporaryFile(calls, *path, fd);
        if (errno != EEXIST)
            return std::nullopt;
    }
}

TemporaryFile TemporaryFile::adopt(std::string path, FileCalls& calls) { return TemporaryFile(calls, std::move(path), -1); }

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : calls_(other.calls_), path_(std::move(other.path_)), fd_(other.fd_)
{
    other.path_.clear();
    other.fd_ = -1;
}

TemporaryFile::~TemporaryFile()
{
    const int error = errno;
    if (fd_ >= 0)
        calls_->close(fd_);
    if (!path_.empty())
        calls_->remove(path_);
    errno = error;
}

bool TemporaryFile::write(std::string_view bytes, Flush flush, Descriptor descriptor)
{
    const bool written = calls_->write(fd_, bytes) && (flush == Flush::Later || calls_->sync(fd_));
    if (!written || descriptor == Descriptor::keepOpen)
        return written;
    const int fd = std::exchange(fd_, -1);
    return calls_->close(fd);
}

bool TemporaryFile::replace(const std::string& target)
{
    if (!calls_->rename(path_, target))
        return false;
    path_.clear();
    return true;
}

bool TemporaryFile::placeNew(const std::string& target)
{
    // The temporary's own name goes when this object ends.
    if (calls_->link(path_, target))
        return true;
    if (errno == EEXIST || !calls_->renameNoReplace(path_, target))
        return false;
    path_.clear();
    return true;
}

std::string TemporaryFile::keep() { return std::exchange(path_, {}); }

int TemporaryFile::releaseDescriptor() { return std::exchange(fd_, -1); }

bool replaceFile(const std::string& nativePath, std::string_view bytes, std::string& error)
{
    removeOrphanedTemporaries(nativePath);
    std::optional<TemporaryFile> temporary = TemporaryFile::create(hiddenTemporaryNames(nativePath), 0666);
    // The mode is set before the first byte is written, so a private file's
    // text is never readable by others on the way.
    struct stat old;
    const bool keepsMode = ::lstat(nativePath.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (!temporary ||
        (keepsMode && !systemFileCalls().changeModeAndGroup(temporary->fd(), old.st_mode & 07777, old.st_gid)) ||
        !temporary->write(bytes) || !temporary->replace(nativePath)) {
        error = std::strerror(errno);
        return false;
    }
    // The rename is done: the new text is in place even if the folder's
    // sync fails, so that alone is no failure.
    syncFolder(folderOf(nativePath));
    return true;
}

}  // namespace tavrel
