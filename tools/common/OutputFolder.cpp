/*
 * Gives one run at a time the sole use of a folder and puts files in it whole. Opening makes the
 * folder, locks a hidden file inside it and only then clears leftover temporaries, since without
 * the lock they could belong to a live run. A file passes through a temporary, a flush, a rename
 * and last a flush of the folder; the single-file call runs that whole path. Between the steps a
 * temporary is known by its path alone, so the caller has to commit or discard it.
 */
#include "tools/common/OutputFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::tools {

namespace {

constexpr const char* lockName = ".tavrel.lock";

std::string reason() { return std::strerror(errno); }

}  // namespace

std::optional<OutputFolder> OutputFolder::open(const std::string& path, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // What is there now decides, not what create_directories gave: a folder that already existed
    // passes, and a plain file of that name is refused.
    if (!std::filesystem::is_directory(path, ec)) {
        error = "cannot make the folder " + path + (ec ? ": " + ec.message() : ": it is not a folder");
        return std::nullopt;
    }
    const std::string lockPath = path + "/" + lockName;
    // O_CLOEXEC keeps the descriptor out of programs this one starts, which would otherwise hold
    // the lock on after this run ends.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot write into the folder " + path + ": " + reason();
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The message is made before close(), which may change errno.
        error = errno == EWOULDBLOCK ? "the folder " + path + " is being written by another run; try again when it ends"
                                     : "cannot lock the folder " + path + ": " + reason();
        ::close(fd);
        return std::nullopt;
    }
    OutputFolder folder(path, fd);
    folder.removeStaleTemporaries();
    return folder;
}

OutputFolder::OutputFolder(OutputFolder&& other) noexcept : path_(std::move(other.path_)), lockFd_(other.lockFd_)
{
    // Without this the moved-from object would close the descriptor and so drop the lock the new
    // owner counts on.
    other.lockFd_ = -1;
}

OutputFolder::~OutputFolder()
{
    if (lockFd_ >= 0)
        ::close(lockFd_);  // releases the lock
}

// The lock is held, so no temporary in the folder belongs to a live run.
void OutputFolder::removeStaleTemporaries() const
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
        const std::string name = entry.path().filename().string();
        if (isHiddenTemporaryName(name))
            std::filesystem::remove(entry.path(), ec);
    }
}

void OutputFolder::removeOthers(const std::function<bool(const std::string&)>& ofThisRun,
                                const std::set<std::string>& written) const
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
        const std::string name = entry.path().filename().string();
        // A file stays if the predicate does not know its name; a removal that fails is passed
        // over.
        if (ofThisRun(name) && !written.contains(name))
            std::filesystem::remove(entry.path(), ec);
    }
}

std::string OutputFolder::pathOf(const std::string& name) const { return path_ + "/" + name; }

std::optional<std::string> OutputFolder::writeTemporary(const std::string& name, std::string_view bytes,
                                                        std::string& error, Flush flush) const
{
    std::optional<TemporaryFile> temporary = TemporaryFile::create(hiddenTemporaryNames(pathOf(name)), 0644);
    if (!temporary) {
        error = "cannot create a file in " + path_ + ": " + reason();
        return std::nullopt;
    }
    if (!temporary->write(bytes, flush)) {
        error = "cannot write " + pathOf(name) + ": " + reason();
        return std::nullopt;
    }
    return temporary->keep();
}

bool OutputFolder::commit(const std::string& temporary, const std::string& name, std::string& error) const
{
    if (TemporaryFile::adopt(temporary).replace(pathOf(name)))
        return true;
    error = "cannot write " + pathOf(name) + ": " + reason();
    return false;
}

void OutputFolder::discard(const std::string& temporary) const { TemporaryFile::adopt(temporary); }

bool OutputFolder::sync(std::string& error) const
{
    if (syncFolder(path_))
        return true;
    error = "cannot flush the folder " + path_ + ": " + reason();
    return false;
}

bool OutputFolder::flushFileSystem(std::string& error) const
{
    // syncfs takes any descriptor on the file system, and the lock file lies in the folder.
    if (::syncfs(lockFd_) == 0)
        return true;
    error = "cannot flush the files written in " + path_ + ": " + reason();
    return false;
}

bool OutputFolder::writeFile(const std::string& name, std::string_view bytes, std::string& error) const
{
    const std::optional<std::string> temporary = writeTemporary(name, bytes, error);
    // The first step that fails ends the chain, so its reason is the one left in error.
    return temporary && commit(*temporary, name, error) && sync(error);
}

}  // namespace tavrel::tools
