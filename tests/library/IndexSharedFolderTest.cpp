// The index where an office keeps it: behind a symbolic link, in a shared
// folder with the sticky bit that other users' files lie in, in a documents
// folder the user may not change.

#include "IndexFixture.h"
#include "library/LockedIndex.h"
#include "tests/support/Unprivileged.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::indextest {
namespace {

const std::string three = "1.wri First will\r\n2.wri Lease for Main Street\r\n3.wri  Starts with a blank\r\n";

// DOCIDX names a link to the office's index in another folder: every
// operation works on that file, which keeps its mode and group; the link stays.
TEST_F(IndexTest, ALinkedIndexIsFollowedByEveryOperationAndNeverSplit)
{
    const fs::path shared = root_ / "office";
    fs::create_directories(shared);
    const fs::path target = shared / "all.idx";
    std::ofstream(target, std::ios::binary) << three;
    for (const char* name : {"1.wri", "2.wri", "3.wri"})
        std::ofstream(root_ / "docs" / name) << name;
    ASSERT_EQ(chmod(target.c_str(), 0664), 0);
    fs::create_symlink(fs::relative(target, root_), indexPath());

    ASSERT_TRUE(removeAt(index_, 1));
    EXPECT_TRUE(fs::is_symlink(indexPath()));
    EXPECT_EQ(readBytes(target), "1.wri First will\r\n3.wri  Starts with a blank\r\n");
    EXPECT_FALSE(fs::exists(root_ / "docs" / "2.wri"));
    const SavedDocument saved = index_.saveDocument("After the removal", "text");
    ASSERT_TRUE(saved.saved()) << saved.failure;
    EXPECT_EQ(readBytes(target), "1.wri First will\r\n3.wri  Starts with a blank\r\n4.wri After the removal\r\n");
    ASSERT_TRUE(removeAt(index_, 0));
    EXPECT_TRUE(fs::is_symlink(indexPath()));
    EXPECT_EQ(readBytes(target), "3.wri  Starts with a blank\r\n4.wri After the removal\r\n");
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_EQ(index_.listDocumentDescriptions(),
              (std::vector<std::string>{" Starts with a blank", "After the removal"}));
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
    for (const fs::path& file : fs::directory_iterator(shared))
        EXPECT_EQ(file.filename(), "all.idx") << "no temporary is left beside the index";
    EXPECT_TRUE(reporter_.shown.empty());
}

}  // namespace
}  // namespace tavrel::indextest
