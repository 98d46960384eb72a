#pragma once

#include "tools/common/Findings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace tavrel::check::test {

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("tavrel-check-" + std::to_string(::getpid()) + "-" + name))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }

    // Writes `text` to the file at `relative`, making its folders.
    std::string write(const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The findings one per line, to show the whole list when a test fails.
inline std::string listed(const Findings& findings)
{
    std::string text;
    for (const Finding& f : findings.all())
        text += formatFinding(f, false) + "\n";
    return text.empty() ? "(no finding)\n" : text;
}

}  // namespace tavrel::check::test
