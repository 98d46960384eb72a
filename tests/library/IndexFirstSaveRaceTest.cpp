// Two users make the first save into a missing index at once: the one who
// links the index second must still save, into the index the other made.

#include "IndexFixture.h"

namespace tavrel::indextest {
namespace {

// Just before this user's new index is linked into place, another user makes
// the index and saves again into it; that save, under the index's lock, takes
// this user's temporaries for leftovers of a dead process and removes them.
class OvertakenFileSystem : public FileSystem {
public:
    std::string indexPath;
    bool overtaken = false;

    bool link(const std::string& from, const std::string& to) override
    {
        if (to == indexPath && !overtaken) {
            overtaken = true;
            RecordingReporter otherReporter;
            const DocumentIndex other(otherReporter);
            other.saveDocument("other first", "other one");
            other.saveDocument("other second", "other two");
        }
        return FileSystem::link(from, to);
    }
};

class FirstSaveRace : public IndexTest {};

TEST_F(FirstSaveRace, TheSecondToMakeTheIndexSavesIntoTheFirstOnes)
{
    OvertakenFileSystem files;
    files.indexPath = indexPath().string();
    const DocumentIndex index(reporter_, files);
    const SavedDocument saved = index.saveDocument("mine", "my document");
    ASSERT_TRUE(files.overtaken);
    EXPECT_TRUE(saved.saved()) << saved.failure;
    // This user's document took 1.wri before the other's saves; it is given up
    // with the failed link and saved again after theirs.
    EXPECT_EQ(indexBytes(), "2.wri other first\r\n3.wri other second\r\n4.wri mine\r\n");
    EXPECT_EQ(readBytes(root_ / "docs" / "4.wri"), "my document");
    EXPECT_FALSE(fs::exists(root_ / "docs" / "1.wri"));
    EXPECT_TRUE(reporter_.shown.empty());
    EXPECT_TRUE(temporaryFiles().empty());
}

}  // namespace
}  // namespace tavrel::indextest
