// A document's Word, OpenDocument and PDF files are saved in the same locked
// save as the document, under its number, and go when it goes.

#include "IndexFixture.h"
#include "library/CompanionFiles.h"
#include "tests/support/TestProfile.h"

namespace tavrel::indextest {
namespace {

const std::vector<CompanionFile> companions{{"docx", "PK word"}, {"pdf", "%PDF-1.7"}};

TEST_F(IndexTest, SaveWritesTheCompanionFilesBesideTheDocument)
{
    for (const bool first : {true, false}) {  // the first save makes the index; the next appends
        SCOPED_TRACE(first ? "first save" : "append");
        const SavedDocument saved = index_.saveDocument("Lease", "text", "answers", companions);
        ASSERT_EQ(saved.failure, "");
        const std::string number = first ? "1" : "2";
        EXPECT_EQ(readBytes(root_ / "docs" / (number + ".docx")), "PK word");
        EXPECT_EQ(readBytes(root_ / "docs" / (number + ".pdf")), "%PDF-1.7");
        EXPECT_FALSE(fs::exists(root_ / "docs" / (number + ".odt")));
    }
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

// A number one of whose names is taken is passed over: nothing is written
// over a file that is there.
TEST_F(IndexTest, TakenCompanionNameIsNeverWrittenOver)
{
    writeIndex("1.wri a\r\n");
    std::ofstream(root_ / "docs" / "2.pdf") << "someone's";
    ASSERT_EQ(index_.saveDocument("Lease", "text", {}, companions).failure, "");
    EXPECT_EQ(indexBytes(), "1.wri a\r\n3.wri Lease\r\n");
    EXPECT_EQ(readBytes(root_ / "docs" / "2.pdf"), "someone's");
    EXPECT_FALSE(fs::exists(root_ / "docs" / "2.wri"));
    EXPECT_EQ(readBytes(root_ / "docs" / "3.docx"), "PK word");
}

// A failure at any file of the document leaves none of them.
TEST_F(IndexTest, FailedSaveLeavesNoCompanion)
{
    for (const Step step : {Step::write, Step::sync}) {
        writeIndex("1.wri a\r\n");
        files_.failing = step;
        files_.onlyUnder = (root_ / "docs.").string();
        EXPECT_EQ(index_.saveDocument("Lease", "text", "answers", companions).failure,
                  step == Step::write ? "TAVREL: Unable to append file: the disk is full" : indexMessages::unableToAppend);
        EXPECT_TRUE(fs::is_empty(root_ / "docs"));
    }
}

// Every companion goes, whichever formats the profile names now.
TEST_F(IndexTest, RemovingADocumentRemovesEveryCompanion)
{
    writeIndex("1.wri a\r\n2.wri b\r\n");
    for (const char* name : {"1.wri", "1.ans", "1.docx", "1.odt", "1.pdf", "2.wri"})
        std::ofstream(root_ / "docs" / name) << name;
    ASSERT_EQ(index_.removeDocument({"1.wri", "a"}), "");
    EXPECT_EQ(test::namesIn(root_ / "docs"), std::vector<std::string>{"2.wri"});
}

TEST(CompanionPath, TakesThePlaceOfTheExtension)
{
    EXPECT_EQ(companionPathFor("C:\\DOC\\7.wri", "docx"), "C:\\DOC\\7.docx");
    EXPECT_EQ(companionPathFor("/home/a.b/docs/12", "pdf"), "/home/a.b/docs/12.pdf");
}

}  // namespace
}  // namespace tavrel::indextest

namespace tavrel::indextest {
namespace {

// The desktop is offered the first format FORMATS names, once that file is
// there; the document itself otherwise.
TEST(CompanionFiles, TheFirstFormatNamedIsTheFileToOpen)
{
    const TestProfile profile;
    const test::ScratchFolder folder("open");
    const std::string document = (folder.path() / "7.wri").string();
    folder.write("7.wri", "text");
    folder.write("7.pdf", "%PDF");
    const struct {
        const char* formats;
        std::string opened;
    } rows[] = {
        {"pdf,docx", (folder.path() / "7.pdf").string()},
        {"docx,pdf", document},  // no 7.docx
        {"wri,pdf", document},
        {"", document},
        {"bogus", document},
    };
    for (const auto& row : rows) {
        profile.write(std::string("[NTAVRELDIR]\nFORMATS=") + row.formats + "\n");
        EXPECT_EQ(fileToOpen(document, {}), row.opened) << row.formats;
    }
}

// Without a format that needs it, a letterhead that will not do stops nothing.
TEST(CompanionFiles, OnlyWriNeedsNoLetterhead)
{
    const TestProfile profile;
    profile.write("[NTAVRELDIR]\nFORMATS=wri\nLETTERHEAD=/nonexistent/office.docx\n");
    std::string message;
    const auto files = makeCompanionFiles(" text", {}, message);
    ASSERT_TRUE(files) << message;
    EXPECT_TRUE(files->empty());
}

}  // namespace
}  // namespace tavrel::indextest
