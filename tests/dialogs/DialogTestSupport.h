#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/testing/ScriptedUser.h"

namespace tavrel::dialogtest {

namespace fs = std::filesystem;

// A scratch folder of the test's own, short enough for the program's
// 79-character paths, removed when the test ends.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(fs::temp_directory_path() / ("tavrel-" + name + "-" + std::to_string(getpid())))
    {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::vector<std::string> listItems(const ui::Dialog& dialog, int id)
{
    std::vector<std::string> items;
    for (int i = 0; i < dialog.listCount(id); ++i)
        items.push_back(dialog.listItemText(id, i, 255));
    return items;
}

// Writes the picture to the build tree; with TAVREL_UPDATE_SCREENSHOTS set it
// also replaces the one in docs/screenshots.
inline void shoot(ui::testing::Turn& t, const std::string& name)
{
    const fs::path built = fs::path(TAVREL_BINARY_DIR) / "tests" / "dialogs" / "screenshots";
    fs::create_directories(built);
    ASSERT_TRUE(t.saveScreenshot((built / (name + ".png")).string()));
    if (std::getenv("TAVREL_UPDATE_SCREENSHOTS")) {
        const fs::path docs = fs::path(TAVREL_SOURCE_DIR) / "docs" / "screenshots";
        fs::create_directories(docs);
        ASSERT_TRUE(t.saveScreenshot((docs / (name + ".png")).string()));
    }
}

// A disk that takes no more than `bytes` bytes in any file, while it lives:
// a write past that fails as it does on a full disk.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace tavrel::dialogtest
