#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace tavrel::test {

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs tavrel-build with the arguments inside the folder, as a shell would.
inline ToolRun runBuildTool(const std::filesystem::path& folder, const std::vector<std::string>& args)
{
    std::string command = "cd '" + folder.string() + "' && '" TAVREL_BUILD_TOOL "'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    command += " >stdout.bytes 2>stderr.bytes";
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readBytes(folder / "stdout.bytes");
    run.err = readBytes(folder / "stderr.bytes");
    std::filesystem::remove(folder / "stdout.bytes");
    std::filesystem::remove(folder / "stderr.bytes");
    return run;
}

// A fresh, empty folder for one test, removed at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::path(TAVREL_BINARY_DIR) / "tests-scratch" / name)
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tavrel::test
