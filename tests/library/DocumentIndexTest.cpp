/*
 * Drives a document index through its public calls on real files and compares the exact bytes,
 * paths and messages that result. A test first puts an index in place, or leaves it missing, and
 * may set the profile or make one file step fail through files_. It then saves, looks up or
 * removes, and checks the index, the documents folder and what reporter_ was shown. A save hands
 * its failure back as text, so tests look at both that text and reporter_.shown.
 */
#include "IndexFixture.h"

namespace tavrel::indextest {
namespace {

using Lines = std::vector<std::string>;
// A list of one, because it is compared with the whole of reporter_.shown: equality also proves
// that the message was shown once and nothing else was.
const Lines openMessage{std::string(indexMessages::unableToOpen)};

TEST_F(IndexTest, FirstSaveCreatesTheIndexWithEntryOne)
{
    // Has to come before the save, while no index exists. Listing then gives no value rather than
    // an empty list, and shows nothing, as the last check confirms.
    EXPECT_EQ(index_.listDocumentDescriptions(), std::nullopt);
    EXPECT_EQ(index_.saveDocument("Lease", "").failure, "");
    EXPECT_EQ(indexBytes(), "1.wri Lease\r\n");
    EXPECT_EQ(index_.newestDocumentPath(), documentPath("1.wri"));
    EXPECT_TRUE(reporter_.shown.empty());
}

TEST_F(IndexTest, ListsLooksUpAndAppendsToThreeEntries)
{
    copyFixture("three.idx");
    EXPECT_EQ(index_.listDocumentDescriptions(), (Lines{"First will", "Lease for Main Street", " Starts with a blank"}));
    EXPECT_EQ(index_.lookupDocumentPath(0), documentPath("1.wri"));
    EXPECT_EQ(index_.lookupDocumentPath(2), documentPath("3.wri"));
    EXPECT_EQ(index_.lookupDocumentPath(5), documentPath("3.wri"));  // past the end: the last line
    EXPECT_EQ(index_.newestDocumentPath(), documentPath("3.wri"));

    EXPECT_EQ(index_.saveDocument(" ", "").failure, "");  // a blank is a description
    // The line ends in two blanks: one separates the name from the description, the other is the
    // description.
    EXPECT_EQ(indexBytes(), readBytes(fs::path(indexFixtures) / "three.idx") + "4.wri  \r\n");
    EXPECT_TRUE(reporter_.shown.empty());
}

// Whoever calls the save, the line stays one line of text: a zero byte would
// make every user's index unreadable, a line break would split the entry and
// a Ctrl-Z would end the index there.
TEST_F(IndexTest, ADescriptionIsSavedAsOneLineOfText)
{
    // The length is given because a string built from the bare literal would end at the zero byte:
    // 5 + 1 + 3 + 2 + 4 + 1 + 6 = 22. Each control character becomes one blank, so CR LF leaves
    // two between "for" and "Main".
    EXPECT_EQ(index_.saveDocument(std::string("Lease\0for\r\nMain\x1aStreet", 22), "").failure, "");
    EXPECT_EQ(indexBytes(), "1.wri Lease for  Main Street\r\n");
    EXPECT_EQ(index_.saveDocument("Next", "").failure, "");
    EXPECT_EQ(index_.listDocumentDescriptions(), (Lines{"Lease for  Main Street", "Next"}));
}

TEST_F(IndexTest, LongestLineIsOneEntry)
{
    const std::string description(127, 'd');
    // The short neighbours show that the long line is not split: a leftover piece would count as
    // an entry and move "b" away from position 2.
    writeIndex("1.wri a\r\n" "100.wri " + description + "\r\n" "101.wri b\r\n");  // 136 + CR LF
    EXPECT_EQ(index_.listDocumentDescriptions(), (Lines{"a", description, "b"}));
    EXPECT_EQ(index_.lookupDocumentPath(1), documentPath("100.wri"));
    EXPECT_EQ(index_.lookupDocumentPath(2), documentPath("101.wri"));
}

TEST_F(IndexTest, ReadsTheSettingsAtEveryUse)
{
    copyFixture("three.idx");
    const fs::path other = root_ / "other.idx";
    fs::create_directories(root_ / "elsewhere");
    // index_ already exists here, so a path kept from its construction would send this save to the
    // old index. The new index has no lines and its folder no documents, so numbering starts at 1
    // again.
    setProfile(other.string(), (root_ / "elsewhere").string());
    EXPECT_EQ(index_.saveDocument("Moved", "moved").failure, "");
    EXPECT_EQ(readBytes(other), "1.wri Moved\r\n");
    EXPECT_EQ(readBytes(root_ / "elsewhere" / "1.wri"), "moved");
    EXPECT_EQ(indexBytes(), readBytes(fs::path(indexFixtures) / "three.idx"));
}

// One row of the numbering table. GoogleTest finds PrintTo through the argument's type and so
// prints the row's name in place of its bytes.
struct NumberCase {
    const char* name;
    friend void PrintTo(const NumberCase& row, std::ostream* os) { *os << row.name; }
    std::optional<std::string> before;  // nothing: no index yet
    Lines existingDocuments;
    std::string after;
};

class Numbering : public IndexTest, public testing::WithParamInterface<NumberCase> {};

TEST_P(Numbering, NeverReusesAnExistingDocumentsName)
{
    // A row without a value leaves the index missing, while an empty string creates an index of no
    // bytes; the two take different paths through the save.
    if (GetParam().before)
        writeIndex(*GetParam().before);
    // These files are on disk but need not be in the index, so the save has to look in the folder
    // as well as at the last line.
    for (const std::string& name : GetParam().existingDocuments)
        std::ofstream(root_ / "docs" / name) << "old\n";
    EXPECT_EQ(index_.saveDocument("New", "").failure, "");
    EXPECT_EQ(indexBytes(), GetParam().after);
    EXPECT_TRUE(reporter_.shown.empty());
}

// The number is one more than that of the newest numbered line, or 1 without one, and then rises
// past documents already on disk. With 12.wri followed by notes.txt it is 13; with 1.wri listed
// and 2.wri and 3.wri on disk, 2 and 3 are passed over and 4 is taken. The search stops at the
// first free number, so with 1.wri and 3.wri on disk and no index it gives 2. Case is ignored:
// 2.WRI blocks 2.wri.
INSTANTIATE_TEST_SUITE_P(Cases, Numbering, testing::Values(
    NumberCase{"from_the_last_line_not_a_count", "1.wri a\r\n7.wri b\r\n", {}, "1.wri a\r\n7.wri b\r\n8.wri New\r\n"},
    NumberCase{"past_sixteen_bits", "32767.wri a\r\n", {}, "32767.wri a\r\n32768.wri New\r\n"},
    NumberCase{"leading_zeros", "007.wri a\r\n", {}, "007.wri a\r\n8.wri New\r\n"},
    NumberCase{"index_without_lines", "", {}, "1.wri New\r\n"},
    NumberCase{"hand_edited_newest", "5.wri a\r\n12.wri b\r\nnotes.txt c\r\n", {},
               "5.wri a\r\n12.wri b\r\nnotes.txt c\r\n13.wri New\r\n"},
    NumberCase{"hand_edited_only", "notes.txt c\r\n-4.wri d\r\n", {}, "notes.txt c\r\n-4.wri d\r\n1.wri New\r\n"},
    NumberCase{"documents_left_behind", "1.wri a\r\n", {"2.wri", "3.wri"}, "1.wri a\r\n4.wri New\r\n"},
    NumberCase{"document_in_other_case", "1.wri a\r\n", {"2.WRI"}, "1.wri a\r\n3.wri New\r\n"},
    NumberCase{"new_index_beside_old_documents", std::nullopt, {"1.wri"}, "2.wri New\r\n"},
    NumberCase{"gap_is_not_filled", std::nullopt, {"1.wri", "3.wri"}, "2.wri New\r\n"},
    // An append cut short: not an entry, and the next save cuts it off.
    NumberCase{"last_line_without_break", "1.wri a\r\n2.wri b", {}, "1.wri a\r\n2.wri New\r\n"},
    NumberCase{"lf_only_index", "1.wri a\n", {}, "1.wri a\n2.wri New\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The index before and after one save, and the descriptions a listing must give afterwards.
struct CtrlZCase {
    const char* name;
    friend void PrintTo(const CtrlZCase& row, std::ostream* os) { *os << row.name; }
    std::string before;
    std::string after;
    Lines listed;
};

class EntryAfterCtrlZ : public IndexTest, public testing::WithParamInterface<CtrlZCase> {};

// Nothing after a Ctrl-Z is read: an entry appended behind one would not be
// listed, and the new document would be written over the newest listed one.
TEST_P(EntryAfterCtrlZ, TakesTheCtrlZsPlaceSoItIsTheNewest)
{
    writeIndex(GetParam().before);
    std::ofstream(root_ / "docs" / "1.wri") << "the first document\n";
    EXPECT_EQ(index_.saveDocument("New", "").failure, "");
    EXPECT_EQ(indexBytes(), GetParam().after);
    EXPECT_EQ(index_.listDocumentDescriptions(), GetParam().listed);
    EXPECT_EQ(index_.newestDocumentPath(), documentPath("2.wri"));
    // The index is replaced through a temporary file here, and a successful save must not leave
    // that behind.
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
    EXPECT_TRUE(reporter_.shown.empty());
}

// The literal is broken after \x1a because a hex escape takes in every hex digit that follows, and
// the 5 of "5.wri" would become part of it. When the Ctrl-Z stands inside a line, the text before
// it stays as an entry and gets its own CR LF.
INSTANTIATE_TEST_SUITE_P(Cases, EntryAfterCtrlZ, testing::Values(
    CtrlZCase{"ctrl_z_at_the_end", "1.wri a\r\n\x1a", "1.wri a\r\n2.wri New\r\n", {"a", "New"}},
    CtrlZCase{"lines_after_it_are_not_read", "1.wri a\r\n\x1a" "5.wri z\r\n", "1.wri a\r\n2.wri New\r\n",
              {"a", "New"}},
    CtrlZCase{"inside_a_line", "1.wri a\x1a b\r\n", "1.wri a\r\n2.wri New\r\n", {"a", "New"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IndexTest, EntryAfterCtrlZLeavesTheIndexAsItWasWhenTheRewriteFails)
{
    const std::string before = "1.wri a\r\n\x1a";
    // With the fault limited to this path the document itself is written, so the loop also proves
    // that it is removed again.
    files_.onlyUnder = temporaryPath().string();  // the index's temporary, not the document's
    for (const Step step : {Step::createTemporary, Step::write, Step::sync, Step::rename}) {
        writeIndex(before);
        files_.failing = step;
        // Only a failed write carries the reason; the other steps give the fixed text. Both speak
        // of appending, although the index is being rewritten.
        EXPECT_EQ(index_.saveDocument("New", "").failure,
                  step == Step::write ? "TAVREL: Unable to append file: the disk is full" : indexMessages::unableToAppend);
        EXPECT_EQ(indexBytes(), before);
        EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(root_ / "docs" / "2.wri"));  // the document of a line not added goes again
    }
    // Relies on the loop having left the index as it was. Syncing the folder follows the rename,
    // so failing there cannot undo the new entry, and the save counts as done.
    files_.failing = Step::syncFolder;  // the new index is in place by then
    EXPECT_EQ(index_.saveDocument("New", "").failure, "");
    EXPECT_EQ(indexBytes(), "1.wri a\r\n2.wri New\r\n");
}

TEST_F(IndexTest, RemovingTheNewestLetsItsNumberBeUsedAgain)
{
    copyFixture("three.idx");
    ASSERT_TRUE(removeAt(index_, 2));
    EXPECT_EQ(index_.saveDocument("Again", "").failure, "");
    EXPECT_EQ(indexBytes(), "1.wri First will\r\n2.wri Lease for Main Street\r\n3.wri Again\r\n");

    ASSERT_TRUE(removeAt(index_, 0));
    EXPECT_EQ(index_.saveDocument("Next", "").failure, "");
    EXPECT_EQ(indexBytes(), "2.wri Lease for Main Street\r\n3.wri Again\r\n4.wri Next\r\n");
}

// An index without lines is a valid state: the list is empty but has a value, unlike the one for a
// missing index.
TEST_F(IndexTest, IndexWithoutLinesGivesNoPathAndNoMessage)
{
    writeIndex("");
    EXPECT_EQ(index_.listDocumentDescriptions(), Lines{});
    EXPECT_EQ(index_.lookupDocumentPath(0), std::nullopt);
    EXPECT_EQ(index_.newestDocumentPath(), std::nullopt);
    EXPECT_TRUE(reporter_.shown.empty());
}

TEST_F(IndexTest, MissingIndexIsReportedByTheLookUps)
{
    EXPECT_EQ(index_.lookupDocumentPath(0), std::nullopt);
    EXPECT_EQ(index_.newestDocumentPath(), std::nullopt);
    // One message from each look-up; listing a missing index, by contrast, shows none.
    EXPECT_EQ(reporter_.shown, (Lines{openMessage[0], openMessage[0]}));
    EXPECT_FALSE(removeAt(index_, 0));
}

struct UnsafeCase {
    const char* name;
    friend void PrintTo(const UnsafeCase& row, std::ostream* os) { *os << row.name; }
    const char* line;
};

class UnsafeFileNames : public IndexTest, public testing::WithParamInterface<UnsafeCase> {};

// The bad line is the newest one, and newestDocumentPath gives nothing instead of falling back to
// the line before it. The good entry stays usable, so one bad line does not spoil the index.
TEST_P(UnsafeFileNames, GiveNoPathSoNothingOutsideTheFolderIsTouched)
{
    writeIndex(std::string("1.wri a\r\n") + GetParam().line + "\r\n");
    EXPECT_EQ(index_.lookupDocumentPath(1), std::nullopt);
    EXPECT_EQ(index_.newestDocumentPath(), std::nullopt);
    EXPECT_TRUE(reporter_.shown.empty());
    EXPECT_EQ(index_.lookupDocumentPath(0), documentPath("1.wri"));
}

// The last two rows have no name at all: a line that starts with a blank, and an empty line.
// Without a refusal the path would be that of the folder itself.
INSTANTIATE_TEST_SUITE_P(Cases, UnsafeFileNames, testing::Values(
    UnsafeCase{"parent_folder", "../../etc/passwd x"},
    UnsafeCase{"absolute", "/etc/passwd x"},
    UnsafeCase{"backslash", "..\\x.wri x"},
    UnsafeCase{"dot_dot", ".. x"},
    UnsafeCase{"dot", ". x"},
    UnsafeCase{"no_file_name", " description only"},
    UnsafeCase{"empty_line", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Two limits apply: a looked-up path may hold 79 characters, a new document's 131. Only the
// composed text matters, so the long folders need not exist.
TEST_F(IndexTest, ComposedPathsThatDoNotFitFailInsteadOfBeingCut)
{
    copyFixture("three.idx");
    const std::string fits(73, 'f');  // 73 + "\" + "1.wri" is 79
    setProfile(indexPath().string(), fits);
    EXPECT_EQ(index_.lookupDocumentPath(0), fits + "\\1.wri");
    EXPECT_TRUE(reporter_.shown.empty());

    // 74 + "\" + "1.wri" is 80, one too many for a look-up but well within the limit for the
    // newest document's path.
    const std::string tooLong(74, 'f');
    setProfile(indexPath().string(), tooLong);
    EXPECT_EQ(index_.lookupDocumentPath(0), std::nullopt);
    EXPECT_EQ(reporter_.shown, openMessage);
    EXPECT_EQ(index_.newestDocumentPath(), tooLong + "\\3.wri");  // a new document's path may hold 131

    const std::string far(126, 'f');  // "\4.wri" would make 132
    setProfile(indexPath().string(), far);
    // Drops the look-up's message, so that the comparison below sees only what the save shows.
    // This failure is both returned and shown.
    reporter_.shown.clear();
    EXPECT_EQ(index_.saveDocument("x", "").failure, indexMessages::unableToUpdate);
    EXPECT_EQ(reporter_.shown, openMessage);
    EXPECT_EQ(indexBytes(), readBytes(fs::path(indexFixtures) / "three.idx"));
}

TEST_F(IndexTest, UnreadableIndexIsNeverEmptiedBySaving)
{
    // Makes the index path a folder with something in it. Saving must report that and leave the
    // folder alone, not take it for a missing index and create one.
    fs::create_directories(indexPath() / "inside");  // exists, but is no index
    EXPECT_EQ(index_.saveDocument("Lease", "").failure, indexMessages::notAFile);
    EXPECT_TRUE(reporter_.shown.empty());
    EXPECT_TRUE(fs::exists(indexPath() / "inside"));
    EXPECT_EQ(index_.listDocumentDescriptions(), std::nullopt);
    EXPECT_EQ(reporter_.shown, std::vector<std::string>{std::string(indexMessages::notAFile)});
    EXPECT_TRUE(fs::is_empty(root_ / "docs"));
}

TEST_F(IndexTest, EmptyIndexSettingNamesNoFile)
{
    setProfile("", (root_ / "docs").string());
    EXPECT_EQ(index_.saveDocument("Lease", "").failure, indexMessages::unableToCreate);
    EXPECT_EQ(index_.listDocumentDescriptions(), std::nullopt);
    EXPECT_EQ(index_.lookupDocumentPath(0), std::nullopt);
    // The three calls above show one message between them; the save only returns its failure.
    EXPECT_EQ(reporter_.shown, openMessage);
    EXPECT_FALSE(removeAt(index_, 0));
}

// The step to fail, the index before it, and the failure text the save must return.
struct AppendFault {
    const char* name;
    friend void PrintTo(const AppendFault& row, std::ostream* os) { *os << row.name; }
    std::optional<std::string> before;
    Step failing;
    std::string_view text;
};

class AppendFaults : public IndexTest, public testing::WithParamInterface<AppendFault> {};

TEST_P(AppendFaults, LeaveTheIndexAsItWas)
{
    if (GetParam().before)
        writeIndex(*GetParam().before);
    files_.failing = GetParam().failing;
    // The dot matters: a document's path continues "docs" with a separator, so it does not match
    // and is written normally. Only work on the index fails.
    files_.onlyUnder = (root_ / "docs.").string();  // the index and its temporaries
    EXPECT_EQ(index_.saveDocument("Lease", "").failure, GetParam().text);
    // A first save that fails must leave no index at all, not an empty or partial one.
    if (GetParam().before)
        EXPECT_EQ(indexBytes(), *GetParam().before);
    else
        EXPECT_FALSE(fs::exists(indexPath()));
    EXPECT_TRUE(reporter_.shown.empty());
    EXPECT_TRUE(fs::is_empty(root_ / "docs"));  // the document of a line not added goes again
}

// Whether an index existed decides between the append and create texts. A write that fails or is
// cut short adds the reason; a failed open or sync gives the fixed text.
INSTANTIATE_TEST_SUITE_P(Cases, AppendFaults, testing::Values(
    AppendFault{"append_open_fails", "1.wri a\r\n", Step::open, indexMessages::unableToAppend},
    AppendFault{"append_write_fails", "1.wri a\r\n", Step::write, "TAVREL: Unable to append file: the disk is full"},
    AppendFault{"append_write_is_cut_short", "1.wri a\r\n", Step::shortWrite,
                "TAVREL: Unable to append file: the disk is full"},
    AppendFault{"append_sync_fails", "1.wri a\r\n", Step::sync, indexMessages::unableToAppend},
    AppendFault{"create_fails", std::nullopt, Step::open, indexMessages::unableToCreate},
    AppendFault{"create_write_fails", std::nullopt, Step::write, "TAVREL: Unable to create file: the disk is full"},
    AppendFault{"create_sync_fails", std::nullopt, Step::sync, indexMessages::unableToCreate}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IndexTest, FirstSaveOnAFileSystemWithoutLinksCreatesTheIndexDirectly)
{
    // Refuses every hard link with EPERM and keeps the rest of the base class. The comma
    // expression sets errno first and then returns false.
    struct NoLinks : FaultyFileSystem {
        bool link(const std::string&, const std::string&) override { return errno = EPERM, false; }
    } files;
    // Needs an index of its own, built on this file system; it shares the fixture's reporter and
    // settings, so the usual checks still apply.
    const DocumentIndex index(reporter_, files);
    EXPECT_EQ(index.saveDocument("Lease", "").failure, "");
    EXPECT_EQ(indexBytes(), "1.wri Lease\r\n");
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
    EXPECT_TRUE(reporter_.shown.empty());
}

TEST_F(IndexTest, RemovingDeletesTheDocumentAfterItsLineAndMindsNoFileAlreadyGone)
{
    writeIndex("1.wri a\r\n2.wri b\r\n");
    std::ofstream(root_ / "docs" / "1.wri") << "text\n";
    ASSERT_EQ(index_.removeDocument({"1.wri", "a"}), "");
    EXPECT_FALSE(fs::exists(root_ / "docs" / "1.wri"));
    // A document that is already missing counts as removed, otherwise its line could never be
    // taken out of the index.
    ASSERT_EQ(index_.removeDocument({"2.wri", "b"}), "");  // its file was never there
    EXPECT_EQ(indexBytes(), "");
}

}  // namespace
}  // namespace tavrel::indextest
