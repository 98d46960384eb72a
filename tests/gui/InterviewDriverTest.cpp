// The ways a Create command and its interviews end, and what each leaves
// behind: the index, the documents, the answer table, the Create button.
#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "CreateTestSupport.h"
#include "FreshInterview.h"
#include "app/InterviewDriver.h"
#include "app/MainMenuDialog.h"
#include "platform/ui/MessageBox.h"

namespace tavrel::createtest {
namespace {

using Slots = std::vector<std::string>;
using test::slotsOf;
using ui::Answer;
using ui::MessageButtons;
using ui::MessageIcon;
using ui::MessageRecord;

// A scripted user goes through whole runs of the program: a test queues the dialogs and messages
// in the order they must appear, calls runProgram(), and then checks what was recorded and what is
// on the disk. An interview that is saved, cancelled or stopped brings the category dialog back,
// while a script that cannot be opened or a table that cannot be had ends the command and leads
// straight to the main menu. Tests that look into the answer table start with startWatchedCreate()
// instead of startCreate(). A run without trouble leaves quitConfirmed as its only message.
const MessageRecord quitConfirmed{ res::IDD_MAIN_MENU, "Really quit Tavrel ?", " Orvane Tavrel",
                                   MessageIcon::Question, MessageButtons::YesNo, Answer::Yes };

// Opens the loans and double-clicks a document.
ScriptedUser::Action chooseDocument(int item)
{
    // The item is captured by value because the action runs during runProgram(), long after this
    // function has returned.
    return [item](Turn& t) {
        openLoans(t);
        t.doubleClickItem(tree, item);
    };
}

void cancel(Turn& t) { t.click(res::IDCANCEL); }

// The program's templates but one, from install() to the end of its life.
class ResourcesWithout {
public:
    // Only collects the pointers; nothing changes until install(), so a test can start with all
    // the templates. An id that no template has would leave the set complete.
    explicit ResourcesWithout(int templateId)
    {
        for (const ui::DialogTemplate* t : res::programResources().templates)
            if (t->id != templateId)
                templates_.push_back(t);
    }
    // Puts the full set back even if install() was not called, so the next test finds all its
    // dialogs. The tests declare this object before the user, so it is destroyed after the user.
    ~ResourcesWithout() { ui::useResources(res::programResources()); }
    void install() const { ui::useResources({ templates_, res::programResources().icons }); }

private:
    std::vector<const ui::DialogTemplate*> templates_;
};

class InterviewDriverTest : public CreateTest {
protected:
    void expectNothingSaved() const
    {
        // The tests start without an index and the first save creates it, so a missing file proves
        // that no line was recorded. The documents folder must exist, as is_empty() throws for a
        // missing path.
        EXPECT_FALSE(fs::exists(index()));
        EXPECT_TRUE(fs::is_empty(documents()));
    }
};

TEST_F(InterviewDriverTest, CancelInTheCategoryDialogAtOnceEndsTheCommand)
{
    ScriptedUser user;
    startCreate(user);
    user.onDialog(res::IDD_CATEGORY_SELECTION, [this](Turn& t) {
        // Create stays disabled while its category dialog is open, so a second Create cannot be
        // started inside the first.
        EXPECT_FALSE(createEnabled());
        t.press(Key::Escape);
    });
    quit(user);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(user.messages(), std::vector<MessageRecord>{ quitConfirmed });
    EXPECT_TRUE(user.programStarts().empty());
    expectNothingSaved();
}

// Create is disabled while it runs; once it is over the focus is on it again,
// so Enter starts the next Create, and Escape is no Enter on another button.
TEST_F(InterviewDriverTest, AfterACreateEnterCreatesAgain)
{
    ScriptedUser user;
    startCreate(user);
    user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) { t.press(Key::Escape); })
        .onDialog(res::IDD_MAIN_MENU, [](Turn& t) { t.press(Key::Enter); })
        .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) { t.press(Key::Escape); });
    quit(user);
    EXPECT_EQ(runProgram(), 0);
    // Had the Enter landed on a button that asks for help, the request would be recorded here.
    EXPECT_TRUE(user.helpRequests().empty());
}

