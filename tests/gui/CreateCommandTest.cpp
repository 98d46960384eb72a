// A whole Create as a person does it, through the real dialogs: a category,
// a document list, every kind of question, the save; then the document found
// again with View/Edit, opened in the real word processor, and removed with
// Delete.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CreateTestSupport.h"
#include "platform/ui/MessageBox.h"

// Runs the whole program against a script: each test queues steps on a ScriptedUser, calls
// runProgram, then checks the files written, the programs started and the messages shown. The
// order of the onDialog and onMessage calls is the order in which the program must show those
// windows, so a helper such as answerTheLoan adds its steps exactly where it is called. The
// lambdas run later, inside runProgram, so whatever they hold by reference must live until it
// returns. Checks inside a lambda see the state while that dialog is open, the ones after
// runProgram only the end state. One test also starts a second, real process through outputOf,
// which hands it this environment.
extern char** environ;

namespace tavrel::createtest {
namespace {

using ui::Answer;
using ui::MessageButtons;
using ui::MessageIcon;
using ui::MessageRecord;

const std::string caption = "Loan agreement";
const std::string invalidAmount = "TAVREL: Invalid amount entered.";
// Compared whole, once when the category is first opened and again when the list returns after the
// save, so the open branches must survive a finished document. Indentation is part of each row:
// two spaces for the inner category, eight for a document.
const std::vector<std::string> loansOpen = {
    "-<Agreements>",      "  -<Loans>",     "        Loan agreement", "        -----------", "        Receipt",
    "        Unfinished note", "        Lost paper", "-<Letters>",
};
// Compared byte for byte, so the leading space of each paragraph, the two spaces before "one
// thousand" and the missing line end after the last paragraph all count. A changed answer in
// answerTheLoan needs its change here too.
const std::string loanDocument =
    " LOAN AGREEMENT\r\n"
    " Ann Lender (the lender) lends Ben Borrower (the borrower) the sum of  one thousand five hundred & no/100"
    " dollars ($1500.00) on June 7, 2016. The loan bears interest at six percent a year.\r\n"
    " The borrower may pay the loan back early. The borrower may pay in cash, by bank transfer, as the lender asks.";

void cancel(Turn& t) { t.click(res::IDCANCEL); }

// Every question of loan.bld answered, with the help pop-up of the first, a
// refused amount and a typed-in choice on the way. `asked` is the interview
// the questions are asked from.
void answerTheLoan(ScriptedUser& user, const Interview** asked = nullptr)
{
    // The lambda copies the pointer `asked`, not the interview: the caller's variable is filled
    // when this first question is shown. Null, the default, skips that.
    user.onDialog(res::IDD_TEXT_QUESTION, caption, [asked](Turn& t) {
            if (asked)
                *asked = &askedInterview(t);
            EXPECT_EQ(t.dialog()->itemText(res::IDC_STATIC, 131), "Name of the lender:");
            // Help opens a pop-up over the question, and closing it leads back to the same
            // question. That is why the lender's name is typed in a second step for this dialog.
            t.click(res::IDC_HELP);
        })
        .onDialog(res::IDD_HELP_POPUP, [](Turn& t) {
            EXPECT_EQ(t.dialog()->itemText(res::IDC_STATIC, 255),
                      "Type the name as it should appear in the agreement.\n");
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) {
            t.typeInto(res::IDC_ANSWER, "Ann Lender");  // the focus stayed on Help
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) { typeAndEnter(t, "Ben Borrower"); })
        .onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) { typeAndEnter(t, "1500.005"); })
        .onMessage(invalidAmount, Answer::Ok)
        .onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) {
            // The refused text is still in the field, so one Backspace turns 1500.005, with a
            // decimal too many, into 1500.00, the sum the document then shows.
            t.press(Key::Backspace);
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_YES_NO, caption, [](Turn& t) { t.click(res::IDOK); })  // Yes starts chosen
        .onDialog(res::IDD_CHOICE2, caption, [](Turn& t) {
            // Option ids run on from IDC_OPTION1, so this is the second option. It is the one that
            // asks for a typed value, which is why the IDD_KEY_IN_VALUE step must follow.
            t.click(res::IDC_OPTION1 + 1);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_KEY_IN_VALUE, [](Turn& t) { typeAndEnter(t, "six percent a year"); })
        .onDialog(res::IDD_YES_CHECK, caption, [](Turn& t) { t.click(res::IDOK); })  // Yes starts set
        .onDialog(res::IDD_CHECKS2 + 1, caption, [](Turn& t) {
            EXPECT_TRUE(t.dialog()->isChecked(res::IDC_BOX1));  // the first box starts set
            // Ids count up from the first here too: IDD_CHECKS2 + 1 is the dialog with three boxes
            // and IDC_BOX1 + 2 its third box. Boxes 1 and 3 are therefore set at OK.
            t.click(res::IDC_BOX1 + 2);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_DATE_QUESTION, caption, [](Turn& t) { t.click(res::IDOK); });  // today, as fixed
}

// What the program prints when started with these arguments, and its exit code.
std::string outputOf(std::vector<std::string> args, int& exitCode)
{
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child writes to the pipe as its standard output and has no use for the end that is read
    // here.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // These pointers lead into the strings of `args`, taken by value so that they can be handed
    // over as writable char*. `args` must not be changed between here and the spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // The list of arguments must end with a null pointer; the spawned program's argument count
    // comes from it.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn takes argv[0] as a path and does not search PATH, so the first argument must say
    // where the program is.
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Must come before the reading: while this process holds a write end open, read never reports
    // the end and the loop below would hang.
    close(out[1]);
    std::string text;
    char buffer[4096];
    // Read to the end before waiting for the child. The other way round, a child with more output
    // than the pipe holds would block in its write while this process blocked in waitpid.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code; -1 keeps it apart from every real one, which
    // lies between 0 and 255.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return text;
}

class CreateCommand : public CreateTest {};

TEST_F(CreateCommand, AWholeDocumentFromTheCatalogueToTheWordProcessorAndBackOut)
{
    const std::string documentPath = document("1.wri").string();
    const Interview* asked = nullptr;  // the command's, alive while it runs
    ScriptedUser user;
    startCreate(user);
    user.onDialog(res::IDD_CATEGORY_SELECTION, [this](Turn& t) {
        EXPECT_FALSE(createEnabled());
        openLoans(t);
        EXPECT_EQ(listItems(*t.dialog(), tree), loansOpen);
        t.doubleClickItem(tree, loanAgreement);
    });
    answerTheLoan(user, &asked);
    user.onDialog(res::IDD_SAVE_DOCUMENT, [this](Turn& t) {
            EXPECT_FALSE(createEnabled());
            typeAndEnter(t, "Loan to Ben");
        })
        .onDialog(res::IDD_CATEGORY_SELECTION, [&](Turn& t) {
            // The document is written and opened while the command goes on.
            EXPECT_EQ(readBytes(index()), "1.wri Loan to Ben\r\n");
            EXPECT_EQ(readBytes(documentPath), loanDocument);
            EXPECT_EQ(user.programStarts(), std::vector<std::string>{ "write " + documentPath });
            // A failing ASSERT leaves only this lambda, not the test, but that is enough to keep
            // the next line from using a null pointer.
            ASSERT_NE(asked, nullptr);
            // The answers are already cleared when the list returns, so the next document would
            // start from an empty table.
            EXPECT_EQ(asked->answers.answerCount(), 0);
            EXPECT_EQ(listItems(*t.dialog(), tree), loansOpen);
            EXPECT_FALSE(createEnabled());
            t.click(res::IDCANCEL);
        })
        .onDialog(res::IDD_MAIN_MENU, [](Turn& t) {
            EXPECT_TRUE(t.dialog()->isItemEnabled(res::IDC_CREATE));
            EXPECT_EQ(t.dialog()->focusedItem(), res::IDC_CREATE);
            t.click(res::IDC_VIEW_EDIT);
        })
        .onDialog(res::IDD_DISPLAY_DOCUMENT, [](Turn& t) {
            EXPECT_EQ(listItems(*t.dialog(), res::IDC_DOCUMENT_LIST), std::vector<std::string>{ "Loan to Ben" });
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_MAIN_MENU, [](Turn& t) { t.click(res::IDC_DELETE); })
        .onDialog(res::IDD_REMOVE_DOCUMENT, [](Turn& t) { t.click(res::IDOK); })
        .onMessage("TAVREL: Are you sure ?", Answer::Yes)
        .onDialog(res::IDD_REMOVE_DOCUMENT, [&](Turn& t) {
            // Checked while the dialog is shown again after the deletion: the index has lost its
            // only line, the file is gone and the list is empty.
            EXPECT_EQ(readBytes(index()), "");
            EXPECT_FALSE(fs::exists(documentPath));
            EXPECT_EQ(t.dialog()->listCount(res::IDC_DOCUMENT_LIST), 0);
            t.click(res::IDCANCEL);
        });
    // Names the menu button used last, as runClick does with its own button.
    quit(user, res::IDC_DELETE);
    EXPECT_EQ(runProgram(), 0);

    // One start comes from the save and one from View/Edit; Delete adds none.
    EXPECT_EQ(user.programStarts(),
              (std::vector<std::string>{ "write " + documentPath, "write " + documentPath }));
    // The whole record is compared, with the dialog each message stood over, so an extra message
    // fails the test as well. The last one belongs to the steps that quit adds.
    EXPECT_EQ(user.messages(),
              (std::vector<MessageRecord>{
                  { res::IDD_TEXT_QUESTION, invalidAmount, test::productCaption, MessageIcon::Stop, MessageButtons::Ok,
                    Answer::Ok },
                  { res::IDD_REMOVE_DOCUMENT, "TAVREL: Are you sure ?", test::productCaption, MessageIcon::Question,
                    MessageButtons::YesNo, Answer::Yes },
                  { res::IDD_MAIN_MENU, "Really quit Tavrel ?", test::quitCaption, MessageIcon::Question,
                    MessageButtons::YesNo, Answer::Yes } }));
}

// The word processor Tavrel starts, on a document the program has just made.
TEST_F(CreateCommand, TheWordProcessorShowsTheGeneratedDocument)
{
    ScriptedUser user;
    startCreate(user);
    user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
        openLoans(t);
        t.doubleClickItem(tree, loanAgreement);
    });
    answerTheLoan(user);
    user.onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) { typeAndEnter(t, "Loan to Ben"); })
        .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) { t.press(Key::Escape); });
    quit(user);
    EXPECT_EQ(runProgram(), 0);
    ASSERT_EQ(user.programStarts().size(), 1u);
    const std::string commandLine = user.programStarts()[0];
    // Makes sure of the six characters that substr(6) cuts off below, which leaves the document's
    // path.
    ASSERT_EQ(commandLine.rfind("write ", 0), 0u);

    int exitCode = -1;
    const std::string shown = outputOf({ TAVREL_WRITE_EXE, "--dump-text", commandLine.substr(6) }, exitCode);
    EXPECT_EQ(exitCode, 0);
    std::string expected = loanDocument;
    // Drops the CR of each CR LF, since the dumped text has plain line feeds: "a\r\nb" becomes
    // "a\nb". Each pass removes one pair, so the search comes to an end.
    for (std::size_t at; (at = expected.find("\r\n")) != std::string::npos;)
        expected.erase(at, 1);
    EXPECT_EQ(shown, expected);
}

