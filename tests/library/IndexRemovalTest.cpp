#include "IndexFixture.h"

#include <sys/stat.h>

namespace tavrel::indextest {
namespace {

const std::string three = "1.wri First will\r\n2.wri Lease for Main Street\r\n3.wri  Starts with a blank\r\n";

struct RemovalCase {
    const char* name;
    friend void PrintTo(const RemovalCase& row, std::ostream* os) { *os << row.name; }
    std::string before;
    std::size_t position;
    std::string after;
};

class Removal : public IndexTest, public testing::WithParamInterface<RemovalCase> {};

TEST_P(Removal, LeavesEveryOtherLineByteForByte)
{
    writeIndex(GetParam().before);
    EXPECT_TRUE(removeAt(index_, GetParam().position));
    EXPECT_EQ(indexBytes(), GetParam().after);
    EXPECT_FALSE(fs::exists(temporaryPath()));
}

INSTANTIATE_TEST_SUITE_P(Cases, Removal, testing::Values(
    RemovalCase{"middle", three, 1, "1.wri First will\r\n3.wri  Starts with a blank\r\n"},
    RemovalCase{"first", three, 0, "2.wri Lease for Main Street\r\n3.wri  Starts with a blank\r\n"},
    RemovalCase{"last", three, 2, "1.wri First will\r\n2.wri Lease for Main Street\r\n"},
    RemovalCase{"beyond_the_end_keeps_all", three, 3, three},
    RemovalCase{"only_line_leaves_empty_index", "1.wri a\r\n", 0, ""},
    RemovalCase{"line_ends_kept_as_they_are", "1.wri a\n2.wri b\r\n3.wri c", 1, "1.wri a\n3.wri c"},
    RemovalCase{"longest_line_is_one_entry", "1.wri a\r\n100.wri " + std::string(127, 'd') + "\r\n101.wri b\r\n", 1,
                "1.wri a\r\n101.wri b\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
    const char* name;
    friend void PrintTo(const FaultCase& row, std::ostream* os) { *os << row.name; }
    Step failing;
};

class RemovalFaults : public IndexTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(RemovalFaults, LeaveTheIndexByteForByteAndNoTemporaryFile)
{
    writeIndex(three);
    files_.failing = GetParam().failing;
    EXPECT_FALSE(removeAt(index_, 1));
    EXPECT_EQ(indexBytes(), three);
    EXPECT_FALSE(fs::exists(temporaryPath()));
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovalFaults, testing::Values(
    FaultCase{"temporary_file_not_creatable", Step::createTemporary},
    FaultCase{"write_fails", Step::write},
    FaultCase{"write_cut_short", Step::shortWrite},
    FaultCase{"sync_fails", Step::sync},
    FaultCase{"close_fails", Step::close},
    FaultCase{"rename_fails", Step::rename}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IndexTest, FolderSyncIsCheckedUnlessTheFileSystemCannotSyncFolders)
{
    writeIndex(three);
    files_.failing = Step::syncFolder;
    files_.folderSyncError = EINVAL;
    EXPECT_TRUE(removeAt(index_, 0));
    files_.folderSyncError = EIO;
    EXPECT_FALSE(removeAt(index_, 0));  // the rename may not last
}

TEST_F(IndexTest, TemporaryFileIsNamedAfterTheIndexAndCreatedOwnerOnly)
{
    const fs::path plain = root_ / "docsidx";
    std::ofstream(plain, std::ios::binary) << three;
    fs::permissions(plain, fs::perms::all);
    setProfile(plain.string(), (root_ / "docs").string());
    ASSERT_TRUE(removeAt(index_, 0));
    EXPECT_EQ(files_.created, (std::vector<std::string>{plain.string() + ".tmp"}));
    EXPECT_EQ(fs::status(plain).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(plain.string() + ".tmp"));
}

TEST_F(IndexTest, TemporaryFileIsNeverFollowedThroughALink)
{
    writeIndex(three);
    const fs::path victim = root_ / "victim";
    std::ofstream(victim) << "keep\n";
    fs::create_symlink(victim, temporaryPath());
    ASSERT_TRUE(removeAt(index_, 0));
    EXPECT_EQ(contents(victim), "keep\n");
    EXPECT_EQ(indexBytes(), "2.wri Lease for Main Street\r\n3.wri  Starts with a blank\r\n");
    EXPECT_FALSE(fs::exists(temporaryPath()));
}

TEST_F(IndexTest, StaleTemporaryFileIsReplaced)
{
    writeIndex(three);
    std::ofstream(temporaryPath()) << "left by an interrupted removal\n";
    ASSERT_TRUE(removeAt(index_, 2));
    EXPECT_EQ(indexBytes(), "1.wri First will\r\n2.wri Lease for Main Street\r\n");
    EXPECT_FALSE(fs::exists(temporaryPath()));
}

TEST_F(IndexTest, RemovalFailsOnARealFileSystemWithoutTouchingTheIndex)
{
    writeIndex(three);
    fs::create_directories(temporaryPath() / "inside");  // a folder where the temporary file goes
    FileSystem real;
    DocumentIndex index(reporter_, real);
    EXPECT_FALSE(removeAt(index, 0));
    EXPECT_EQ(indexBytes(), three);

    fs::remove_all(temporaryPath());
    fs::remove(indexPath());
    fs::create_directories(indexPath() / "inside");  // an index that cannot be read
    EXPECT_FALSE(removeAt(index, 0));
    EXPECT_TRUE(fs::exists(indexPath() / "inside"));
    EXPECT_TRUE(reporter_.shown.empty());
}

}  // namespace
}  // namespace tavrel::indextest
