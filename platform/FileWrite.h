#pragma once

// Every file the programs write goes through here: the bytes are written to a
// temporary beside the file, synced, and only then given the file's name, so
// that a crash or a kill at any moment leaves the old file or the new one
// whole, never a part of one.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel {

// Writes every byte to the open file, going on after an interrupted or short
// write; false with errno set when a write fails.
bool writeAll(int fd, std::string_view bytes);

// The calls a write makes, each checked; failures leave errno set. The base
// class makes them with POSIX calls. The document index's file layer derives
// from it, so that its tests can make one step fail or kill the process
// between two.
class FileCalls {
public:
    virtual ~FileCalls() = default;

    virtual int open(const std::string& path, int flags, mode_t mode);  // -1 on failure
    virtual bool write(int fd, std::string_view bytes);  // all of them, or failure
    virtual bool sync(int fd);
    virtual bool close(int fd);
    // The group is kept where this user may give it; where not, the mode's
    // group rights go too, since they were meant for that group only.
    virtual bool changeModeAndGroup(int fd, mode_t mode, gid_t group);
    virtual bool rename(const std::string& from, const std::string& to);
    // A second name for a file; fails with EEXIST when `to` exists already.
    virtual bool link(const std::string& from, const std::string& to);
    // A rename that fails with EEXIST instead of replacing `to`.
    virtual bool renameNoReplace(const std::string& from, const std::string& to);
    virtual bool remove(const std::string& path);
};

// The calls the programs make.
FileCalls& systemFileCalls();

// Makes the renames and links in the folder durable. Some file systems
// cannot sync a folder and say so with EINVAL; that is not a failure.
bool syncFolder(const std::string& folder, FileCalls& calls = systemFileCalls());

// The paths a temporary may be created under, tried in turn: the one for
// `attempt`, or nothing past the last.
using TemporaryNames = std::function<std::optional<std::string>(unsigned attempt)>;

// Hidden names beside `path` that no other writer takes: the writer's process
// number, a random part and the writer's machine
// (".7.wri.tavrel-part-4711-9c0f...-h1b2c3d4e"), so that the temporaries a
// killed writer left are known as such.
TemporaryNames hiddenTemporaryNames(const std::string& path);
// This machine's mark at the end of its hidden temporaries' names.
const std::string& machineMark();
// The one name `path`: a file made under its own name, removed again unless
// it is written whole.
TemporaryNames onlyTheName(const std::string& path);
// Whether a file name is one that hiddenTemporaryNames gives, for any file.
bool isHiddenTemporaryName(std::string_view name);
// Removes the hidden temporaries beside `path` that a writer on this machine
// left and that runs no more: what a crash or a kill of an earlier write
// left. Another machine's stay, as its writer may still be at work.
void removeOrphanedTemporaries(const std::string& path);

// A new file under a temporary name until it is whole on disk and put in
// place. The temporary goes again on every failure: when the object ends
// before the file was put in place or kept, whatever step failed. errno
// survives that removal.
class TemporaryFile {
public:
    enum class Flush { Now, Later };            // Later: a flush of the whole file system comes before the rename
    enum class Descriptor { close, keepOpen };  // keepOpen: a lock on it is held past the rename

    // Created anew under the first of `names` where no file is, never through
    // a link, with `mode` less the umask. Nothing when it cannot be made
    // (errno EEXIST when every name is taken).
    static std::optional<TemporaryFile> create(const TemporaryNames& names, mode_t mode,
                                               FileCalls& calls = systemFileCalls());
    // A temporary written and kept earlier, taken back to be put in place or
    // let go.
    static TemporaryFile adopt(std::string path, FileCalls& calls = systemFileCalls());

    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    ~TemporaryFile();

    int fd() const { return fd_; }

    // Every byte, synced to disk unless `flush` leaves that to a later flush,
    // then closed unless `descriptor` keeps it open.
    bool write(std::string_view bytes, Flush flush = Flush::Now, Descriptor descriptor = Descriptor::close);
    // Renamed over `target`: a file or a link there is replaced, never written
    // through.
    bool replace(const std::string& target);
    // Given the name `target` too, never over a file there (EEXIST): a hard
    // link where the disk has them, else a rename that refuses to replace.
    // After EEXIST the temporary is still there for another name.
    bool placeNew(const std::string& target);
    // The file stays under its name when this object ends: a temporary to be
    // put in place later, or a file made under its own name. Its path.
    std::string keep();
    // The open descriptor outlives this object (a lock is held on it).
    int releaseDescriptor();

private:
    TemporaryFile(FileCalls& calls, std::string path, int fd) : calls_(&calls), path_(std::move(path)), fd_(fd) {}

    FileCalls* calls_;
    std::string path_;  // empty once the temporary is gone or kept
    int fd_ = -1;
};

// Saves the bytes under `nativePath` through a hidden temporary beside it,
// replacing a file or a symbolic link there (never writing through it), then
// syncs the folder. The file keeps the mode and group of a regular file it
// replaces; a new one gets 0666 less the umask. The temporaries an earlier
// save of the file left when it was killed go first. False with a reason in
// `error` when it fails, and nothing is left behind then.
bool replaceFile(const std::string& nativePath, std::string_view bytes, std::string& error);

}  // namespace tavrel
