// tavrel-build --batch --library: every row's document saved into the
// profile's library in the rows' order, its index line described as asked,
// beside a desktop user saving at the same time.

#include "BuildToolRun.h"

#include "library/DocumentIndex.h"
#include "library/MessageReporter.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tavrel::test;
namespace fs = std::filesystem;

// The body after "#end control" is merged per row: "@1" takes the name, and the line under "#Paid"
// goes in for a Yes. A row "Ann,Yes" gives " Dear Ann. Thank you." and "D1,No" gives " Dear D1.":
// lines are joined into one paragraph, with a space before each.
const std::string letter = "@1 Name:\n#Paid Paid?\n#end control\nDear @1.\n#Paid\nThank you.\n";

// A profile in the scratch folder, used by the tool and by this process.
// The scratch folder's path is short, under the temporary folder: DOCIDX and
// DOC hold at most 79 characters.
class Library {
public:
    // The keys in moreKeys land in the same section, after DOC, so they must be whole lines with
    // their line end, such as "CHARSET=utf-8\n". Declare the ScratchFolder before the Library: the
    // environment is then put back before the folder object goes.
    explicit Library(const ScratchFolder& scratch, const std::string& moreKeys = "") : root_(scratch.path())
    {
        // This also makes the root. No index file is made here, so a test can put something else
        // in its place before the first save.
        fs::create_directories(root_ / "docs");
        writeBytes(root_ / "NTAVREL.INI", "[NTAVRELDIR]\nIDXFILE=" + (root_ / "catalogue.cat").string() +
                                              "\nDOCIDX=" + (root_ / "documents.idx").string() +
                                              "\nDOC=" + (root_ / "docs").string() + "\n" + moreKeys);
        // getenv points into the environment itself, which the setenv below may change, so the old
        // value is copied into a string first.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        // The variable is set for the whole process, and a forked child inherits it. That is how
        // the desktop process further down works on the same profile as the batch.
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    }
    ~Library()
    {
        // A variable that was set but empty is put back as empty, while one that was not set is
        // removed again; a plain string could not tell the two apart.
        if (saved_)
            setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    // The index lines as "file description", without line ends.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(readBytes(root_ / "documents.idx"));
        // getline cuts at the line feed and leaves the carriage return, which is dropped here, so
        // expected lines can be written without line ends. A last line without a line end is
        // returned as well.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(0, line.size() - (line.ends_with('\r') ? 1 : 0)));
        return lines;
    }
    // Takes a line as lines() returns it and reads the file named before the first space: "1.wri
    // Letter to Ann ()" reads docs/1.wri. Descriptions may hold further spaces without harm.
    std::string document(const std::string& line) const { return readBytes(root_ / "docs" / line.substr(0, line.find(' '))); }

private:
    fs::path root_;
    // Empty when the variable was not set before the constructor ran.
    std::optional<std::string> saved_;
};

struct DescriptionCase {
    // Also becomes part of the scratch folder's name, so it must suit a file name.
    const char* name;
    std::string rows;
    std::vector<std::string> args;  // after --batch rows.csv letter.bld --library
    std::vector<std::string> lines;
    // Decides the expected status too: empty means 0, and a run that reports rows as skipped must
    // end with 2.
    std::string err;
};

