#pragma once

#include <filesystem>
#include <string>

namespace tavrel::test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when the program did not exit
    std::string out;
    std::string err;
};

// Runs a shell command inside `folder` and gives its exit status and its
// output; the output goes through two files in the folder, removed again.
ProgramRun runInFolder(const std::filesystem::path& folder, const std::string& command);

}  // namespace tavrel::test
