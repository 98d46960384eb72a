#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/ScriptedUser.h"
#include "tests/support/ProductTexts.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Screenshot.h"

// What the tests of the program's dialogs share; they take it with
// `using namespace tavrel::test`.
namespace tavrel::test {

namespace fs = std::filesystem;
using ui::Answer;
using ui::MessageButtons;
using ui::MessageIcon;
using ui::MessageRecord;
using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;

inline std::vector<std::string> listItems(const ui::Dialog& dialog, int id)
{
    std::vector<std::string> items;
    for (int i = 0; i < dialog.listCount(id); ++i)
        items.push_back(dialog.listItemText(id, i, 255));
    return items;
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

}  // namespace tavrel::test
