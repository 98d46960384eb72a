/*
 * Tests removing one entry from the index and what the file and its folder look like afterwards. A
 * removal writes the remaining lines to a temporary file beside the index and renames it over the
 * old one, so the rename is the point where the change takes effect. The tests inject a fault at
 * single steps through files_, on either side of that point, and compare the index byte for byte.
 * Others check the mode and group of the new file, and temporaries or links already lying in the
 * way.
 */
#include "IndexFixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::indextest {
namespace {

const std::string three = "1.wri First will\r\n2.wri Lease for Main Street\r\n3.wri  Starts with a blank\r\n";

struct RemovalCase {
    const char* name;
    friend void PrintTo(const RemovalCase& row, std::ostream* os) { *os << row.name; }
    std::string before;
    // Counted from 0 among the entries, so 1 in the middle row takes out 2.wri.
    std::size_t position;
    std::string after;
};

class Removal : public IndexTest, public testing::WithParamInterface<RemovalCase> {};

TEST_P(Removal, LeavesEveryOtherLineByteForByte)
{
    writeIndex(GetParam().before);
    EXPECT_TRUE(removeAt(index_, GetParam().position));
    EXPECT_EQ(indexBytes(), GetParam().after);
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

// Remaining lines are copied with their own line ends, LF or CR LF. A last line without a line end
// is no entry, so it is not copied: removing 2.wri also drops "201.wri ". Removing the only entry
// leaves an empty file, not a missing one.
INSTANTIATE_TEST_SUITE_P(Cases, Removal, testing::Values(
    RemovalCase{"middle", three, 1, "1.wri First will\r\n3.wri  Starts with a blank\r\n"},
    RemovalCase{"first", three, 0, "2.wri Lease for Main Street\r\n3.wri  Starts with a blank\r\n"},
    RemovalCase{"last", three, 2, "1.wri First will\r\n2.wri Lease for Main Street\r\n"},
    RemovalCase{"only_line_leaves_empty_index", "1.wri a\r\n", 0, ""},
    RemovalCase{"line_ends_kept_as_they_are", "1.wri a\n2.wri b\r\n3.wri c\n", 1, "1.wri a\n3.wri c\n"},
    RemovalCase{"a_cut_last_line_goes_too", "1.wri a\r\n2.wri b\r\n201.wri ", 1, "1.wri a\r\n"},
    RemovalCase{"longest_line_is_one_entry", "1.wri a\r\n100.wri " + std::string(127, 'd') + "\r\n101.wri b\r\n", 1,
                "1.wri a\r\n101.wri b\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
    const char* name;
    friend void PrintTo(const FaultCase& row, std::ostream* os) { *os << row.name; }
    // The step at which the file system is made to fail. The rows follow the order of a removal:
    // create, write, sync, rename.
    Step failing;
};

class RemovalFaults : public IndexTest, public testing::WithParamInterface<FaultCase> {};

// All these faults strike before the new file has taken the index's name, so the old index must
// still be whole. A short write counts as a failure too, since renaming its result would lose
// lines.
TEST_P(RemovalFaults, LeaveTheIndexByteForByteAndNoTemporaryFile)
{
    writeIndex(three);
    files_.failing = GetParam().failing;
    EXPECT_FALSE(removeAt(index_, 1));
    EXPECT_EQ(indexBytes(), three);
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovalFaults, testing::Values(
    FaultCase{"temporary_file_not_creatable", Step::createTemporary},
    FaultCase{"write_fails", Step::write},
    FaultCase{"write_cut_short", Step::shortWrite},
    FaultCase{"sync_fails", Step::sync},
    FaultCase{"rename_fails", Step::rename}),
    [](const auto& info) { return std::string(info.param.name); });

// Once the new index is renamed into place the line is gone: a folder that
// cannot be synced afterwards is no failure, so no retry removes a second line.
TEST_F(IndexTest, ARemovalIsDoneOnceItsRenameIsDone)
{
    // EINVAL is what fsync gives for a file that does not support syncing, EIO is a real input or
    // output error. Neither may turn a finished removal into a failure.
    for (const int error : {EINVAL, EIO}) {
        writeIndex(three);
        files_.failing = Step::syncFolder;
        files_.folderSyncError = error;
        // An empty result means success.
        EXPECT_EQ(index_.removeDocument({"1.wri", "First will"}), "");
        EXPECT_EQ(indexBytes(), "2.wri Lease for Main Street\r\n3.wri  Starts with a blank\r\n");
        // The entry is matched by name and description, not by position. The first line is now
        // 2.wri, so the repeated request finds no match and takes nothing.
        EXPECT_EQ(index_.removeDocument({"1.wri", "First will"}), indexMessages::listChanged);
        EXPECT_EQ(indexBytes(), "2.wri Lease for Main Street\r\n3.wri  Starts with a blank\r\n");
    }
}

// The office shares the index through its group: the new index a removal
// puts in place has the mode and group of the one it replaces, and only the
// temporary, named after the index, is owner-only until then.
TEST_F(IndexTest, TheReplacedIndexKeepsItsModeAndGroup)
{
    // Without an extension the temporary's name is the whole index name with .tmp added, which the
    // prefix check below relies on.
    const fs::path plain = root_ / "docsidx";
    setProfile(plain.string(), (root_ / "docs").string());
    // Root can give a file to any group, so it takes one that differs from its own and that a new
    // file would not normally get by itself. Another user can count only on its own group.
    const gid_t officeGroup = getegid() == 0 ? 100 : getegid();
    for (const mode_t mode : {0664, 0640, 0600, 0666}) {
        std::ofstream(plain, std::ios::binary) << three;
        // Set explicitly because the umask limits the mode of a newly created file, and on later
        // passes the file keeps the mode of the pass before.
        ASSERT_EQ(chmod(plain.c_str(), mode), 0);
        // An owner of -1 leaves the owner unchanged, so only the group is set.
        ASSERT_EQ(chown(plain.c_str(), static_cast<uid_t>(-1), officeGroup), 0);
        // Emptied on each pass, so that the count of 1 below is for this removal alone.
        files_.created.clear();
        ASSERT_TRUE(removeAt(index_, 0));
        struct stat after {};
        ASSERT_EQ(stat(plain.c_str(), &after), 0);
        // The mask drops the file type bits from st_mode and keeps the permission, set-id and
        // sticky bits.
        EXPECT_EQ(after.st_mode & 07777, mode);
        EXPECT_EQ(after.st_gid, officeGroup);
        ASSERT_EQ(files_.created.size(), 1u);
        EXPECT_TRUE(files_.created[0].starts_with(plain.string() + ".tmp.")) << files_.created[0];
        EXPECT_FALSE(fs::exists(files_.created[0]));
    }
}

TEST_F(IndexTest, TemporaryFileIsNeverFollowedThroughALink)
{
    writeIndex(three);
    const fs::path victim = root_ / "victim";
    std::ofstream(victim) << "keep\n";
    // The link lies under a temporary's name, so opening it for writing in the ordinary way would
    // overwrite the victim.
    fs::create_symlink(victim, temporaryPath());
    ASSERT_TRUE(removeAt(index_, 0));
    EXPECT_EQ(readBytes(victim), "keep\n");
    EXPECT_EQ(indexBytes(), "2.wri Lease for Main Street\r\n3.wri  Starts with a blank\r\n");
    // The planted link is gone as well, while the file it pointed to was kept.
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

TEST_F(IndexTest, StaleTemporaryFileIsReplaced)
{
    writeIndex(three);
    // A leftover must neither block the next removal nor get its text into the new index.
    std::ofstream(temporaryPath()) << "left by an interrupted removal\n";
    ASSERT_TRUE(removeAt(index_, 2));
    EXPECT_EQ(indexBytes(), "1.wri First will\r\n2.wri Lease for Main Street\r\n");
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavrel::indextest