// The product's own catalogue and lease, as they are installed.
TEST_F(CreateCommand, TheDemonstrationLeaseGoesFromTheCatalogueToItsDocument)
{
    // The old folder has to go first: a recursive copy without an overwrite option fails on a file
    // that already exists.
    fs::remove_all(root_ / "data");
    fs::copy(TAVREL_SOURCE_DIR "/data", root_ / "data", fs::copy_options::recursive);
    // The inner lambda keeps its own copy of the text, because it runs long after the string
    // passed to `type` is gone.
    const auto type = [](const std::string& text) { return [text](Turn& t) { typeAndEnter(t, text); }; };
    const auto ok = [](Turn& t) { t.click(res::IDOK); };
    ScriptedUser user;
    startCreate(user);
    user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
            // Each double-click opens a category whose entries appear right below it, so every row
            // number here holds only after the clicks before it.
            t.doubleClickItem(tree, 0);  // Housing and Property
            t.doubleClickItem(tree, 1);  // Renting a Home
            t.doubleClickItem(tree, 2);  // Leases
            EXPECT_EQ(t.dialog()->listItemText(tree, 3, 131), "        Residential Lease");
            t.doubleClickItem(tree, 3);
        })
        .onDialog(res::IDD_TEXT_QUESTION, "Residential Lease", type("Dana Whitfield"))
        .onDialog(res::IDD_TEXT_QUESTION, type("Sam Ortega"))
        .onDialog(res::IDD_TEXT_QUESTION, type("12 Oak Street, Springfield"))
        .onDialog(res::IDD_DATE_QUESTION, ok)
        .onDialog(res::IDD_CHOICE2, [](Turn& t) {
            t.click(res::IDC_OPTION1 + 1);  // for one year
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_TEXT_QUESTION, type("1250.00"))
        .onDialog(res::IDD_TEXT_QUESTION, type("1st"))
        .onDialog(res::IDD_TEXT_QUESTION, type("1250.00"))
        .onDialog(res::IDD_YES_NO, ok)  // a late fee
        .onDialog(res::IDD_TEXT_QUESTION, type("50.00"))
        .onDialog(res::IDD_TEXT_QUESTION, type("5"))
        .onDialog(res::IDD_YES_NO, [](Turn& t) {  // no pets
            // Yes starts chosen, so OK alone would allow pets and bring in the consent that must
            // be absent below.
            t.click(res::IDC_NO);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_CHECKS2 + 2, ok)  // heat only
        .onDialog(res::IDD_YES_CHECK, ok)    // a witness
        .onDialog(res::IDD_SAVE_DOCUMENT, type("Lease of 12 Oak Street"))
        .onDialog(res::IDD_CATEGORY_SELECTION, cancel);
    quit(user);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(readBytes(index()), "1.wri Lease of 12 Oak Street\r\n");
    EXPECT_EQ(user.programStarts(), std::vector<std::string>{ "write " + document("1.wri").string() });
    const std::string lease = readBytes(document("1.wri"));
    for (const char* part : { " RESIDENTIAL LEASE\r\n",
                              " This lease is made between Dana Whitfield (the landlord) and Sam Ortega (the tenant)",
                              "The lease begins on June 7, 2016 and runs for one year from that date.",
                              " one thousand two hundred fifty & no/100 dollars ($1250.00) each month",
                              "within 5 days after it is due", "The landlord will pay for heat.",
                              "\r\n Witness" }) {
        EXPECT_NE(lease.find(part), std::string::npos) << part << "\n" << lease;
    }
    // Text that belongs to a box left unset and to the question answered No must not reach the
    // lease.
    for (const char* absent : { "water and sewer service", "consents to the tenant keeping" }) {
        EXPECT_EQ(lease.find(absent), std::string::npos) << absent;
    }
}

class DocumentCommands : public CreateTest {
protected:
    // Start-up, then one click of the main menu, whatever follows it in
    // `user`, and Quit.
    void runClick(ScriptedUser& user, int button, const std::function<void(ScriptedUser&)>& then)
    {
        user.onDialog(res::IDD_DISCLAIMER, [](Turn& t) { t.press(Key::Enter); })
            .onDialog(res::IDD_MAIN_MENU, [button](Turn& t) { t.click(button); });
        // `then` is called now, while the script is being built, not when the button is clicked.
        // It only queues its steps between the click and Quit.
        then(user);
        quit(user, button);
        EXPECT_EQ(runProgram(), 0);
    }
};

TEST_F(DocumentCommands, ViewEditStartsTheWordProcessorOnlyOnADocumentDisplayed)
{
    struct Row {
        const char* name;
        std::string index;
        std::function<void(ScriptedUser&)> then;
        std::vector<std::string> starts;  // file names in DOC
    };
    // Turns one action on the document list into a function that queues it. The action is copied,
    // since the function is called only when its row runs.
    const auto display = [](ScriptedUser::Action a) {
        return [a](ScriptedUser& u) { u.onDialog(res::IDD_DISPLAY_DOCUMENT, a); };
    };
    const Row rows[] = {
        { "the second of two, double-clicked", "1.wri Loan\r\n2.wri Receipt\r\n",
          display([](Turn& t) { t.doubleClickItem(res::IDC_DOCUMENT_LIST, 1); }), { "2.wri" } },
        { "the first, as it opens", "1.wri Loan\r\n", display([](Turn& t) { t.press(Key::Enter); }),
          { "1.wri" } },
        { "cancelled", "1.wri Loan\r\n", display([](Turn& t) { t.press(Key::Escape); }), {} },
        { "a name without a point", "7 Note\r\n", display([](Turn& t) { t.press(Key::Enter); }), {} },
        { "no documents",
          "",
          [](ScriptedUser& u) { u.onMessage("TAVREL: No documents available", Answer::Ok); },
          {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Truncating replaces the index of the row before. The temporary stream closes at the end
        // of this statement, so the bytes are in the file before the program starts.
        std::ofstream(index(), std::ios::binary | std::ios::trunc) << row.index;
        // A new user for each row, so that the starts recorded are those of this row alone.
        ScriptedUser user;
        runClick(user, res::IDC_VIEW_EDIT, row.then);
        std::vector<std::string> expected;
        for (const std::string& name : row.starts)
            expected.push_back("write " + document(name).string());
        EXPECT_EQ(user.programStarts(), expected);
    }
}

TEST_F(DocumentCommands, DeleteCancelledChangesNothing)
{
    const std::string twoDocuments = "1.wri Loan\r\n2.wri Receipt\r\n";
    std::ofstream(index(), std::ios::binary) << twoDocuments;
    std::ofstream(document("1.wri"), std::ios::binary) << "one";
    std::ofstream(document("2.wri"), std::ios::binary) << "two";
    ScriptedUser user;
    runClick(user, res::IDC_DELETE, [](ScriptedUser& u) {
        u.onDialog(res::IDD_REMOVE_DOCUMENT, [](Turn& t) {
             // The second document is chosen, so both the index line and the file at stake are not
             // simply the first. Answering No leads back to the dialog, which needs a step of its
             // own to be cancelled.
             t.selectItem(res::IDC_DOCUMENT_LIST, 1);
             t.click(res::IDOK);
         })
            .onMessage("TAVREL: Are you sure ?", Answer::No)
            .onDialog(res::IDD_REMOVE_DOCUMENT, [](Turn& t) { t.click(res::IDCANCEL); });
    });
    EXPECT_EQ(readBytes(index()), twoDocuments);
    EXPECT_EQ(readBytes(document("1.wri")), "one");
    EXPECT_EQ(readBytes(document("2.wri")), "two");
    EXPECT_TRUE(user.programStarts().empty());
}

}  // namespace
}  // namespace tavrel::createtest
