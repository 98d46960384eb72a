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

// The user "nobody" saves and removes in folders with the sticky bit (mode
// 1777) where another user left temporaries under every name it would take
// first, and itself a few past them. Root may remove any file, so the user
// must not be root; the planted files need another owner, which only root can
// give them.
TEST_F(IndexTest, AnotherUsersLeftoverTemporariesInAStickyFolderBlockNothing)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can plant files of another user";
    constexpr uid_t other = test::unprivilegedId - 1;
    for (const fs::path& folder : {root_, root_ / "docs"}) {
        ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
        std::vector<std::string> planted{"docs.tmp", "docs.tmp.a", "docs.tmp.f"};
        for (unsigned slot = 0; slot < 20; ++slot)
            planted.push_back("docs.tmp." + std::to_string(slot));
        for (const std::string& name : planted) {
            std::ofstream(folder / name) << "left by another user";
            ASSERT_EQ(chown((folder / name).c_str(), other, other), 0);
        }
        // A crash of this user's own, past the other's names.
        for (const char* name : {"docs.tmp.21", "docs.tmp.23"}) {
            std::ofstream(folder / name) << "left by a crash";
            ASSERT_EQ(chown((folder / name).c_str(), test::unprivilegedId, test::unprivilegedId), 0);
        }
    }
    const std::string result = test::runUnprivileged([&] {
        RecordingReporter reporter;
        const DocumentIndex index(reporter);
        std::string text;
        for (const char* description : {"first", "second", "third"})
            text += std::string(index.saveDocument(description, description, "@1=a").failure) + "|";
        text += std::string(index.removeDocument({"2.wri", "second"})) + "|";
        for (const std::string& shown : reporter.shown)
            text += shown;
        return text;
    });
    EXPECT_EQ(result, "||||");
    EXPECT_EQ(indexBytes(), "1.wri first\r\n3.wri third\r\n");
    EXPECT_EQ(readBytes(root_ / "docs" / "3.wri"), "third");
    EXPECT_FALSE(fs::exists(root_ / "docs" / "2.wri"));
    for (const fs::path& folder : {root_, root_ / "docs"}) {
        EXPECT_TRUE(fs::exists(folder / "docs.tmp.19")) << "another user's file stays";
        EXPECT_FALSE(fs::exists(folder / "docs.tmp.20"));
        EXPECT_FALSE(fs::exists(folder / "docs.tmp.21")) << "this user's own leftovers are cleared";
        EXPECT_FALSE(fs::exists(folder / "docs.tmp.23"));
    }
}

// A removal in a documents folder the user may not change would take the
// line and leave the document: it is refused, and the line and files stay.
TEST_F(IndexTest, ARemovalThatCannotDeleteTheDocumentIsRefusedBeforeTheLineGoes)
{
    writeIndex(three);
    ASSERT_EQ(chmod(indexPath().c_str(), 0666), 0);
    for (const char* name : {"1.wri", "2.wri", "2.ans", "3.wri"})
        std::ofstream(root_ / "docs" / name) << name;
    ASSERT_EQ(chmod((root_ / "docs").c_str(), 0555), 0);
    ASSERT_EQ(chmod(root_.c_str(), 0777), 0);
    const std::string result = test::runUnprivileged([&] {
        RecordingReporter reporter;
        return std::string(DocumentIndex(reporter).removeDocument({"2.wri", "Lease for Main Street"}));
    });
    ASSERT_EQ(chmod((root_ / "docs").c_str(), 0755), 0);
    EXPECT_EQ(result, indexMessages::documentStays);
    EXPECT_EQ(indexBytes(), three);
    EXPECT_TRUE(fs::exists(root_ / "docs" / "2.wri"));
    EXPECT_TRUE(fs::exists(root_ / "docs" / "2.ans"));
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

// Should a file stay although it looked removable, the line is gone and the
// message says the file stayed.
TEST_F(IndexTest, ADocumentFileThatStaysAfterItsLineIsReported)
{
    struct Undeletable : FaultyFileSystem {
        bool remove(const std::string& path) override
        {
            return path.ends_with("2.wri") ? (errno = EBUSY, false) : FaultyFileSystem::remove(path);
        }
    } files;
    writeIndex(three);
    std::ofstream(root_ / "docs" / "2.wri") << "text";
    const DocumentIndex index(reporter_, files);
    EXPECT_EQ(index.removeDocument({"2.wri", "Lease for Main Street"}), indexMessages::documentStayed);
    EXPECT_EQ(indexBytes(), "1.wri First will\r\n3.wri  Starts with a blank\r\n");
}

// A full disk or a used-up quota is named in the message of every change.
TEST_F(IndexTest, AFullDiskOrQuotaIsNamedInTheMessage)
{
    struct Row {
        int error;
        std::string_view firstSave, append, removal;
    };
    const Row rows[] = {
        {ENOSPC, "TAVREL: Unable to create file: the disk is full", "TAVREL: Unable to append file: the disk is full",
         "TAVREL: Unable to update <sys> file: the disk is full."},
        {EDQUOT, "TAVREL: Unable to create file: your disk quota is used up",
         "TAVREL: Unable to append file: your disk quota is used up",
         "TAVREL: Unable to update <sys> file: your disk quota is used up."},
        {EIO, indexMessages::unableToCreate, indexMessages::unableToAppend, indexMessages::unableToRemove},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error);
        fs::remove(indexPath());
        files_.failing = Step::write;
        files_.writeError = row.error;
        files_.onlyUnder = (root_ / "docs.").string();  // the index and its temporaries
        EXPECT_EQ(index_.saveDocument("New", "text").failure, row.firstSave);
        EXPECT_FALSE(fs::exists(indexPath()));
        writeIndex(three);
        EXPECT_EQ(index_.saveDocument("New", "text").failure, row.append);
        EXPECT_EQ(index_.removeDocument({"1.wri", "First will"}), row.removal);
        EXPECT_EQ(indexBytes(), three);
        files_.failing = Step::none;
    }
}

}  // namespace
}  // namespace tavrel::indextest
