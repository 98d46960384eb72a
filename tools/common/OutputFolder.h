#pragma once

#include "platform/FileWrite.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tavrel::tools {

// A folder the command-line tools write their files into. While it is open
// the folder is locked, so two runs never write into it at once; each file is
// written to a hidden temporary, flushed to disk and then renamed, so a file
// under its own name is always whole. Temporaries a killed run left behind
// are removed when the folder is opened.
class OutputFolder {
public:
    // Makes the folder if it is missing; nothing, with the reason in error,
    // when it cannot be made or another run holds it.
    static std::optional<OutputFolder> open(const std::string& path, std::string& error);

    OutputFolder(OutputFolder&& other) noexcept;
    OutputFolder& operator=(OutputFolder&&) = delete;
    ~OutputFolder();

    using Flush = TemporaryFile::Flush;
    // Writes the bytes to a fresh temporary for `name`, flushed to disk now or
    // by a later flushFileSystem(); its path, or nothing (with the reason in
    // error). Safe from several threads.
    std::optional<std::string> writeTemporary(const std::string& name, std::string_view bytes, std::string& error,
                                              Flush flush = Flush::Now) const;
    // Flushes every file written on the folder's file system: one flush for
    // many temporaries written with Flush::Later, before they are committed.
    bool flushFileSystem(std::string& error) const;
    // Puts a temporary in place under `name`; false with error set on failure.
    bool commit(const std::string& temporary, const std::string& name, std::string& error) const;
    void discard(const std::string& temporary) const;
    // Flushes the folder itself, so that the renames survive a crash.
    bool sync(std::string& error) const;

    // All of the above for one file.
    bool writeFile(const std::string& name, std::string_view bytes, std::string& error) const;

    // Removes every file of the folder that `ofThisRun` owns (row-N.wri,
    // variant-N.txt) but `written` does not list: the files an earlier run
    // left, so that the folder shows one run only.
    void removeOthers(const std::function<bool(const std::string&)>& ofThisRun,
                      const std::set<std::string>& written) const;

    std::string pathOf(const std::string& name) const;
    const std::string& path() const { return path_; }

private:
    OutputFolder(std::string path, int lockFd) : path_(std::move(path)), lockFd_(lockFd) {}
    void removeStaleTemporaries() const;

    std::string path_;
    int lockFd_ = -1;
};

}  // namespace tavrel::tools