TEST_F(InterviewDriverTest, CancelInTheFirstQuestionBringsTheCategoryDialogBackWithNoMessage)
{
    ScriptedUser user;
    startWatchedCreate(user);
    user.onDialog(res::IDD_CATEGORY_SELECTION, chooseDocument(loanAgreement))
        .onDialog(res::IDD_TEXT_QUESTION, [this](Turn& t) {
            // A slot reads name|question|answer. #Always is in the table before anything is
            // answered, with the other two parts empty.
            EXPECT_EQ(slotsOf(table()), Slots{ "#Always||" });
            t.click(res::IDCANCEL);
        })
        .onDialog(res::IDD_CATEGORY_SELECTION, [this](Turn& t) {
            // The table is already cleared when the category dialog comes back, not just when the
            // next interview starts.
            EXPECT_EQ(table().answerCount(), 0);
            EXPECT_FALSE(createEnabled());
            t.click(res::IDCANCEL);
        });
    quit(user);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(user.messages(), std::vector<MessageRecord>{ quitConfirmed });
    expectNothingSaved();
}

TEST_F(InterviewDriverTest, AScriptThatBeginsWithItsEndOpensTheSaveDialogOverAnEmptyTable)
{
    ScriptedUser user;
    startWatchedCreate(user);
    user.onDialog(res::IDD_CATEGORY_SELECTION, chooseDocument(receipt))
        .onDialog(res::IDD_SAVE_DOCUMENT, [this](Turn& t) {
            // With no question before the end, not even #Always is entered.
            EXPECT_EQ(table().answerCount(), 0);
            t.typeText("Receipt for Ben");
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_CATEGORY_SELECTION, cancel);
    quit(user);
    EXPECT_EQ(runProgram(), 0);
    // There was no index before, so numbering starts at 1.
    EXPECT_EQ(contents(index()), "1.wri Receipt for Ben\r\n");
    EXPECT_EQ(contents(document("1.wri")), " Received with thanks.");
    EXPECT_EQ(user.programStarts(), std::vector<std::string>{ "write " + document("1.wri").string() });
}

// A template that repeats its answers would make a document of gigabytes:
// the merge stops at its limit, says so, and nothing is saved.
TEST_F(InterviewDriverTest, ADocumentPastItsSizeLimitIsToldAndNotSaved)
{
    // A title, one question and the end of the questions; all that is added below is the body,
    // which the merge fills in.
    std::string script = "Receipt\n@1 Name:\n#end control\n";
    const std::string references = [] {
        std::string line;
        for (int i = 0; i < 65; ++i)
            line += "@1";
        return line + "\n";
    }();
    // Exactly 8000 x 65 x 131 = 68,120,000 characters, against 67,108,864 in 64 MiB. The script
    // itself stays small, with 8000 lines of 131 bytes, about 1 MB.
    for (int i = 0; i < 8000; ++i)  // 8000 lines of 65 answers of 131 characters pass 64 MiB
        script += references;
    // Replaces the script behind the receipt entry, so choosing the receipt in the dialog runs
    // this one.
    std::ofstream(root_ / "data" / "lists" / "receipt.bld", std::ios::binary) << script;

    ScriptedUser user;
    startCreate(user);
    // The message follows the question with no save dialog between them: the merge is done first,
    // so the user is not asked to name a document that cannot be made.
    user.onDialog(res::IDD_CATEGORY_SELECTION, chooseDocument(receipt))
        .onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) {
            t.typeText(std::string(131, 'n'));
            t.click(res::IDOK);
        })
        .onMessage("TAVREL: The document would be larger than 64 MiB; it is not created", ui::Answer::Ok)
        .onDialog(res::IDD_CATEGORY_SELECTION, cancel);
    quit(user);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(user.programStarts().empty());
    expectNothingSaved();
}

