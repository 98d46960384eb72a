/*
 * Checks how the tree's two lists are saved to list.tmp and read back: shown items, a line of
 * hashes, then stored items, with as many in one half as in the other. Reading consumes the file,
 * so a saved state can be restored once, and a damaged file does not stay behind to be met again.
 * The fixture gives each test a folder holding both the catalogue path and list.tmp. The tests
 * also pin down how the file is created: with access for its owner only, never through a link, and
 * without an error when it cannot be made.
 */
#include "catalogue/ListStateFile.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

using tavrel::ListStateFile;
using tavrel::TreeLists;
using Lines = std::vector<std::string>;

std::string contents(const fs::path& path)
{
    // Binary mode keeps the "\r\n" line ends visible to the comparison.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ListState : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("tavrel-state-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        idxFileValue = (folder_ / "catalogue.cat").string();
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path file() const { return folder_ / "list.tmp"; }
    void writeFile(const std::string& bytes) const { std::ofstream(file(), std::ios::binary) << bytes; }

    fs::path folder_;
    tavrel::CataloguePathText idxFileValue;
    // Built with the fixture, before SetUp has filled folder_ and idxFileValue, so tests that use
    // it first assign a new one made from the real paths. It must stay declared after those two
    // members, as its initialiser reads them.
    ListStateFile state_{folder_.string(), idxFileValue.view()};
};

TEST_F(ListState, IsWrittenAsVisibleSeparatorHiddenAndRestoredOnce)
{
    state_ = ListStateFile(folder_.string(), idxFileValue.view());
    const Lines visible{" -<Leases>", "        House lease"};
    const Lines hidden{"1;I; 1 -<Leases>", "house.bld House lease@\\lists\\homes.lst"};
    state_.saveListState(visible, hidden);
    EXPECT_EQ(contents(file()),
              " -<Leases>\r\n        House lease\r\n###############################\r\n"
              "1;I; 1 -<Leases>\r\nhouse.bld House lease@\\lists\\homes.lst\r\n");
    EXPECT_EQ((fs::status(file()).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_EQ(state_.restoreListState(), (TreeLists{visible, hidden}));
    EXPECT_FALSE(fs::exists(file()));
    // The first restore deleted the file, so there is nothing left to restore.
    EXPECT_EQ(state_.restoreListState(), std::nullopt);
}

TEST_F(ListState, KeepsEmptyListsAndLinesLongerThanAReadPiece)
{
    state_ = ListStateFile(folder_.string(), idxFileValue.view());
    state_.saveListState({}, {});
    // Two empty lists are a valid state, saved as a separator with nothing around it; they come
    // back as empty lists, not as nullopt.
    EXPECT_EQ(state_.restoreListState(), (TreeLists{}));
    // If the 131 characters came back in two pieces, the hidden half would have two items against
    // one visible item and the state would be refused.
    const Lines longLine{std::string(131, 'h')};
    state_.saveListState({"v"}, longLine);
    EXPECT_EQ(state_.restoreListState(), (TreeLists{{"v"}, longLine}));
}

struct DamagedCase {
    const char* name;
    friend void PrintTo(const DamagedCase& row, std::ostream* os) { *os << row.name; }
    const char* bytes;
    std::optional<TreeLists> restored;
};

// ListState already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ListStateFiles : public ListState, public testing::WithParamInterface<DamagedCase> {};

TEST_P(ListStateFiles, AreSplitAtTheFirstSeparatorAndDeletedWhateverTheyHold)
{
    state_ = ListStateFile(folder_.string(), idxFileValue.view());
    writeFile(GetParam().bytes);
    EXPECT_EQ(state_.restoreListState(), GetParam().restored);
    EXPECT_FALSE(fs::exists(file()));
}

// A line that starts with eight hashes separates, whatever follows them; seven are an ordinary
// item. Only the first such line splits: "a", hashes, hashes gives one item on each side, the
// second row of hashes being the hidden one. Two items against one, or no separator at all,
// restores nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ListStateFiles, testing::Values(
    DamagedCase{"eight_hashes_are_enough", "a\n########x\nA\n", TreeLists{{"a"}, {"A"}}},
    DamagedCase{"later_separators_are_items", "a\n########\n########\n", TreeLists{{"a"}, {"########"}}},
    DamagedCase{"seven_hashes_are_an_item", "#######\n########\nA\n", TreeLists{{"#######"}, {"A"}}},
    DamagedCase{"lf_only_lines", "a\n###############################\nA", TreeLists{{"a"}, {"A"}}},
    DamagedCase{"halves_differ", "a\nb\n###############################\nA\n", std::nullopt},
    DamagedCase{"no_separator", "a\nb\n", std::nullopt},
    DamagedCase{"empty_file", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListState, NeverWritesThroughALinkAndReplacesAWiderFile)
{
    const fs::path victim = folder_ / "victim";
    std::ofstream(victim) << "keep\n";
    // The link stands where list.tmp belongs. Writing through it would overwrite the victim, so
    // the save has to replace the link itself.
    fs::create_symlink(victim, file());
    state_ = ListStateFile(folder_.string(), idxFileValue.view());
    state_.saveListState({"a"}, {"A"});
    EXPECT_EQ(contents(victim), "keep\n");
    EXPECT_FALSE(fs::is_symlink(file()));

    // Writing into the existing file would keep these wide permissions; the owner-only ones below
    // show that a new file took its place.
    fs::permissions(file(), fs::perms::all);
    state_.saveListState({"b"}, {"B"});
    EXPECT_EQ((fs::status(file()).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(state_.restoreListState(), (TreeLists{{"b"}, {"B"}}));
}

TEST_F(ListState, ThatCannotBeCreatedIsPassedOverSilently)
{
    // The inner folder makes the outer one non-empty, so a plain remove cannot clear it out of the
    // way.
    fs::create_directories(file() / "inside");  // a folder where the file should be
    state_ = ListStateFile(folder_.string(), idxFileValue.view());
    state_.saveListState({"a"}, {"A"});
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(state_.restoreListState(), std::nullopt);
}

TEST_F(ListState, PathIsTempAndListTmpAndNeverCut)
{
    EXPECT_EQ(ListStateFile("", idxFileValue.view()).programPath(), "\\list.tmp");
    EXPECT_EQ(ListStateFile("C:\\TEMP", idxFileValue.view()).programPath(), "C:\\TEMP\\list.tmp");
    EXPECT_EQ(ListStateFile(std::string(70, 't'), idxFileValue.view()).programPath(),
              std::string(70, 't') + "\\list.tmp");  // 79
    // "\list.tmp" adds nine characters: 70 + 9 = 79 still fits, 71 + 9 = 80 does not, and then
    // there is no path at all rather than a shortened one.
    EXPECT_EQ(ListStateFile(std::string(71, 't'), idxFileValue.view()).programPath(), std::nullopt);

    // With TEMP empty the file lies in the product's data folder.
    ListStateFile inDataFolder("", idxFileValue.view());
    inDataFolder.saveListState({"a"}, {"A"});
    EXPECT_TRUE(fs::exists(file()));
}

}  // namespace
