#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel {

// The file operations the document index makes, each one checked. The base
// class does them with POSIX calls; tests derive from it to make one step fail
// and show that the index is left as it was. Failures leave errno set.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The whole file; nothing when it cannot be opened or read (a folder).
    virtual std::optional<std::string> readFile(const std::string& path);
    virtual bool exists(const std::string& path);  // a dangling link exists too

    virtual int open(const std::string& path, int flags, mode_t mode);  // -1 on failure
    virtual std::optional<std::size_t> size(int fd);
    virtual bool write(int fd, std::string_view bytes);  // all of them, or failure
    virtual bool sync(int fd);
    virtual bool truncate(int fd, std::size_t size);
    virtual bool close(int fd);

    virtual bool rename(const std::string& from, const std::string& to);
    // A second name for a file; fails with EEXIST when `to` exists already.
    virtual bool link(const std::string& from, const std::string& to);
    virtual bool remove(const std::string& path);
};

// The one instance the program uses.
FileSystem& systemFileSystem();

}  // namespace tavrel
