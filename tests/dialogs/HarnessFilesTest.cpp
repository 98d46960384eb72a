// The scripted user's own files: the offscreen screen's description lies in a
// folder no one else can write to, and goes with the window system (see
// harness-leaves-no-files.sh).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/testing/ScriptedUser.h"

namespace {

TEST(HarnessFiles, TheScreenDescriptionLiesInAPrivateFolderOfItsOwn)
{
    tavrel::ui::testing::startWindowSystem();
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    ASSERT_NE(platform, nullptr);
    const std::string setting = platform;
    const std::string prefix = "offscreen:configfile=";
    ASSERT_EQ(setting.substr(0, prefix.size()), prefix);
    const std::filesystem::path file = setting.substr(prefix.size());

    struct stat info;
    ASSERT_EQ(::lstat(file.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    ASSERT_EQ(::lstat(file.parent_path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
}

}  // namespace
