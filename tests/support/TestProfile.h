/*
 * Points XDG_CONFIG_HOME at a fresh folder named after the running test for as long as the object
 * lives. Construct it inside a test and before the code that looks up its configuration, then put
 * the profile text there with write. The variable belongs to the whole process, so two of these
 * should not overlap out of order.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A profile file of the test's own, in a folder of the build tree that
// XDG_CONFIG_HOME names while the test runs.
class TestProfile {
public:
    TestProfile()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::path(TAVREL_BINARY_DIR) / "tests" / "profiles" /
                  (std::string(info->test_suite_name()) + "." + info->name());
        // Clears what an earlier run of the same test left, so a test starts without a profile
        // until it writes one.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            saved_ = old;
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    ~TestProfile()
    {
        if (saved_.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    }

    void write(const std::string& text) const { std::ofstream(folder_ / "NTAVREL.INI", std::ios::binary) << text; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::string saved_;
};
