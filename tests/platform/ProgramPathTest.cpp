/*
 * Checks how paths written with backslashes and drive letters become native ones. A table tries
 * nativePath on text alone: a path from the old root lands below the catalogue's folder, a
 * relative one stays relative. The fixture then builds a small tree whose names differ in case
 * from the catalogue path it passes on, to check how names are matched on disk and whether a path
 * lies in the data folder.
 */
#include "platform/ProgramPath.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using tavrel::composePath;
using tavrel::nativePath;
using tavrel::nativePathForReading;

namespace {

struct PathCase {
    const char* name;
    friend void PrintTo(const PathCase& row, std::ostream* os) { *os << row.name; }
    const char* catalogue;  // as IDXFILE gives it
    const char* programPath;
    const char* native;
};

class NativePaths : public testing::TestWithParam<PathCase> {};

TEST_P(NativePaths, FollowTheProgramPathRule)
{
    EXPECT_EQ(nativePath(GetParam().programPath, GetParam().catalogue), GetParam().native);
}

// The first character after any drive decides. "C:\lists\a.lst" loses its drive, begins with a
// backslash and goes below /opt/t, while "C:x.lst" has none and stays relative. A leading forward
// slash marks a native path, which is kept. The catalogue's own path is read differently: its
// leading backslash is the real root.
INSTANTIATE_TEST_SUITE_P(Cases, NativePaths, testing::Values(
    PathCase{"backslashes_become_slashes", "", "docs\\7.wri", "docs/7.wri"},
    PathCase{"native_absolute_kept", "/opt/t/catalogue.cat", "/home/u/docs/7.wri", "/home/u/docs/7.wri"},
    PathCase{"native_folder_with_program_file", "/opt/t/c.cat", "/home/u/docs\\7.wri", "/home/u/docs/7.wri"},
    PathCase{"relative_kept", "/opt/t/c.cat", "a/b", "a/b"},
    PathCase{"leading_backslash_below_data_folder", "/opt/t/catalogue.cat", "\\lists\\leases.lst",
             "/opt/t/lists/leases.lst"},
    PathCase{"drive_then_root", "/opt/t/c.cat", "C:\\lists\\a.lst", "/opt/t/lists/a.lst"},
    PathCase{"drive_lower_case", "/opt/t/c.cat", "d:\\x", "/opt/t/x"},
    PathCase{"drive_without_root_is_relative", "/opt/t/c.cat", "C:x.lst", "x.lst"},
    PathCase{"catalogue_written_with_backslashes", "\\opt\\t\\c.cat", "\\list.tmp", "/opt/t/list.tmp"},
    PathCase{"catalogue_with_drive", "C:\\TAVREL\\C.CAT", "\\list.tmp", "/TAVREL/list.tmp"},
    PathCase{"relative_catalogue", "data/catalogue.cat", "\\lists\\a.lst", "data/lists/a.lst"},
    PathCase{"catalogue_without_folder", "catalogue.cat", "\\list.tmp", "./list.tmp"},
    PathCase{"no_catalogue_is_current_folder", "", "\\list.tmp", "./list.tmp"},
    PathCase{"catalogue_in_root", "/c.cat", "\\list.tmp", "/list.tmp"},
    PathCase{"doubled_slash_before_catalogue", "/opt//c.cat", "\\x", "/opt/x"},
    PathCase{"empty_stays_empty", "/opt/t/c.cat", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComposePath, FailsInsteadOfCutting)
{
    // An empty folder still gives a leading backslash, so nativePath will place the result in the
    // data folder.
    EXPECT_EQ(composePath("", "list.tmp", 79), "\\list.tmp");
    EXPECT_EQ(composePath("/d", "7.wri", 79), "/d\\7.wri");
    const std::string folder(73, 'f');
    EXPECT_EQ(composePath(folder, "7.wri", 79), folder + "\\7.wri");  // 73 + 1 + 5 fills 79
    EXPECT_EQ(composePath(folder, "17.wri", 79), std::nullopt);      // one more would be cut
}

class ReadingPaths : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("tavrel-paths-" + std::to_string(getpid()));
        fs::create_directories(root_ / "Data" / "Lists");
        std::ofstream(root_ / "Data" / "CATALOGUE.CAT") << "1;I; x\n";
        std::ofstream(root_ / "Data" / "Lists" / "Leases.LST") << "a.bld A\n";
        // Written in lower case on purpose: the disk has Data/CATALOGUE.CAT, so each use of this
        // path must match letters loosely to find the folder.
        catalogue_ = (root_ / "data" / "catalogue.cat").string();
    }
    // remove_all deletes a symbolic link itself without following it, so the link to the temporary
    // folder made in the last test does not take that folder along.
    void TearDown() override { fs::remove_all(root_); }
    std::string forReading(std::string_view programPath) const { return nativePathForReading(programPath, catalogue_); }
    bool liesInDataFolder(std::string_view programPath) const
    {
        // The qualification is needed: the bare name would find this member, which takes one
        // argument, and not the function.
        return tavrel::liesInDataFolder(programPath, catalogue_);
    }
    fs::path root_;
    std::string catalogue_;
};

TEST_F(ReadingPaths, MatchComponentsIgnoringLetterCaseOnlyWhenNeeded)
{
    const std::string data = (root_ / "Data").string();
    EXPECT_EQ(forReading(root_.string() + "/data/lists/leases.lst"), data + "/Lists/Leases.LST");
    EXPECT_EQ(forReading(catalogue_), data + "/CATALOGUE.CAT");
    // The data folder as the catalogue path writes it is matched the same way.
    EXPECT_EQ(forReading("\\LISTS\\leases.lst"), data + "/Lists/Leases.LST");
}

TEST_F(ReadingPaths, PreferTheExactNameAndLeaveMissingFilesAsWritten)
{
    std::ofstream(root_ / "Data" / "Lists" / "leases.lst") << "exact\n";
    const std::string lists = (root_ / "Data" / "Lists").string();
    EXPECT_EQ(forReading(lists + "/leases.lst"), lists + "/leases.lst");
    // Neither file has exactly this name, so both match loosely; 'L' is 0x4C and 'l' 0x6C, which
    // puts Leases.LST first.
    EXPECT_EQ(forReading(lists + "/LEASES.lst"), lists + "/Leases.LST");  // lowest in byte order
    EXPECT_EQ(forReading(lists + "/missing.lst"), lists + "/missing.lst");
    // Once a folder is missing there is nothing to match against, and the rest keeps its spelling.
    EXPECT_EQ(forReading(root_.string() + "/nothing/LEASES.LST"), root_.string() + "/nothing/LEASES.LST");
}

TEST_F(ReadingPaths, ResolveRelativePathsFromTheCurrentFolder)
{
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process, so it is put back at the end for the tests
    // that follow.
    fs::current_path(root_);
    EXPECT_EQ(forReading("data\\lists\\leases.lst"), "Data/Lists/Leases.LST");
    // "." and ".." pass through as written, and the names around them are still matched one by
    // one.
    EXPECT_EQ(forReading("./DATA/../data/CATALOGUE.cat"), "./Data/../Data/CATALOGUE.CAT");
    fs::current_path(previous);
}


// IDXFILE names the catalogue itself, however it is written: a path from the
// root of the old drive is its full path, never one below its own folder.
TEST_F(ReadingPaths, TheCatalogueIsFoundAtTheFullPathItsSettingWrites)
{
    std::string backslashed = (root_ / "data" / "catalogue.cat").string();
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const std::string found = (root_ / "Data" / "CATALOGUE.CAT").string();
    // nativePath would put this path below the catalogue's folder; here the backslash after the
    // drive is the real root.
    EXPECT_EQ(tavrel::cataloguePathForReading("C:" + backslashed), found);
    EXPECT_EQ(tavrel::cataloguePathForReading(backslashed), found);
    EXPECT_EQ(tavrel::cataloguePathForReading(catalogue_), found);
    EXPECT_EQ(tavrel::cataloguePathForReading("C:\\data\\CATALOG.CAT"), "/data/CATALOG.CAT");
    EXPECT_EQ(tavrel::cataloguePathForReading("data\\c.cat"), "data/c.cat");
}

TEST_F(ReadingPaths, AFolderLiesInTheDataFolderOnlyOnceLinksAndUpsAreResolved)
{
    fs::create_symlink(fs::temp_directory_path(), root_ / "Data" / "out");
    fs::create_symlink(root_ / "Data" / "Lists", root_ / "in");
    // No a.bld is ever created: the answer rests on the folder, and the file need not exist.
    EXPECT_TRUE(liesInDataFolder("\\Lists\\a.bld"));
    EXPECT_TRUE(liesInDataFolder("\\a.bld"));
    EXPECT_TRUE(liesInDataFolder((root_ / "in" / "a.bld").string()));  // a link into it
    EXPECT_FALSE(liesInDataFolder("\\out\\a.bld"));                   // a link out of it
    // Two steps up from Data/Lists end in the folder that holds Data, outside it.
    EXPECT_FALSE(liesInDataFolder("\\Lists\\..\\..\\a.bld"));
    EXPECT_FALSE(liesInDataFolder((root_ / "Data2" / "a.bld").string()));  // a name that only begins alike
}

}  // namespace