TEST_F(InterviewDriverTest, CancelInTheSaveDialogRecordsNothing)
{
    ScriptedUser user;
    startCreate(user);
    user.onDialog(res::IDD_CATEGORY_SELECTION, chooseDocument(receipt))
        .onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) {
            // Text is typed before Cancel, to show that a name already entered is not recorded
            // either.
            t.typeText("Not this one");
            t.click(res::IDCANCEL);
        })
        .onDialog(res::IDD_CATEGORY_SELECTION, cancel);
    quit(user);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(user.messages(), std::vector<MessageRecord>{ quitConfirmed });
    EXPECT_TRUE(user.programStarts().empty());
    expectNothingSaved();
}

TEST_F(InterviewDriverTest, AScriptWithoutItsEndStopsAfterItsLastQuestionWithoutTheSaveDialog)
{
    ScriptedUser user;
    startWatchedCreate(user);
    user.onDialog(res::IDD_CATEGORY_SELECTION, chooseDocument(unfinishedNote))
        .onDialog(res::IDD_TEXT_QUESTION, "Unfinished note", [](Turn& t) {
            t.typeText("Ann");
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_CATEGORY_SELECTION, [this](Turn& t) {
            // The one answer given is dropped, although the user cancelled nothing.
            EXPECT_EQ(table().answerCount(), 0);
            t.click(res::IDCANCEL);
        });
    quit(user);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(user.messages(), std::vector<MessageRecord>{ quitConfirmed });
    expectNothingSaved();
}

TEST_F(InterviewDriverTest, TheSameDocumentTwiceIsTwoInterviewsEachFromAnEmptyTable)
{
    ScriptedUser user;
    startWatchedCreate(user);
    user.onDialog(res::IDD_CATEGORY_SELECTION, chooseDocument(loanAgreement))
        .onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) {
            t.typeText("Ann Lender");
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_TEXT_QUESTION, [this](Turn& t) {
            // The table is read at the second question, when the first answer has been stored and
            // the second has not.
            EXPECT_EQ(slotsOf(table()), (Slots{ "#Always||", "@1|Name of the lender:|Ann Lender" }));
            t.press(Key::Escape);
        })
        .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) { t.press(Key::Enter); })  // the last document again
        .onDialog(res::IDD_TEXT_QUESTION, "Loan agreement", [this](Turn& t) {
            // Ann Lender was in the table when the first interview was left; the second one starts
            // again with #Always alone, and its answer box is empty.
            EXPECT_EQ(slotsOf(table()), Slots{ "#Always||" });
            EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), "");
            t.press(Key::Escape);
        })
        .onDialog(res::IDD_CATEGORY_SELECTION, cancel);
    quit(user);
    EXPECT_EQ(runProgram(), 0);
    expectNothingSaved();
}

TEST_F(InterviewDriverTest, AScriptThatCannotBeOpenedIsToldAndEndsTheCommand)
{
    ScriptedUser user;
    startCreate(user);
    user.onDialog(res::IDD_CATEGORY_SELECTION, chooseDocument(lostPaper))
        .onMessage("TAVREL: Unable to open file", Answer::Ok);
    quit(user);  // no category dialog in between
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{ { res::IDD_MAIN_MENU, "TAVREL: Unable to open file",
                                                              "Orvane Tavrel", MessageIcon::None, MessageButtons::Ok,
                                                              Answer::Ok },
                                                            quitConfirmed }));
}

// A table whose slots cannot be had, after part of it was made.
class DriverWithoutMemory : public InterviewDriver {
public:
    using InterviewDriver::InterviewDriver;

private:
    // A private override is still reached, because the base class makes the call through its
    // virtual function.
    void prepareTable(Interview& interview) override
    {
        // The real preparation runs first and one more slot is added, so the table is not empty
        // when the exception leaves and the clearing can be seen.
        InterviewDriver::prepareTable(interview);
        interview.answers.appendAnswer("#Always", "", "");
        throw std::bad_alloc();
    }
};

