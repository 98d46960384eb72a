#pragma once

#include "platform/FileWrite.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel {

// The file operations the document index makes, each one checked: the calls
// of a write (FileCalls) and the ones only the index makes. The base class
// does them with POSIX calls; tests derive from it to make one step fail or
// to kill the process between two steps. Failures leave errno set.
class FileSystem : public FileCalls {
public:
    virtual bool exists(const std::string& path);  // a dangling link exists too
    virtual std::optional<struct stat> status(const std::string& path);  // follows links

    virtual std::optional<struct stat> status(int fd);
    // The file from its start; nothing when it cannot be read or holds more
    // than `limit` bytes (errno EFBIG).
    virtual std::optional<std::string> readAll(int fd, std::size_t limit);
    // An open-file-description lock on the whole file, tried once: false with
    // errno EAGAIN while another holds a lock that conflicts.
    virtual bool tryLock(int fd, bool exclusive);
    // A watch on the open file that wakes awaitClose when any holder closes
    // it, and so lets go of its lock; -1 when none can be made. A waiter that
    // only slept between tries would seldom try in the moment between one
    // save of a busy writer and its next, and could wait past its limit.
    // Closed with close().
    virtual int watchCloses(int fd);
    // Until the watched file is closed by someone or `most` has passed; with
    // no watch (-1), `most`.
    virtual void awaitClose(int watch, std::chrono::milliseconds most);
    virtual bool truncate(int fd, std::size_t size);

    // Whether this user may remove the file at `path` (true when there is
    // none): its folder must be writable here, and in a folder with the
    // sticky bit the file or the folder must be the user's own. False with
    // errno set otherwise.
    virtual bool mayRemove(const std::string& path);
};

// The one instance the program uses.
FileSystem& systemFileSystem();

}  // namespace tavrel
