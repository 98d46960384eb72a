/*
 * Checks how a setting is found in profile text and how it is read from the profile file on disk.
 * The first table runs findProfileValue on text alone, where a missing key and an empty value
 * differ. The ReadSetting tests point XDG_CONFIG_HOME at a scratch folder, write a profile there
 * and call readSetting, which gives an empty string for a missing key, an unreadable file or a
 * value over its capacity. The last test compares the program's list of keys with the table in the
 * README.
 */
#include "platform/Profile.h"
#include "platform/Settings.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/ScratchFolder.h"

using tavrel::findProfileValue;

namespace {

struct ProfileCase {
    const char* name;
    // gtest finds this by argument-dependent lookup and prints the row's name in place of its raw
    // bytes.
    friend void PrintTo(const ProfileCase& row, std::ostream* os) { *os << row.name; }
    const char* text;
    const char* key;
    // nullopt means the key was not found; an empty string means it was found with nothing after
    // the equals sign.
    std::optional<std::string> value;
};

class ProfileValues : public testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileValues, FollowTheOldProfileRules)
{
    EXPECT_EQ(findProfileValue(GetParam().text, "NTAVRELDIR", GetParam().key), GetParam().value);
}

// Blanks are trimmed outside quotes but kept inside a matching pair. In first_section_wins the
// search stays in the first section of that name, so a DOC in the second one is not found.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileValues, testing::Values(
    ProfileCase{"plain", "[NTAVRELDIR]\nPATH=/opt/tavrel\n", "PATH", "/opt/tavrel"},
    ProfileCase{"crlf", "[NTAVRELDIR]\r\nPATH=/opt\r\n", "PATH", "/opt"},
    ProfileCase{"case_of_section_and_key", "[ntavrelDir]\npath=x\n", "PATH", "x"},
    ProfileCase{"blanks_and_tabs_trimmed", "[NTAVRELDIR]\n \tPATH \t=\t /a b \t\n", "PATH", "/a b"},
    ProfileCase{"double_quotes", "[NTAVRELDIR]\nPATH=\" /a \"\n", "PATH", " /a "},
    ProfileCase{"single_quotes", "[NTAVRELDIR]\nPATH='x'\n", "PATH", "x"},
    ProfileCase{"unmatched_quote_kept", "[NTAVRELDIR]\nPATH=\"x'\n", "PATH", "\"x'"},
    ProfileCase{"comment_line", "[NTAVRELDIR]\n;PATH=no\n  ; PATH=no\nPATH=yes\n", "PATH", "yes"},
    ProfileCase{"semicolon_in_value", "[NTAVRELDIR]\nPATH=a;b\n", "PATH", "a;b"},
    ProfileCase{"first_key_wins", "[NTAVRELDIR]\nDOC=1\nDOC=2\n", "DOC", "1"},
    ProfileCase{"first_section_wins", "[NTAVRELDIR]\nTEMP=1\n[NTAVRELDIR]\nDOC=2\n", "DOC", std::nullopt},
    ProfileCase{"other_section", "[OTHER]\nPATH=x\n[NTAVRELDIR]\nDOC=d\n", "PATH", std::nullopt},
    ProfileCase{"empty_value", "[NTAVRELDIR]\nPATH=\n", "PATH", ""},
    ProfileCase{"no_section", "PATH=x\n", "PATH", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class ReadSetting : public testing::Test {
protected:
    // Runs before each test, so a test that changes the variable does not affect the next one of
    // this fixture.
    void SetUp() override { setenv("XDG_CONFIG_HOME", dir_.c_str(), 1); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next read. Writing the same name again replaces the old text.
    void write(const char* name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    tavrel::test::ScratchFolder scratch_{"profile"};
    // A reference into scratch_, which must therefore be declared first.
    const std::filesystem::path& dir_ = scratch_.path();
};

// At namespace scope because noteRefusedKey is a free function and has no fixture to write to; a
// test that uses it clears it first.
std::vector<std::string> refusedKeys;

void noteRefusedKey(std::string_view key, std::size_t capacity)
{
    refusedKeys.push_back(std::string(key) + " " + std::to_string(capacity));
}

// A cut value would be a different path: a long DOCIDX must not name
// another index file.
TEST_F(ReadSetting, ReadsAtEveryCallAndRefusesAValueLongerThanItsField)
{
    refusedKeys.clear();
    tavrel::setLongSettingReporter(&noteRefusedKey);
    // No profile exists yet. That gives an empty value but no report, as the list checked below
    // holds two entries only.
    EXPECT_EQ(tavrel::readSetting("PATH", 131), "");
    // PATH gets 132 characters against a capacity of 131, and DOCIDX gets 3 + 77 = 80 against 79,
    // so each is one too long.
    write("NTAVREL.INI", "[NTAVRELDIR]\nPATH=" + std::string(132, 'p') + "\nDOCIDX=/d/" + std::string(77, 'i') + "\n");
    EXPECT_EQ(tavrel::readSetting("PATH", 131), "");
    EXPECT_EQ(tavrel::readSetting("DOCIDX", 79), "");
    EXPECT_EQ(refusedKeys, (std::vector<std::string>{"PATH 131", "DOCIDX 79"}));
    // Exactly 131 characters still fit. The new value comes back without any reload call, and the
    // count of reports stays at 2.
    write("NTAVREL.INI", "[NTAVRELDIR]\nPATH=" + std::string(131, 'q') + "\n");
    EXPECT_EQ(tavrel::readSetting("PATH", 131), std::string(131, 'q'));
    EXPECT_EQ(refusedKeys.size(), 2u);
    // The reporter is shared by the whole process, so it is taken out before other tests read long
    // values.
    tavrel::setLongSettingReporter(nullptr);
}

TEST_F(ReadSetting, FindsTheFileIgnoringLetterCase)
{
    write("ntavrel.ini", "[NTAVRELDIR]\nDOC=/docs\n");
    EXPECT_EQ(tavrel::readSetting("DOC", 79), "/docs");
    // On a file system that tells letter case apart, both files now exist, and the one with the
    // exact name is chosen.
    write("NTAVREL.INI", "[NTAVRELDIR]\nDOC=/exact\n");  // the exact name wins
    EXPECT_EQ(tavrel::readSetting("DOC", 79), "/exact");
}

// A caller of readSetting cannot tell the two cases apart; findProfileValue can.
TEST_F(ReadSetting, EmptyValueAndMissingKeyLookAlike)
{
    write("NTAVREL.INI", "[NTAVRELDIR]\nTEMP=\n");
    EXPECT_EQ(tavrel::readSetting("TEMP", 79), "");
    EXPECT_EQ(tavrel::readSetting("DOC", 79), "");
}

TEST_F(ReadSetting, UsesHomeConfigWhenTheVariableIsUnsetOrEmpty)
{
    const char* home = std::getenv("HOME");
    // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
    const std::string savedHome = home ? home : "";
    std::filesystem::create_directories(dir_ / ".config");
    write(".config/NTAVREL.INI", "[NTAVRELDIR]\nDOC=/from-home\n");
    setenv("HOME", dir_.c_str(), 1);
    // An empty variable must act like an unset one. The casts give both elements the one type a
    // braced list needs.
    for (const char* config : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        if (config)
            setenv("XDG_CONFIG_HOME", config, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(tavrel::profileFilePath(), (dir_ / ".config" / "NTAVREL.INI").string());
        EXPECT_EQ(tavrel::readSetting("DOC", 79), "/from-home");
    }
    // HOME belongs to the whole process, so it is put back for the tests that follow.
    setenv("HOME", savedHome.c_str(), 1);
}

struct BadProfileCase {
    const char* name;
    friend void PrintTo(const BadProfileCase& row, std::ostream* os) { *os << row.name; }
    // A std::string, since a row may hold a NUL byte that would end a C string.
    std::string text;
    const char* key;
    std::string value;  // as readSetting gives it with a capacity of 79
};

// ReadSetting already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class BadProfiles : public ReadSetting, public testing::WithParamInterface<BadProfileCase> {};

TEST_P(BadProfiles, GiveAValueNoLongerThanItsCapacity)
{
    write("NTAVREL.INI", GetParam().text);
    EXPECT_EQ(tavrel::readSetting(GetParam().key, 79), GetParam().value);
}

std::string manyLines(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

// A value that is too long comes back empty, not cut, while an overlong line before the key does
// not hide it. The NUL row passes its length, 25, because the string would otherwise end at its
// first byte. In the garbage row the section bracket is never closed and DOC has no equals sign.
INSTANTIATE_TEST_SUITE_P(Cases, BadProfiles, testing::Values(
    BadProfileCase{"ten_thousand_character_value", "[NTAVRELDIR]\r\nDOC=" + std::string(10000, 'd') + "\r\n", "DOC",
                   ""},
    BadProfileCase{"ten_thousand_character_key_line", "[NTAVRELDIR]\r\n" + std::string(10000, 'k') + "=x\r\nDOC=/d\r\n",
                   "DOC", "/d"},
    BadProfileCase{"hundred_thousand_lines_before_the_key",
                   "[NTAVRELDIR]\r\n" + manyLines("; a comment\r\nOTHER=x\r\n", 50000) + "DOC=/last\r\n", "DOC", "/last"},
    BadProfileCase{"nul_before_the_section", std::string("\0\r\n[NTAVRELDIR]\r\nDOC=/d\r\n", 25), "DOC", "/d"},
    BadProfileCase{"garbage", "\xff\xfe[\x01\r\n=\x80\r\n[NTAVRELDIR\r\nDOC", "DOC", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadSetting, AFolderInThePlaceOfTheProfileGivesEveryKeyEmpty)
{
    // The inner folder bears the section's name, so the path exists both as the profile and below
    // it.
    std::filesystem::create_directories(dir_ / "NTAVREL.INI" / "NTAVRELDIR");
    EXPECT_EQ(tavrel::readSetting("DOC", 79), "");
    EXPECT_EQ(tavrel::readSetting("PATH", 131), "");
}

TEST_F(ReadSetting, UnreadableProfileGivesEveryKeyEmpty)
{
    write("NTAVREL.INI", "[NTAVRELDIR]\nDOC=/docs\n");
    // Leaves the owner write permission only, so opening the file for reading is denied.
    std::filesystem::permissions(dir_ / "NTAVREL.INI", std::filesystem::perms::owner_write);
    // Root may read a file whatever its mode, so the check needs a process without that right. The
    // DOC= prefix makes an empty value visible in the result.
    const std::string value = tavrel::test::runUnprivileged([] { return "DOC=" + tavrel::readSetting("DOC", 79); });
    EXPECT_EQ(value, "DOC=");
}

// The settings' one list and the README's table of them name the same keys,
// so that neither gains a key the other does not know.
TEST(SettingsList, IsTheReadmesTableOfKeys)
{
    std::ifstream readme(TAVREL_SOURCE_DIR "/README.md");
    ASSERT_TRUE(readme) << "README.md";
    std::stringstream text;
    text << readme.rdbuf();
    const std::string all = text.str();
    const std::size_t section = all.find("\n## Settings\n");
    ASSERT_NE(section, std::string::npos);
    // Ends at the next heading of the same level; a deeper heading does not match, as its third
    // character is not a blank. If no heading follows, find gives npos and substr stops at the end
    // of the text.
    const std::string settingsSection = all.substr(section, all.find("\n## ", section + 1) - section);
    std::set<std::string> tabled;
    // A row counts only if its first cell is a key of capital letters in backquotes. The match
    // ends at the second bar, which leaves the next row's line feed for the next match.
    const std::regex row(R"(\n\| `([A-Z]+)` \|)");
    for (auto m = std::sregex_iterator(settingsSection.begin(), settingsSection.end(), row); m != std::sregex_iterator();
         ++m)
        tabled.insert((*m)[1]);
    // As sets, the two sides compare without regard to order or repeats.
    const std::set<std::string> listed(std::begin(tavrel::settings::keys), std::end(tavrel::settings::keys));
    EXPECT_EQ(tabled, listed);
}

}  // namespace