TEST_F(InterviewDriverTest, ATableThatCannotBeHadIsToldAndEndsTheCommandWithNothingOfItLeft)
{
    // Empty until the main menu is open, as the driver needs that menu. It is declared before the
    // user and so outlives the user's actions, which refer to it.
    std::optional<DriverWithoutMemory> driver;
    ScriptedUser user;
    user.onDialog(res::IDD_DISCLAIMER, [](Turn& t) { t.press(Key::Enter); })
        .onDialog(res::IDD_MAIN_MENU, [&](Turn& t) {
            // startCreate() is not used here, so the test sets menu_ itself before it asks
            // createEnabled().
            menu_ = t.dialog();
            auto& menu = static_cast<MainMenuDialog&>(*t.dialog());
            driver.emplace(menu, menu.session());
            // Run directly instead of through the Create button, so that this driver does the work
            // and not one of the menu's own.
            driver->run();
        })
        .onDialog(res::IDD_CATEGORY_SELECTION, [this](Turn& t) {
            EXPECT_FALSE(createEnabled());
            // chooseDocument() returns an action, which is called on the spot because this step
            // has a check of its own to make first.
            chooseDocument(loanAgreement)(t);
        })
        .onMessage("TAVREL: Unable to allocate Memory", Answer::Ok)
        .onDialog(res::IDD_MAIN_MENU, [&](Turn& t) {
            EXPECT_EQ(driver->interview().answers.answerCount(), 0);
            t.click(res::IDC_QUIT);
        })
        .onMessage("Really quit Tavrel ?", Answer::Yes);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{ { res::IDD_MAIN_MENU, "TAVREL: Unable to allocate Memory",
                                                              "Orvane Tavrel", MessageIcon::Error,
                                                              MessageButtons::Ok, Answer::Ok },
                                                            quitConfirmed }));
}

// The next question's settings check finds PATH gone and asks the main
// window to close; the user confirms.
TEST_F(InterviewDriverTest, AQuitConfirmedDuringAnInterviewEndsTheCommandAndTheProgram)
{
    ScriptedUser user;
    startWatchedCreate(user);
    user.onDialog(res::IDD_CATEGORY_SELECTION, chooseDocument(loanAgreement))
        .onDialog(res::IDD_TEXT_QUESTION, [this](Turn& t) {
            t.typeText("Ann Lender");
            // The profile loses PATH while the question is open; the Enter below leads to the next
            // question, whose check finds it gone.
            writeProfile(false);
            t.press(Key::Enter);
        })
        .onMessage("TAVREL: Unable to read PATH from <ntavrel.ini>", Answer::Ok)
        .onMessage("Really quit Tavrel ?", Answer::Yes);
    // No quit() is queued, as the Yes given during the interview already ends the program.
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(table().answerCount(), 0);
    EXPECT_EQ(user.messages().size(), 2u);
    EXPECT_TRUE(user.programStarts().empty());
    expectNothingSaved();
}

TEST_F(InterviewDriverTest, ACategoryDialogThatCannotBeShownEndsTheCommandAtOnce)
{
    const ResourcesWithout noCategoryDialog(res::IDD_CATEGORY_SELECTION);
    ScriptedUser user;
    startCreate(user, [&] { noCategoryDialog.install(); });
    quit(user);
    EXPECT_EQ(runProgram(), 0);
    // The command ends without a message of its own; only the question at the end is recorded.
    EXPECT_EQ(user.messages(), std::vector<MessageRecord>{ quitConfirmed });
}

// Going on past a question that was never asked would build on a missing answer.
TEST_F(InterviewDriverTest, AQuestionThatCannotBeShownStopsTheInterview)
{
    const ResourcesWithout noTextQuestion(res::IDD_TEXT_QUESTION);
    ScriptedUser user;
    startCreate(user, [&] { noTextQuestion.install(); });
    // Two category dialogs in a row: the question between them could not open, so the interview
    // stops and the user can choose again.
    user.onDialog(res::IDD_CATEGORY_SELECTION, chooseDocument(loanAgreement))
        .onDialog(res::IDD_CATEGORY_SELECTION, cancel);
    quit(user);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(user.messages(), std::vector<MessageRecord>{ quitConfirmed });
    expectNothingSaved();
}

}  // namespace
}  // namespace tavrel::createtest
