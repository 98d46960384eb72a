#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavrel::test {

// A fresh, empty folder of the test's own under the system's temporary
// folder, removed when it goes. Its path stays short, well inside the
// program's 79-character paths, and carries the process id, since CTest runs
// each test in a process of its own and several at once.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` to the file at `relative`, making its folders; gives its path.
    std::string write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// A file's bytes as they are on disk; empty when it cannot be read.
std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// The names of a folder's entries, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

}  // namespace tavrel::test
