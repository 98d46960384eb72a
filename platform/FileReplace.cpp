#include "platform/FileReplace.h"
#include "platform/ProgramPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace tavrel {

namespace {

// A hidden name beside the file, created anew; open with the umask applied
// to 0666, so that a new file gets the mode any new file would.
int createTemporary(const std::string& nativePath, std::string& temporary)
{
    const std::size_t slash = nativePath.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : nativePath.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? nativePath : nativePath.substr(slash + 1);
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "." + name + ".save-" + std::to_string(random() % 1000000000);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool replaceFile(const std::string& nativePath, std::string_view bytes, std::string& error)
{
    std::string temporary;
    const int fd = createTemporary(nativePath, temporary);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // The mode is set before the first byte is written, so a private file's
    // text is never readable by others on the way.
    struct stat old;
    bool ok = true;
    if (::lstat(nativePath.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode_t mode = old.st_mode & 07777;
        // A user outside the file's group cannot give the new file that group;
        // it then has the user's own, and the group's rights were not meant
        // for that one.
        if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
            mode &= ~static_cast<mode_t>(S_IRWXG);
        ok = ::fchmod(fd, mode) == 0;
    }
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), nativePath.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is done: the new text is in place even if the folder's
    // sync fails, so that alone is no failure.
    syncFolder(folderOf(nativePath));
    return true;
}

}  // namespace tavrel
