/*
 * Gives a test a folder of its own and the means to write, read and list files in it byte for
 * byte.
 */
#include "tests/support/ScratchFolder.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tavrel::test {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& name)
    : path_(fs::temp_directory_path() / ("tavrel-" + name + "-" + std::to_string(::getpid())))
{
    // Clears what an earlier process with the same id may have left; a missing folder is no error.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;  // a destructor must not throw
    fs::remove_all(path_, ignored);
}

std::string ScratchFolder::write(const std::string& relative, const std::string& bytes) const
{
    const fs::path file = path_ / relative;
    // Opening a file for writing does not make its folders.
    fs::create_directories(file.parent_path());
    writeBytes(file, bytes);
    return file.string();
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The directory iterator gives entries in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tavrel::test
