/*
 * Carries out file operations through POSIX calls and hands failure back as a value, with the
 * cause in errno for the caller to act on. Nothing is kept between calls: descriptors come from
 * the caller and stay the caller's to close. tryLock never waits for another holder; waiting is
 * left to watchCloses and awaitClose, which share the inotify descriptor that the first makes and
 * the second polls and empties.
 */
#include "library/FileSystem.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace tavrel {

bool FileSystem::exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

std::optional<struct stat> FileSystem::status(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info;
}

std::optional<struct stat> FileSystem::status(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return info;
}

std::optional<std::string> FileSystem::readAll(int fd, std::size_t limit)
{
    std::string bytes;
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        // Reading at an explicit offset leaves the descriptor's own position alone, so the same
        // open file can be read again from its start.
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        // Tested before appending, so the result never outgrows the limit: with a limit of 10, ten
        // bytes pass and an eleventh fails.
        if (bytes.size() + static_cast<std::size_t>(n) > limit)
            return errno = EFBIG, std::nullopt;
        bytes.append(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
}

bool FileSystem::tryLock(int fd, bool exclusive)
{
    // The empty braces also zero l_pid, which F_OFD_SETLK requires.
    struct flock lock {};
    lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;  // l_start 0 and l_len 0: the whole file, however it grows
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno == EINTR)
            continue;
        // POSIX lets a conflicting lock report either value; callers need to test only one.
        if (errno == EACCES)
            errno = EAGAIN;
        return false;
    }
}

int FileSystem::watchCloses(int fd)
{
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0)
        return -1;
    // The file itself, whatever name it has now.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // A close without writing counts too, since a reader's shared lock also blocks an exclusive
    // one.
    if (::inotify_add_watch(watch, self.c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_DELETE_SELF | IN_MOVE_SELF) < 0) {
        ::close(watch);
        return -1;
    }
    return watch;
}

void FileSystem::awaitClose(int watch, std::chrono::milliseconds most)
{
    if (watch < 0) {
        ::poll(nullptr, 0, static_cast<int>(most.count()));
        return;
    }
    struct pollfd ready {watch, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(most.count())) > 0) {
        alignas(struct inotify_event) char events[4096];
        // Old events left unread would make the next poll return at once. The loop ends because
        // watchCloses made the descriptor non-blocking.
        while (::read(watch, events, sizeof events) > 0) {
        }
    }
}

bool FileSystem::truncate(int fd, std::size_t size) { return ::ftruncate(fd, static_cast<off_t>(size)) == 0; }

bool FileSystem::mayRemove(const std::string& path)
{
    struct stat file {};
    // lstat, because removing a link takes the link itself and not its target.
    if (::lstat(path.c_str(), &file) != 0)
        return errno == ENOENT;
    const std::size_t slash = path.rfind('/');
    // "/a" gives "/", and a bare "a" gives the current folder.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat parent {};
    // AT_EACCESS tests the effective user, the one the kernel checks on a removal.
    if (::stat(folder.c_str(), &parent) != 0 || ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    const uid_t user = ::geteuid();
    if ((parent.st_mode & S_ISVTX) && user != 0 && file.st_uid != user && parent.st_uid != user)
        return errno = EPERM, false;
    return true;
}

FileSystem& systemFileSystem()
{
    static FileSystem files;
    return files;
}

}  // namespace tavrel