TEST(BatchLibrary, SavesEachRowInOrderWithTheDescriptionAsked)
{
    const std::string rows = "@1,#Paid,Note\nAnn,Yes,first\nBob,No,\"two, lines\nhere\"\nCy,No," + std::string(128, 'n') +
                             "\n";
    const std::vector<DescriptionCase> cases = {
        {"template", rows, {"--description", "Letter to @1 (@9)", "--ignore-column", "Note"},
         {"1.wri Letter to Ann ()", "2.wri Letter to Bob ()", "3.wri Letter to Cy ()"}, ""},
        {"column", rows, {"--description", "Note"}, {"1.wri first"},
         "rows.csv:3: error: the description holds a line break, which would split its line in the document index; "
         "the row is skipped\n"
         "rows.csv:5: error: the description has 128 characters; the index keeps at most 127; the row is skipped\n"},
        {"default", rows, {"--ignore-column", "Note"},
         {"1.wri rows.csv row 1", "2.wri rows.csv row 2", "3.wri rows.csv row 3"}, ""},
    };
    for (const DescriptionCase& c : cases) {
        ScratchFolder scratch(std::string("lib-") + c.name);
        const Library library(scratch);
        writeBytes(scratch.path() / "letter.bld", letter);
        writeBytes(scratch.path() / "rows.csv", c.rows);
        std::vector<std::string> args = {"--batch", "rows.csv", "letter.bld", "--library"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = runBuildTool(scratch.path(), args);
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(run.status, c.err.empty() ? 0 : 2) << c.name;
        EXPECT_EQ(library.lines(), c.lines) << c.name;
        // front() on an empty vector is undefined, so a case that expects no lines must not reach
        // the document check.
        if (!c.lines.empty()) {
            EXPECT_EQ(library.document(c.lines.front()), " Dear Ann. Thank you.") << c.name;
        }
    }
}

// In C++20 a u8 literal has char8_t elements and does not convert to std::string, so its bytes are
// taken over as they are. The length goes along because a string_view need not end in a null.
std::string utf8(std::u8string_view text) { return { reinterpret_cast<const char*>(text.data()), text.size() }; }

// A UTF-8 table goes into the library in the library's own set: documents,
// index lines and answers alike; what that set cannot write skips its row.
TEST(BatchLibrary, WritesEveryFileInTheLibrarysSet)
{
    const std::string rows = "@1,#Paid\n" + utf8(u8"O’Brien – Škoda,Yes\nZoë Łukasiewicz,No\n");
    struct Case {
        const char* name;
        std::string keys;
        std::vector<std::string> args;
        std::vector<std::string> lines;
        std::string firstDocument;
        std::string err;
    };
    // The literals are split after \x92 because a hex escape runs on over hex digits, and the "B"
    // of "Brien" would be taken into it. In the last case the two sets disagree, so the run ends
    // before a row is saved and the index has no lines.
    const Case cases[] = {
        {"windows-1252", "", {}, {"1.wri To O\x92" "Brien \x96 \x8Akoda"}, " Dear O\x92" "Brien \x96 \x8Akoda. Thank you.",
         "rows.csv:3: error: the answer for \"@1\" holds \"Ł\", which cannot be written in this document "
         "(Windows-1252) (letter.bld:1); the row is skipped\n"},
        {"utf-8", "CHARSET=utf-8\n", {}, {"1.wri " + utf8(u8"To O’Brien – Škoda"), "2.wri " + utf8(u8"To Zoë Łukasiewicz")},
         utf8(u8" Dear O’Brien – Škoda. Thank you."), ""},
        {"utf-8 asked of a windows-1252 library", "", {"--charset", "utf-8"}, {}, "",
         "tavrel-build: error: --charset utf-8 differs from the library's CHARSET windows-1252; its files are written "
         "in one set\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch("lib-charset");
        const Library library(scratch, c.keys);
        writeBytes(scratch.path() / "letter.bld", letter);
        writeBytes(scratch.path() / "rows.csv", rows);
        std::vector<std::string> args = {"--batch", "rows.csv", "letter.bld", "--library", "--description", "To @1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = runBuildTool(scratch.path(), args);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(library.lines(), c.lines);
        if (!c.lines.empty()) {
            EXPECT_EQ(library.document(c.lines.front()), c.firstDocument);
            const std::string answers = readBytes(scratch.path() / "docs" / "1.ans");
            // Cuts the name out of the expected document: " Dear " is 6 characters and ". Thank
            // you." is 12, together 18. " Dear Ann. Thank you." has 21 bytes, so 3 remain from
            // position 6: "Ann". The first row must therefore be a Yes row. The bytes are in the
            // library's set, so the answers file must be in it too.
            EXPECT_NE(answers.find("@1=" + c.firstDocument.substr(6, c.firstDocument.size() - 18) + "\r\n"),
                      std::string::npos) << answers;
        }
    }
}

// Each saved document keeps the answers its row gave, and they rebuild it.
TEST(BatchLibrary, EveryDocumentsAnswersRebuildIt)
{
    ScratchFolder scratch("lib-answers");
    const Library library(scratch);
    writeBytes(scratch.path() / "letter.bld", letter);
    writeBytes(scratch.path() / "rows.csv", "@1,#Paid\nAnn,Yes\nBob,No\n");
    ASSERT_EQ(runBuildTool(scratch.path(), {"--batch", "rows.csv", "letter.bld", "--library"}).status, 0);
    // Without this check an empty library would pass, since the loop below would have nothing to
    // compare.
    ASSERT_EQ(library.lines().size(), 2u);
    for (const std::string& line : library.lines()) {
        // "2.wri rows.csv row 2" gives "2": the first dot is the one in the file name, whatever
        // the description holds. The same number names the document and its answers file.
        const std::string number = line.substr(0, line.find('.'));
        const ProgramRun again = runBuildTool(scratch.path(), {"letter.bld", "docs/" + number + ".ans"});
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.out, library.document(line)) << line;
    }
    // The whole file is compared byte for byte, CR LF line ends and fingerprint included, so a
    // change to what the header holds must be made here as well. The script has no title line, and
    // the title expected is its file name without the extension.
    EXPECT_EQ(readBytes(scratch.path() / "docs" / "2.ans"),
              "; Script: \\letter.bld\r\n; Title: letter\r\n; Fingerprint: 9f8252f409ed348e\r\n"
              "; Charset: windows-1252\r\n"
              "; @1 text=Name:\r\n@1=Bob\r\n; #Paid yes-no=Paid?\r\n#Paid=No\r\n");
}

// The answers files name the script as the catalogue would, below the
// product's folder, whatever folder the run was started in, and give the
// script's own title, not the index line's description.
TEST(BatchLibrary, AnswersFilesNameTheScriptAsTheProgramDoes)
{
    ScratchFolder scratch("lib-script-path");
    const Library library(scratch);
    fs::create_directories(scratch.path() / "lists");
    fs::create_directories(scratch.path() / "work");
    // The line put before the first question is the script's title. It differs from both the file
    // name and the description given below, so the check shows which of the three was used.
    writeBytes(scratch.path() / "lists" / "thanks.bld", "Letter of thanks\n" + letter);
    writeBytes(scratch.path() / "work" / "rows.csv", "@1,#Paid\nAnn,Yes\n");
    const ProgramRun run = runBuildTool(scratch.path() / "work", {"--batch", "rows.csv", "../lists/thanks.bld",
                                                                  "--library", "--description", "Thanks to @1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(readBytes(scratch.path() / "docs" / "1.ans")
                    .starts_with("; Script: \\lists\\thanks.bld\r\n; Title: Letter of thanks\r\n"))
        << readBytes(scratch.path() / "docs" / "1.ans");

    // Outside the product's folder the script is named by its absolute path.
    const fs::path outside = fs::temp_directory_path() / ("tavrel-outside-" + std::to_string(getpid()) + ".bld");
    // The process number in the name keeps two test processes running at once from sharing this
    // file, which lies outside the scratch folder.
    writeBytes(outside, letter);
    // This run saves into the same library, so its one document takes the next number and its
    // answers are in 2.ans.
    const ProgramRun far = runBuildTool(scratch.path() / "work", {"--batch", "rows.csv", outside.string(), "--library"});
    ASSERT_EQ(far.status, 0) << far.err;
    EXPECT_TRUE(readBytes(scratch.path() / "docs" / "2.ans").starts_with("; Script: " + outside.string() + "\r\n"));
    fs::remove(outside);
}

TEST(BatchLibrary, AnIndexThatCannotTakeDocumentsStopsTheRunAtOnce)
{
    ScratchFolder scratch("lib-unfit");
    const Library library(scratch);
    fs::create_directories(scratch.path() / "documents.idx");  // a folder where the index should be
    writeBytes(scratch.path() / "letter.bld", letter);
    writeBytes(scratch.path() / "rows.csv", "@1,#Paid\nAnn,Yes\nBob,No\n");
    // No --strict is given, yet the run must end at the first row: an index that cannot be used
    // would fail the second row just the same, unlike a bad answer, which costs its own row.
    const ProgramRun run = runBuildTool(scratch.path(), {"--batch", "rows.csv", "letter.bld", "--library"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "rows.csv:2: error: the document cannot be saved: TAVREL: The document index is not a plain "
                       "file and is not used; the run stops\n"
                       "tavrel-build: the run stopped at row 1 of 2 (rows.csv:2); 0 documents were written, those of "
                       "the rows before it\n");
    // Neither a document, an answers file nor a temporary may stay behind for a row that got no
    // index line.
    EXPECT_TRUE(fs::is_empty(scratch.path() / "docs"));
}

// The index wants a reporter. The child drops the messages and tells its failures through its exit
// status instead.
class Silent : public tavrel::MessageReporter {
public:
    void show(std::string_view) override {}
};

// A desktop user saves documents while the batch runs: every document gets a
// number of its own and a line, and the batch's lines keep the rows' order.
TEST(BatchLibrary, ADesktopSaveMeanwhileLosesNothingAndKeepsTheOrder)
{
    ScratchFolder scratch("lib-concurrent");
    const Library library(scratch);
    constexpr int rows = 300;
    // The child returns its count of failures as exit status, which carries 8 bits; 40 fits, while
    // 256 failures would come back as 0.
    constexpr int desktopSaves = 40;
    std::string table = "@1,#Paid\n";
    for (int i = 1; i <= rows; ++i)
        table += "D" + std::to_string(i) + ",No\n";
    writeBytes(scratch.path() / "letter.bld", letter);
    writeBytes(scratch.path() / "rows.csv", table);

    // Forked before the batch starts so that the two can overlap. How their saves interleave is
    // left to the system, and the checks below hold for whatever mix comes out.
    const pid_t desktop = fork();
    if (desktop == 0) {
        Silent silent;
        const tavrel::DocumentIndex index(silent);
        int failed = 0;
        for (int k = 1; k <= desktopSaves; ++k)
            failed += !index.saveDocument("desktop " + std::to_string(k), "desktop document " + std::to_string(k)).saved();
        // _exit leaves out destructors and exit handlers, so the child neither undoes the folder
        // and environment objects it has copies of nor goes on into the rest of the test program.
        _exit(failed);
    }
    const ProgramRun run = runBuildTool(scratch.path(), {"--batch", "rows.csv", "letter.bld", "--library", "--jobs", "4",
                                                      "--description", "batch @1"});
    int status = 0;
    // The child must have ended before the index is read, or lines still to come would be missing
    // from the count.
    waitpid(desktop, &status, 0);
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "desktop saves that failed";

    const std::vector<std::string> lines = library.lines();
    // 300 rows and 40 desktop saves must give 340 lines; a save that overwrote the other writer's
    // line would leave fewer.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(rows + desktopSaves));
    std::map<std::string, int> files;
    // Two counters, one for each writer: the lines may be mixed, but within "batch" and within
    // "desktop" the numbers must run on without a gap.
    int nextRow = 1;
    int nextDesktop = 1;
    for (const std::string& line : lines) {
        ++files[line.substr(0, line.find(' '))];
        const std::string description = line.substr(line.find(' ') + 1);
        if (description.starts_with("batch ")) {
            EXPECT_EQ(description, "batch D" + std::to_string(nextRow)) << "rows out of order";
            EXPECT_EQ(library.document(line), " Dear D" + std::to_string(nextRow) + ".");
            ++nextRow;
        } else {
            EXPECT_EQ(description, "desktop " + std::to_string(nextDesktop));
            EXPECT_EQ(library.document(line), "desktop document " + std::to_string(nextDesktop));
            ++nextDesktop;
        }
    }
    // The map holds one entry for each different file name, so a number given out twice makes it
    // smaller than the list of lines.
    EXPECT_EQ(files.size(), lines.size()) << "two lines name the same file";
}

}  // namespace
