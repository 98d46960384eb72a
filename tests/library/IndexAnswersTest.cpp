// A document's answers file is written in the same save as the document,
// under the same number, and goes when the document goes.

#include "IndexFixture.h"

namespace tavrel::indextest {
namespace {

const std::string answers = "; Script: \\lease.bld\r\n; Title: Lease\r\n@1=Ann\r\n";

TEST_F(IndexTest, SaveWritesTheAnswersBesideTheDocument)
{
    for (const bool first : {true, false}) {  // the first save makes the index; the next appends
        SCOPED_TRACE(first ? "first save" : "append");
        const SavedDocument saved = index_.saveDocument("Lease", "text", answers);
        ASSERT_EQ(saved.failure, "");
        const std::string number = first ? "1" : "2";
        EXPECT_EQ(saved.path, (root_ / "docs" / (number + ".wri")).string());
        EXPECT_EQ(readBytes(root_ / "docs" / (number + ".ans")), answers);
        EXPECT_EQ(answersPathFor(saved.path), (root_ / "docs" / (number + ".ans")).string());
    }
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

// A number whose answers name is taken (a file left by hand, or an old
// unlisted one) is passed over as a taken document name is: nothing is
// written over it.
TEST_F(IndexTest, TakenAnswersNameIsNeverWrittenOver)
{
    writeIndex("1.wri a\r\n");
    std::ofstream(root_ / "docs" / "2.ans") << "someone's\n";
    ASSERT_EQ(index_.saveDocument("Lease", "text", answers).failure, "");
    EXPECT_EQ(indexBytes(), "1.wri a\r\n3.wri Lease\r\n");
    EXPECT_EQ(readBytes(root_ / "docs" / "2.ans"), "someone's\n");
    EXPECT_FALSE(fs::exists(root_ / "docs" / "2.wri"));
    EXPECT_EQ(readBytes(root_ / "docs" / "3.ans"), answers);

    // A save without answers minds only the document's name.
    ASSERT_EQ(index_.saveDocument("Old way", "text").failure, "");
    EXPECT_EQ(indexBytes(), "1.wri a\r\n3.wri Lease\r\n4.wri Old way\r\n");
    EXPECT_FALSE(fs::exists(root_ / "docs" / "4.ans"));
}

// When the line cannot be appended, neither file stays.
TEST_F(IndexTest, FailedAppendLeavesNeitherFile)
{
    for (const Step step : {Step::write, Step::sync}) {
        writeIndex("1.wri a\r\n");
        files_.failing = step;
        files_.onlyUnder = (root_ / "docs.").string();
        EXPECT_EQ(index_.saveDocument("Lease", "text", answers).failure,
                  step == Step::write ? "TAVREL: Unable to append file: the disk is full" : indexMessages::unableToAppend);
        EXPECT_TRUE(fs::is_empty(root_ / "docs"));
    }
}

TEST_F(IndexTest, RemovingADocumentRemovesItsAnswers)
{
    writeIndex("1.wri a\r\n2.WRI b\r\n3.wri c\r\n");
    for (const char* name : {"1.wri", "1.ans", "2.WRI", "2.ans", "3.wri"})
        std::ofstream(root_ / "docs" / name) << name;
    ASSERT_EQ(index_.removeDocument({"1.wri", "a"}), "");
    ASSERT_EQ(index_.removeDocument({"2.WRI", "b"}), "");  // an old name in capitals
    ASSERT_EQ(index_.removeDocument({"3.wri", "c"}), "");  // a document made without answers
    EXPECT_TRUE(fs::is_empty(root_ / "docs"));
}

TEST(AnswersPath, TakesThePlaceOfTheExtension)
{
    EXPECT_EQ(answersPathFor("C:\\DOC\\7.wri"), "C:\\DOC\\7.ans");
    EXPECT_EQ(answersPathFor("/home/a.b/docs/12.WRI"), "/home/a.b/docs/12.ans");
    EXPECT_EQ(answersPathFor("/home/a.b/docs/12"), "/home/a.b/docs/12.ans") << "a dot in a folder is no extension";
}

}  // namespace
}  // namespace tavrel::indextest
