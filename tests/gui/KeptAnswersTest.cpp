// Answers kept with each document, gone back over and reused, through the
// real dialogs: Back, the review before saving, New from answers, and the
// answers file each save leaves, which tavrel-build turns into the same bytes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/HostileFiles.h"
#include "CreateTestSupport.h"
#include "platform/Charset.h"
#include "platform/ui/MessageBox.h"

namespace tavrel::createtest {
namespace {

// Whole runs of the program go through the loan script, and afterwards the saved document, its
// answers file and the index are compared byte for byte or searched. Each test queues the dialogs
// in the order they must open, partly through helpers that queue a common stretch, so the helpers
// have to be called in the order of the interview. The answers file is what ties the runs
// together: a save writes it, New from answers fills the dialogs from it, and rebuilt() gives it
// to tavrel-build, which must make the same document. The review comes before the save dialog
// unless the profile turns it off.
const std::string caption = "Loan agreement";
constexpr int back = res::IDC_QUESTION_BACK;

// Clears an answer that is already shown, then types the new one. For "Ben Borrower" that is 12
// Backspaces, each of which needs the focus in the answer box and the caret behind the text.
void typeOver(Turn& t, const std::string& text)
{
    t.typeInto(res::IDC_ANSWER, "");
    // The length is read once, before the first Backspace. Read again on each pass it would shrink
    // while the count went up or down, and part of the old text could stay.
    for (std::size_t i = t.dialog()->itemText(res::IDC_ANSWER, 131).size(); i > 0; --i)
        t.press(Key::Backspace);
    typeAndEnter(t, text);
}

class KeptAnswers : public CreateTest {
protected:
    // Starts every test with the review turned on; startLoan() and some tests write the profile
    // again to turn it off.
    KeptAnswers() { writeProfile(true, true); }

    // What tavrel-build makes of the script with a saved document's answers.
    std::string rebuilt(const std::string& number) const
    {
        const fs::path out = root_ / "rebuilt.wri";
        const std::string command = "'" TAVREL_BUILD_TOOL "' '" + (root_ / "data" / "lists" / "loan.bld").string() +
                                    "' '" + document(number + ".ans").string() + "' -o '" + out.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const std::string bytes = readBytes(out);
        fs::remove(out);
        return bytes;
    }
    void chooseLoan(ScriptedUser& user)
    {
        user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
            openLoans(t);
            t.doubleClickItem(tree, loanAgreement);
        });
    }
    // The Create command on the loan, without the review, with the names and
    // the sum typed.
    void startLoan(ScriptedUser& user, const std::string& sum)
    {
        writeProfile(true, false);
        startCreate(user);
        chooseLoan(user);
        typeNamesAndSum(user, sum);
    }
    // The lender, the borrower and the sum, typed as asked.
    static void typeNamesAndSum(ScriptedUser& user, const std::string& sum)
    {
        user.onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) { typeAndEnter(t, "Ann Lender"); })
            .onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) { typeAndEnter(t, "Ben Borrower"); })
            .onDialog(res::IDD_TEXT_QUESTION, caption, [sum](Turn& t) { typeAndEnter(t, sum); });
    }
    // View/Edit with the first document chosen, and New from answers.
    static void newFromAnswers(ScriptedUser& user)
    {
        user.onDialog(res::IDD_MAIN_MENU, [](Turn& t) { t.click(res::IDC_VIEW_EDIT); })
            .onDialog(res::IDD_DISPLAY_DOCUMENT, [](Turn& t) { t.click(res::IDC_NEW_FROM_ANSWERS); });
    }
    // No documents and no index, as before the first save.
    void emptyLibrary()
    {
        fs::remove_all(documents());
        fs::create_directories(documents());
        fs::remove(index());
    }
    void leaveAfterSave(ScriptedUser& user)
    {
        user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) { t.press(Key::Escape); });
    }
    // The loan's last answers (only box `box` set, a date in 2010), saved as
    // "Loan to Ben", then View/Edit's New from answers on it.
    void boxDateSaveAndReuse(ScriptedUser& user, int box)
    {
        user.onDialog(res::IDD_CHECKS2 + 1, caption, [box](Turn& t) {
                t.click(res::IDC_BOX1 + box - 1);
                t.click(res::IDOK);
            })
            .onDialog(res::IDD_DATE_QUESTION, caption, [](Turn& t) {
                t.selectItem(res::IDC_YEAR, 30);  // 2010
                t.click(res::IDOK);
            })
            .onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) { typeAndEnter(t, "Loan to Ben"); });
        leaveAfterSave(user);
        newFromAnswers(user);
    }
    // Enter at every question from the interest's yes/no to the date, with
    // `atRate` at the "KEY IN VALUE" text of the rate's second option (the
    // one chosen before, or clicked where `chooseRate` says); then saved
    // with the description.
    static void enterOnToSave(ScriptedUser& user, const std::function<void(Turn&)>& atRate,
                              const std::string& description, bool chooseRate = false)
    {
        const auto enter = [](Turn& t) { t.press(Key::Enter); };
        user.onDialog(res::IDD_YES_NO, caption, enter)
            .onDialog(res::IDD_CHOICE2, caption, [chooseRate](Turn& t) {
                if (chooseRate)
                    t.click(res::IDC_OPTION1 + 1);
                t.press(Key::Enter);
            })
            .onDialog(res::IDD_KEY_IN_VALUE, atRate)
            .onDialog(res::IDD_YES_CHECK, caption, enter)
            .onDialog(res::IDD_CHECKS2 + 1, caption, enter)
            .onDialog(res::IDD_DATE_QUESTION, caption, enter)
            .onDialog(res::IDD_SAVE_DOCUMENT, [description](Turn& t) { typeAndEnter(t, description); });
    }
    // Continue at the kept boxes, the second set and the first as `firstBox`
    // says, and at the kept date; saved as "Loan to Cy", then Quit.
    void keptBoxesAndDateSavedAsCy(ScriptedUser& user, bool firstBox)
    {
        user.onDialog(res::IDD_CHECKS2 + 1, caption, [firstBox](Turn& t) {
                EXPECT_EQ(t.dialog()->isChecked(res::IDC_BOX1), firstBox);
                EXPECT_TRUE(t.dialog()->isChecked(res::IDC_BOX1 + 1));
                t.press(Key::Enter);
            })
            .onDialog(res::IDD_DATE_QUESTION, caption, [](Turn& t) {
                EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), "June 7, 2010");
                t.press(Key::Enter);
            })
            .onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) { typeAndEnter(t, "Loan to Cy"); });
        quit(user, res::IDC_VIEW_EDIT);
    }
};

// Back from the question after a condition to the condition's own question,
// whose changed answer leaves out the question inside it; the review's
// double-click then goes back to the check boxes, Back from there to a check
// box, and the later answers, the date among them, come back as they were.
TEST_F(KeptAnswers, BackAndReviewChangeAnswersAndKeepTheRest)
{
    ScriptedUser user;
    startCreate(user);
    chooseLoan(user);
    user.onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) {
            EXPECT_FALSE(t.dialog()->isItemEnabled(back)) << "nothing before the first question";
            typeAndEnter(t, "Ann Lender");
        })
        .onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) {
            EXPECT_TRUE(t.dialog()->isItemEnabled(back));
            typeAndEnter(t, "Ben Borrower");
        })
        .onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) { typeAndEnter(t, "1500.00"); })
        .onDialog(res::IDD_YES_NO, caption, [](Turn& t) { t.click(res::IDOK); })
        .onDialog(res::IDD_CHOICE2, caption, [](Turn& t) {
            t.click(res::IDC_OPTION1 + 1);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_KEY_IN_VALUE, [](Turn& t) { typeAndEnter(t, "six percent a year"); })
        .onDialog(res::IDD_YES_CHECK, caption, [](Turn& t) { t.click(back); })
        .onDialog(res::IDD_CHOICE2, caption, [](Turn& t) {
            EXPECT_TRUE(t.dialog()->isChecked(res::IDC_OPTION1 + 1)) << "the option chosen before";
            EXPECT_FALSE(t.dialog()->isChecked(res::IDC_OPTION1));
            t.click(back);
        })
        .onDialog(res::IDD_YES_NO, caption, [](Turn& t) {
            EXPECT_TRUE(t.dialog()->isChecked(res::IDC_YES));
            t.click(res::IDC_NO);
            t.click(res::IDOK);
        })
        // No interest: the rate is not asked any more.
        .onDialog(res::IDD_YES_CHECK, caption, [](Turn& t) {
            t.click(res::IDC_YES_BOX);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_CHECKS2 + 1, caption, [](Turn& t) {
            t.click(res::IDC_BOX1 + 2);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_DATE_QUESTION, caption, [](Turn& t) {
            t.selectItem(res::IDC_MONTH, 2);
            EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), "March 7, 2016");
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_REVIEW_ANSWERS, [](Turn& t) {
            EXPECT_EQ(listItems(*t.dialog(), res::IDC_REVIEW_LIST),
                      (std::vector<std::string>{ "Name of the lender:  Ann Lender",
                                                 "Name of the borrower:  Ben Borrower", "Amount lent:  1500.00",
                                                 "Does the loan bear interest?  No",
                                                 "May the borrower pay back early?  No",
                                                 "How may the borrower pay?  cash, bank transfer",
                                                 "Date of the loan:  March 7, 2016" }));
            t.doubleClickItem(res::IDC_REVIEW_LIST, 5);
        })
        .onDialog(res::IDD_CHECKS2 + 1, caption, [](Turn& t) {
            EXPECT_TRUE(t.dialog()->isChecked(res::IDC_BOX1));
            EXPECT_FALSE(t.dialog()->isChecked(res::IDC_BOX1 + 1));
            EXPECT_TRUE(t.dialog()->isChecked(res::IDC_BOX1 + 2));
            t.click(back);
        })
        .onDialog(res::IDD_YES_CHECK, caption, [](Turn& t) {
            EXPECT_FALSE(t.dialog()->isChecked(res::IDC_YES_BOX)) << "the box cleared before";
            t.click(res::IDC_YES_BOX);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_CHECKS2 + 1, caption, [](Turn& t) {
            EXPECT_TRUE(t.dialog()->isChecked(res::IDC_BOX1 + 2)) << "a later answer is kept";
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_DATE_QUESTION, caption, [](Turn& t) {
            EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), "March 7, 2016");
            EXPECT_EQ(t.dialog()->listSelection(res::IDC_MONTH), 2);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_REVIEW_ANSWERS, [](Turn& t) {
            EXPECT_EQ(t.dialog()->listItemText(res::IDC_REVIEW_LIST, 4, 131), "May the borrower pay back early?  Yes");
            // Back to the date with the keyboard alone: back past Change to
            // the list, the last answer, Tab to Change and press it.
            EXPECT_EQ(t.dialog()->focusedItem(), res::IDOK);
            t.press(Key::BackTab);
            t.press(Key::BackTab);
            EXPECT_EQ(t.dialog()->focusedItem(), res::IDC_REVIEW_LIST);
            t.press(Key::End);
            t.press(Key::Tab);
            EXPECT_EQ(t.dialog()->focusedItem(), res::IDC_REVIEW_CHANGE);
            t.press(Key::Space);
        })
        .onDialog(res::IDD_DATE_QUESTION, caption, [](Turn& t) {
            EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), "March 7, 2016");
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_REVIEW_ANSWERS, [](Turn& t) { t.click(res::IDOK); })
        .onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) { typeAndEnter(t, "Loan to Ben"); });
    leaveAfterSave(user);
    quit(user);
    EXPECT_EQ(runProgram(), 0);

    const std::string loan = readBytes(document("1.wri"));
    EXPECT_EQ(loan, " LOAN AGREEMENT\r\n"
                    " Ann Lender (the lender) lends Ben Borrower (the borrower) the sum of  one thousand five "
                    "hundred & no/100 dollars ($1500.00) on March 7, 2016.\r\n"
                    " The borrower may pay the loan back early. The borrower may pay in cash, by bank transfer, as "
                    "the lender asks.");
    const std::string answers = readBytes(document("1.ans"));
    EXPECT_TRUE(answers.starts_with("; Script: ")) << answers;
    EXPECT_NE(answers.find("loan.bld\r\n; Title: Loan agreement\r\n; Fingerprint: "), std::string::npos) << answers;
    EXPECT_NE(answers.find("\r\n; Charset: windows-1252\r\n; @1 text="), std::string::npos) << "the library's set";
    EXPECT_NE(answers.find("\r\n; @1 text=Name of the lender:\r\n@1=Ann Lender\r\n"), std::string::npos) << answers;
    EXPECT_NE(answers.find("\r\n; ^Cash,^Cheque,^Transfer option 3=bank transfer\r\n^Cash,^Cheque,^Transfer=1,3\r\n"),
              std::string::npos)
        << answers;
    EXPECT_EQ(answers.find("@4"), std::string::npos) << "the rate's answer is dropped: it was not asked at the end";
    EXPECT_EQ(rebuilt("1"), loan);
}

// New from answers starts the document's interview with its answers shown;
// changing one answer gives a document that differs exactly there.
TEST_F(KeptAnswers, NewFromAnswersChangesOnlyWhatIsChanged)
{
    ScriptedUser user;
    startLoan(user, "1500");
    const auto enter = [](Turn& t) { t.press(Key::Enter); };
    user.onDialog(res::IDD_YES_NO, caption, enter)
        .onDialog(res::IDD_CHOICE2, caption, [](Turn& t) {
            t.click(res::IDC_OPTION1 + 1);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_KEY_IN_VALUE, [](Turn& t) { typeAndEnter(t, "six percent a year"); })
        .onDialog(res::IDD_YES_CHECK, caption, enter);
    boxDateSaveAndReuse(user, 2);
    user.onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) {
            EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), "Ann Lender");
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) { typeOver(t, "Cy Borrower"); })
        .onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) {
            EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), "1500");
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_YES_NO, caption, enter)
        .onDialog(res::IDD_CHOICE2, caption, [](Turn& t) {
            EXPECT_TRUE(t.dialog()->isChecked(res::IDC_OPTION1 + 1));
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_KEY_IN_VALUE, [](Turn& t) {
            EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), "six percent a year") << "the text typed before";
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_YES_CHECK, caption, enter);
    keptBoxesAndDateSavedAsCy(user, true);
    EXPECT_EQ(runProgram(), 0);

    EXPECT_EQ(readBytes(index()), "1.wri Loan to Ben\r\n2.wri Loan to Cy\r\n");
    std::string expected = readBytes(document("1.wri"));
    const std::size_t ben = expected.find("Ben");
    ASSERT_NE(ben, std::string::npos);
    expected.replace(ben, 3, "Cy");
    EXPECT_EQ(readBytes(document("2.wri")), expected);
    EXPECT_EQ(rebuilt("1"), readBytes(document("1.wri")));
    EXPECT_EQ(rebuilt("2"), readBytes(document("2.wri")));
}

// One answers file, one verdict from New from answers and from tavrel-build:
// a box list that ends with a comma is no box list to New from answers,
// which offers none of its boxes, nor to tavrel-build, which refuses it by
// name; a carriage return or a Ctrl-Z inside an answer, which no dialog can
// type, makes both refuse the file at that line, naming the answer.
TEST_F(KeptAnswers, ABadAnswersFileGetsTheSameVerdictFromNewFromAnswersAndFromTavrelBuild)
{
    struct Row {
        const char* name;
        const char* answerLine;  // the start of the line spoiled
        std::string spoilt;      // put at its end, before its CR LF
        // What both say of the line, after its file and line; nothing for
        // an answer New from answers reads and offers nothing of.
        std::string refusal;
        const char* buildError;  // what tavrel-build says otherwise
    } rows[] = {
        // The list of the boxes set, "1,2" (the first is set unless unset), gets a comma at its end.
        {"a box list ending with a comma", "^Cash,^Cheque,^Transfer=", ",", "", "ends with a comma"},
        // Read as a line break, the rest would be an answer of its own.
        {"a carriage return", "@2=", "\r^Early=Yes",
         "the answer for \"@2\" holds a carriage return, which no question dialog can take; an answer is one line", ""},
        // Read as the end of the file, it would drop every later answer.
        {"a Ctrl-Z", "@2=", "\x1a",
         "the answer for \"@2\" holds a Ctrl-Z, which no question dialog can take; an answer is one line", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        emptyLibrary();
        ScriptedUser user;
        startLoan(user, "1500");
        const auto enter = [](Turn& t) { t.press(Key::Enter); };
        user.onDialog(res::IDD_YES_NO, caption, enter)
            .onDialog(res::IDD_CHOICE2, caption, enter)
            .onDialog(res::IDD_YES_CHECK, caption, enter)
            .onDialog(res::IDD_CHECKS2 + 1, caption, [](Turn& t) {
                t.click(res::IDC_BOX1 + 1);
                t.click(res::IDOK);
            })
            .onDialog(res::IDD_DATE_QUESTION, caption, enter)
            .onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) { typeAndEnter(t, "Loan to Ben"); });
        leaveAfterSave(user);
        quit(user);
        ASSERT_EQ(runProgram(), 0);

        std::string answers = readBytes(document("1.ans"));
        const std::size_t line = answers.find(std::string("\r\n") + row.answerLine);
        ASSERT_NE(line, std::string::npos) << answers;
        const std::size_t end = answers.find("\r\n", line + 2);
        ASSERT_NE(end, std::string::npos);
        answers.insert(end, row.spoilt);
        std::ofstream(document("1.ans"), std::ios::binary) << answers;
        const std::string spoiltLine =
            std::to_string(2 + std::count(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(line), '\n'));

        ScriptedUser again;
        again.onDialog(res::IDD_DISCLAIMER, enter)
            .onDialog(res::IDD_MAIN_MENU, [](Turn& t) { t.click(res::IDC_VIEW_EDIT); })
            .onDialog(res::IDD_DISPLAY_DOCUMENT, [](Turn& t) { t.click(res::IDC_NEW_FROM_ANSWERS); });
        if (!row.refusal.empty()) {
            again.onMessage("TAVREL: The answers file of this document cannot be read (<" + documents().string() +
                                "\\1.ans>, line " + spoiltLine + "): " + row.refusal,
                            ui::Answer::Ok)
                .onDialog(res::IDD_DISPLAY_DOCUMENT, [](Turn& t) { t.click(res::IDCANCEL); });
        } else {
            for (int text = 0; text < 3; ++text)
                again.onDialog(res::IDD_TEXT_QUESTION, caption, enter);
            again.onDialog(res::IDD_YES_NO, caption, enter)
                .onDialog(res::IDD_CHOICE2, caption, enter)
                .onDialog(res::IDD_YES_CHECK, caption, enter)
                .onDialog(res::IDD_CHECKS2 + 1, caption, [](Turn& t) {
                    EXPECT_FALSE(t.dialog()->isChecked(res::IDC_BOX1 + 1));  // not offered from the refused list
                    t.click(res::IDC_BOX1 + 1);
                    t.click(res::IDOK);
                })
                .onDialog(res::IDD_DATE_QUESTION, caption, enter)
                .onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) { typeAndEnter(t, "Loan again"); });
        }
        quit(again, res::IDC_VIEW_EDIT);
        EXPECT_EQ(runProgram(), 0);
        EXPECT_EQ(readBytes(index()),
                  row.refusal.empty() ? "1.wri Loan to Ben\r\n2.wri Loan again\r\n" : "1.wri Loan to Ben\r\n");

        const fs::path error = root_ / "build.err";
        const std::string command = "'" TAVREL_BUILD_TOOL "' '" + (root_ / "data" / "lists" / "loan.bld").string() +
                                    "' '" + document("1.ans").string() + "' -o '" + (root_ / "rebuilt.wri").string() +
                                    "' 2>'" + error.string() + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << command;
        if (row.refusal.empty()) {
            EXPECT_NE(readBytes(error).find(row.buildError), std::string::npos) << readBytes(error);
        } else {
            EXPECT_EQ(readBytes(error), document("1.ans").string() + ":" + spoiltLine + ": error: " + row.refusal + "\n");
        }
        EXPECT_FALSE(fs::exists(root_ / "rebuilt.wri"));
    }
}

// A whole Create that answers every kind of question, then New from answers
// with Enter alone in every dialog: the same document and the same answers
// file, the text typed for a "KEY IN VALUE" option included, which Back and
// forward again keep as well.
TEST_F(KeptAnswers, NewFromAnswersWithEnterAloneGivesTheSameBytes)
{
    writeProfile(true, false);
    ScriptedUser user;
    startCreate(user);
    chooseLoan(user);
    const auto enter = [](Turn& t) { t.press(Key::Enter); };
    const auto keptRate = [](Turn& t) {
        EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), "six percent a year");
        t.press(Key::Enter);
    };
    typeNamesAndSum(user, "1500.25");
    user.onDialog(res::IDD_YES_NO, caption, enter)
        .onDialog(res::IDD_CHOICE2, caption, [](Turn& t) {
            t.click(res::IDC_OPTION1 + 1);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_KEY_IN_VALUE, [](Turn& t) { typeAndEnter(t, "six percent a year"); })
        .onDialog(res::IDD_YES_CHECK, caption, [](Turn& t) { t.click(back); })
        .onDialog(res::IDD_CHOICE2, caption, enter)
        .onDialog(res::IDD_KEY_IN_VALUE, keptRate)
        .onDialog(res::IDD_YES_CHECK, caption, enter);
    boxDateSaveAndReuse(user, 3);
    for (int text = 0; text < 3; ++text)
        user.onDialog(res::IDD_TEXT_QUESTION, caption, enter);
    enterOnToSave(user, keptRate, "Loan to Ben again");
    quit(user, res::IDC_VIEW_EDIT);
    EXPECT_EQ(runProgram(), 0);

    const std::string first = readBytes(document("1.wri"));
    EXPECT_NE(first.find("The loan bears interest at six percent a year."), std::string::npos) << first;
    EXPECT_EQ(readBytes(document("2.wri")), first);
    EXPECT_EQ(readBytes(document("2.ans")), readBytes(document("1.ans")));
    EXPECT_NE(readBytes(document("2.ans")).find("@4,@5[2]=six percent a year\r\n"), std::string::npos);
}

// The bytes of UTF-8 text in the named set, as the library holds them.
std::string inSet(const std::string& utf8, const char* charset)
{
    return encodeText(decodeText(utf8, Charset::utf8), *charsetNamed(charset)).value_or("(cannot be written)");
}

// A document saved while the profile named one CHARSET, then New from
// answers after it names another: the answers file names the set it was
// written in, and every kept text (an answer, a "KEY IN VALUE" text) is
// offered in the library's set now, so the document and tavrel-build's
// rebuild in that set hold the characters typed. An answer the set cannot
// write is named before the interview and asked afresh; a file that names
// no set is read as it stands.
TEST_F(KeptAnswers, NewFromAnswersOffersKeptTextsInTheLibrarysSet)
{
    struct Row {
        const char* name;
        const char* keptIn;     // CHARSET when the document was saved
        const char* offeredIn;  // CHARSET at New from answers
        std::string lender;     // typed, in UTF-8
        bool namesItsSet;       // false: the file's "; Charset:" line is taken out
        std::string told;       // the list before the interview, in UTF-8; empty for none
    } rows[] = {
        {"windows-1252 into utf-8", "windows-1252", "utf-8", "Zoë O’Brien – Škoda €5", true, ""},
        {"utf-8 into windows-1252", "utf-8", "windows-1252", "Zoë O’Brien – Škoda €5", true, ""},
        {"a character windows-1252 cannot write", "utf-8", "windows-1252", "Zoë Łukasiewicz", true,
         "TAVREL: Some of these answers cannot be written in this library:\n\n"
         "@1: the earlier answer cannot be offered: Ł cannot be written in this document (Windows-1252).\n\n"
         "A question whose earlier answer no longer fits is asked with nothing chosen. Go on?"},
        {"a file that names no set", "windows-1252", "windows-1252", "Zoë O’Brien", false, ""},
    };
    const std::string rate = "5 % – fixed";
    const auto enter = [](Turn& t) { t.press(Key::Enter); };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        emptyLibrary();
        const auto libraryIn = [this](const char* charset) {
            writeProfile(true, false);
            std::ofstream(profile.folder() / "NTAVREL.INI", std::ios::app) << "CHARSET=" << charset << "\n";
        };
        libraryIn(row.keptIn);
        ScriptedUser user;
        startCreate(user);
        chooseLoan(user);
        user.onDialog(res::IDD_TEXT_QUESTION, caption, [&row](Turn& t) { typeAndEnter(t, row.lender); })
            .onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) { typeAndEnter(t, "Ben Borrower"); })
            .onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) { typeAndEnter(t, "1500"); });
        enterOnToSave(user, [&rate](Turn& t) { typeAndEnter(t, rate); }, "Loan", true);
        leaveAfterSave(user);
        quit(user);
        ASSERT_EQ(runProgram(), 0);
        std::string kept = readBytes(document("1.ans"));
        const std::string setLine = std::string("; Charset: ") + row.keptIn + "\r\n";
        ASSERT_NE(kept.find("\r\n@1=" + inSet(row.lender, row.keptIn) + "\r\n"), std::string::npos) << kept;
        if (!row.namesItsSet) {
            kept.erase(kept.find(setLine), setLine.size());
            std::ofstream(document("1.ans"), std::ios::binary) << kept;
        }

        libraryIn(row.offeredIn);
        const std::string lender = row.told.empty() ? row.lender : "Zoë L.";
        ScriptedUser again;
        again.onDialog(res::IDD_DISCLAIMER, enter);
        newFromAnswers(again);
        if (!row.told.empty())
            again.onMessage(row.told, ui::Answer::Yes);
        again.onDialog(res::IDD_TEXT_QUESTION, caption, [&](Turn& t) {
                if (row.told.empty()) {
                    EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), inSet(row.lender, row.offeredIn));
                    t.press(Key::Enter);
                } else {
                    EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), "") << "never another set's bytes";
                    EXPECT_TRUE(t.dialog()->isItemVisible(res::IDC_QUESTION_NOTE));
                    typeAndEnter(t, lender);
                }
            })
            .onDialog(res::IDD_TEXT_QUESTION, caption, enter)
            .onDialog(res::IDD_TEXT_QUESTION, caption, enter);
        enterOnToSave(
            again,
            [&](Turn& t) {
                EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), inSet(rate, row.offeredIn));
                t.press(Key::Enter);
            },
            "Loan again");
        quit(again, res::IDC_VIEW_EDIT);
        EXPECT_EQ(runProgram(), 0);

        const std::string loan = readBytes(document("2.wri"));
        EXPECT_NE(loan.find(" " + inSet(lender, row.offeredIn) + " (the lender)"), std::string::npos) << loan;
        EXPECT_NE(loan.find("interest at " + inSet(rate, row.offeredIn) + "."), std::string::npos) << loan;
        EXPECT_NE(readBytes(document("2.ans")).find(std::string("; Charset: ") + row.offeredIn + "\r\n"),
                  std::string::npos);
        // tavrel-build reads the first document's answers in their set alike.
        if (row.told.empty()) {
            const fs::path out = root_ / "rebuilt.wri";
            const std::string command = "'" TAVREL_BUILD_TOOL "' '" +
                                        (root_ / "data" / "lists" / "loan.bld").string() + "' '" +
                                        document("1.ans").string() + "' --charset " + row.offeredIn + " -o '" +
                                        out.string() + "'";
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
            EXPECT_EQ(readBytes(out), loan);
        }
    }
}

// The loan's answers as kept before the script was edited: the borrower's
// question read otherwise then, and the rate's option had another label.
const char* const answersBeforeAnEdit = "; Script: \\lists\\loan.bld\r\n; Title: Loan agreement\r\n"
                                        "; Fingerprint: 0000000000000000\r\n"
                                        "; @1 text=Name of the lender:\r\n@1=Ann Lender\r\n"
                                        "; @2 text=Name of the debtor:\r\n@2=Ben Borrower\r\n"
                                        "; !3 amount=Amount lent:\r\n!3=1500.00\r\n"
                                        "; #Interest yes-no=Does the loan bear interest?\r\n#Interest=Yes\r\n"
                                        "; @4,@5 choice=How is the interest charged?\r\n"
                                        "; @4,@5 option 2=KEY IN VALUE (the old rate)\r\n@4,@5=2\r\n"
                                        "@4,@5[2]=six percent\r\n"
                                        "; ^Early yes-box=May the borrower pay back early?\r\n^Early=No\r\n"
                                        "; ^Cash,^Cheque,^Transfer boxes=How may the borrower pay?\r\n"
                                        "; ^Cash,^Cheque,^Transfer option 2=cheque\r\n^Cash,^Cheque,^Transfer=2\r\n"
                                        "; |6 date=Date of the loan:\r\n|6=June 7, 2010\r\n";
// Only the two answers that no longer fit are named. The rate is judged by the label kept with it
// and not by its number: 2 is still an option of the choice, but with another label, so taking it
// over would choose something the user never saw.
const std::string changesTold =
    "TAVREL: The build script was changed since these answers were kept:\n\n"
    "@2: the question was \"Name of the debtor:\" and is now \"Name of the borrower:\".\n"
    "@4,@5: the option \"KEY IN VALUE (the old rate)\" chosen before is no longer offered.\n\n"
    "A question whose earlier answer no longer fits is asked with nothing chosen. Go on?";

// New from answers after the script was edited: the changes are listed
// first, and each question whose answer no longer fits opens with nothing
// chosen and a note; Continue waits for a choice. The rest keep their answers.
TEST_F(KeptAnswers, NewFromAnswersAfterAnEditNamesWhatNoLongerFits)
{
    writeProfile(true, false);
    std::ofstream(index(), std::ios::binary) << "1.wri Loan to Ben\r\n";
    std::ofstream(document("1.wri"), std::ios::binary) << "old";
    std::ofstream(document("1.ans"), std::ios::binary) << answersBeforeAnEdit;
    const auto enter = [](Turn& t) { t.press(Key::Enter); };
    const auto noteShown = [](Turn& t) {
        EXPECT_TRUE(t.dialog()->isItemVisible(res::IDC_QUESTION_NOTE));
        EXPECT_EQ(t.dialog()->itemText(res::IDC_QUESTION_NOTE, 131), "The earlier answer no longer fits this question");
    };
    ScriptedUser user;
    user.onDialog(res::IDD_DISCLAIMER, enter)
        .onDialog(res::IDD_MAIN_MENU, [](Turn& t) { t.click(res::IDC_VIEW_EDIT); })
        .onDialog(res::IDD_DISPLAY_DOCUMENT, [](Turn& t) { t.click(res::IDC_NEW_FROM_ANSWERS); })
        .onMessage(changesTold, ui::Answer::Yes)
        .onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) {
            EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), "Ann Lender");
            EXPECT_FALSE(t.dialog()->isItemVisible(res::IDC_QUESTION_NOTE)) << "an answer that fits has no note";
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_TEXT_QUESTION, caption, [noteShown](Turn& t) {
            EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), "");
            noteShown(t);
            test::shoot(t, "answers-04-no-longer-fits-text");
            typeAndEnter(t, "Cy Borrower");
        })
        .onDialog(res::IDD_TEXT_QUESTION, caption, enter)
        .onDialog(res::IDD_YES_NO, caption, enter)
        .onDialog(res::IDD_CHOICE2, caption, [noteShown](Turn& t) {
            noteShown(t);
            test::shoot(t, "answers-05-no-longer-fits-choice");
            EXPECT_FALSE(t.dialog()->isChecked(res::IDC_OPTION1));
            EXPECT_FALSE(t.dialog()->isChecked(res::IDC_OPTION1 + 1));
            t.press(Key::Enter);
            EXPECT_TRUE(t.dialog()->isItemVisible(res::IDC_OPTION1)) << "Continue waits for a choice";
            t.click(res::IDC_OPTION1);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_YES_CHECK, caption, [](Turn& t) {
            EXPECT_FALSE(t.dialog()->isChecked(res::IDC_YES_BOX)) << "the kept No";
            t.press(Key::Enter);
        });
    keptBoxesAndDateSavedAsCy(user, false);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_GE(user.beeps(), 1);
    const std::string loan = readBytes(document("2.wri"));
    EXPECT_NE(loan.find("lends Cy Borrower"), std::string::npos) << loan;
    EXPECT_NE(loan.find("interest at five percent a year."), std::string::npos) << loan;
    EXPECT_NE(loan.find("The borrower may pay by cheque,"), std::string::npos) << loan;
}

// No at the list of changes starts nothing.
TEST_F(KeptAnswers, NewFromAnswersAfterAnEditCanBeLeft)
{
    // The profile still has the review on, which makes no difference, as no interview is started.
    std::ofstream(index(), std::ios::binary) << "1.wri Loan to Ben\r\n";
    std::ofstream(document("1.wri"), std::ios::binary) << "old";
    std::ofstream(document("1.ans"), std::ios::binary) << answersBeforeAnEdit;
    ScriptedUser user;
    user.onDialog(res::IDD_DISCLAIMER, [](Turn& t) { t.press(Key::Enter); })
        .onDialog(res::IDD_MAIN_MENU, [](Turn& t) { t.click(res::IDC_VIEW_EDIT); })
        .onDialog(res::IDD_DISPLAY_DOCUMENT, [](Turn& t) { t.click(res::IDC_NEW_FROM_ANSWERS); })
        .onMessage(changesTold, ui::Answer::No);
    // The user is back at the main menu after No, while an answers file that cannot be used leaves
    // the document dialog open.
    quit(user, res::IDC_VIEW_EDIT);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(readBytes(index()), "1.wri Loan to Ben\r\n");
}

// A document saved without answers, or whose script is gone, is told and
// the dialog stays open; nothing starts.
TEST_F(KeptAnswers, NewFromAnswersTellsWhyItCannot)
{
    struct Case {
        const char* answers;  // nothing: no answers file
        std::string message;
    } cases[] = {
        { nullptr, "TAVREL: This document was saved without its answers" },
        { "; Script: \\lists\\gone.bld\r\n; Title: Gone\r\n@1=a\r\n",
          "TAVREL: The build script of this document is no longer there" },
        { "; Script: /etc/passwd\r\n@1=a\r\n", "TAVREL: The document's build script is outside the product's folder" },
        { "@1=a\r\n@1 no equals\r\n", "TAVREL: The answers file of this document cannot be read (<" +
                                              documents().string() + "\\1.ans>, line 2): an answer line needs the "
                                              "form NAME=VALUE" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        emptyLibrary();
        std::ofstream(index(), std::ios::binary) << "1.wri Old loan\r\n";
        std::ofstream(document("1.wri"), std::ios::binary) << "old";
        if (c.answers)
            std::ofstream(document("1.ans"), std::ios::binary) << c.answers;
        ScriptedUser user;
        user.onDialog(res::IDD_DISCLAIMER, [](Turn& t) { t.press(Key::Enter); })
            .onDialog(res::IDD_MAIN_MENU, [](Turn& t) { t.click(res::IDC_VIEW_EDIT); })
            .onDialog(res::IDD_DISPLAY_DOCUMENT, [](Turn& t) { t.click(res::IDC_NEW_FROM_ANSWERS); })
            .onMessage(c.message, ui::Answer::Ok)
            .onDialog(res::IDD_DISPLAY_DOCUMENT, [](Turn& t) { t.click(res::IDCANCEL); });
        quit(user, res::IDC_VIEW_EDIT);
        EXPECT_EQ(runProgram(), 0);
        EXPECT_TRUE(user.programStarts().empty());
        EXPECT_EQ(readBytes(index()), "1.wri Old loan\r\n");
    }
}

// An empty text and a set of boxes with none set read "(no answer)" in the
// review, and Enter there is Continue whatever line is selected.
TEST_F(KeptAnswers, ReviewShowsEmptyAnswersAsNoAnswer)
{
    ScriptedUser user;
    startCreate(user);
    chooseLoan(user);
    const auto enter = [](Turn& t) { t.press(Key::Enter); };
    // Enter in the empty box is accepted: a text question may be left without an answer.
    user.onDialog(res::IDD_TEXT_QUESTION, caption, enter);
    user.onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) { typeAndEnter(t, "Ben Borrower"); });
    user.onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) { typeAndEnter(t, "10"); })
        .onDialog(res::IDD_YES_NO, caption, [](Turn& t) {
            t.click(res::IDC_NO);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_YES_CHECK, caption, enter)
        .onDialog(res::IDD_CHECKS2 + 1, caption, [](Turn& t) {
            // The first box is set when the dialog opens, so this click leaves none set.
            t.click(res::IDC_BOX1);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_DATE_QUESTION, caption, enter)
        .onDialog(res::IDD_REVIEW_ANSWERS, [](Turn& t) {
            EXPECT_EQ(t.dialog()->listItemText(res::IDC_REVIEW_LIST, 0, 131), "Name of the lender:  (no answer)");
            // The interest is answered No and its rate is not asked, so the boxes are on the sixth
            // line, number 5.
            EXPECT_EQ(t.dialog()->listItemText(res::IDC_REVIEW_LIST, 5, 131), "How may the borrower pay?  (no answer)");
            t.press(Key::BackTab);
            t.press(Key::BackTab);
            EXPECT_EQ(t.dialog()->focusedItem(), res::IDC_REVIEW_LIST);
            // Moves to the second line, so that an Enter taken as Change would open the question
            // for the borrower instead of the save dialog queued next.
            t.press(Key::Down);
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) { typeAndEnter(t, "Loan to Ben"); });
    leaveAfterSave(user);
    quit(user);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(readBytes(index()), "1.wri Loan to Ben\r\n");
}

// Only "0" skips the review; any other value shows it, and none is told as
// a value too long for its key.
TEST_F(KeptAnswers, OnlyReviewZeroSkipsTheReview)
{
    for (const char* value : { "0", "1", "yes", "" }) {
        SCOPED_TRACE(std::string("REVIEW=") + value);
        emptyLibrary();
        writeProfile(true, true);
        std::ofstream(profile.folder() / "NTAVREL.INI", std::ios::app) << "REVIEW=" << value << "\n";
        ScriptedUser user;
        startCreate(user);
        user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
            openLoans(t);
            t.doubleClickItem(tree, receipt);  // a script that begins with its end
        });
        if (std::string(value) != "0") {
            user.onDialog(res::IDD_REVIEW_ANSWERS, [](Turn& t) {
                EXPECT_EQ(t.dialog()->listCount(res::IDC_REVIEW_LIST), 0);
                t.press(Key::Enter);
            });
        }
        user.onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) { typeAndEnter(t, "Receipt"); });
        leaveAfterSave(user);
        quit(user);
        EXPECT_EQ(runProgram(), 0);
        EXPECT_EQ(user.messages().size(), 1u) << "only the quit question";
        EXPECT_EQ(readBytes(index()), "1.wri Receipt\r\n");
    }
}

// An answers file someone planted is refused at once, the dialog stays open
// and the thing is left as it is.
class HostileAnswers : public KeptAnswers, public testing::WithParamInterface<test::HostileCase> {};

TEST_P(HostileAnswers, AreRefusedWithAMessage)
{
    std::ofstream(index(), std::ios::binary) << "1.wri Old loan\r\n";
    std::ofstream(document("1.wri"), std::ios::binary) << "old";
    ASSERT_TRUE(test::plantHostile(GetParam().kind, document("1.ans")));
    // A link that leads nowhere is told as a file that is not there.
    const bool missing = GetParam().kind == test::Hostile::danglingLink || GetParam().kind == test::Hostile::linkLoop;
    ScriptedUser user;
    user.onDialog(res::IDD_DISCLAIMER, [](Turn& t) { t.press(Key::Enter); })
        .onDialog(res::IDD_MAIN_MENU, [](Turn& t) { t.click(res::IDC_VIEW_EDIT); })
        .onDialog(res::IDD_DISPLAY_DOCUMENT, [](Turn& t) { t.click(res::IDC_NEW_FROM_ANSWERS); })
        .onMessage(missing ? "TAVREL: This document was saved without its answers"
                   // Garbage is read, and refused at its first line, which has no "=".
                   : GetParam().kind == test::Hostile::garbage
                       ? "TAVREL: The answers file of this document cannot be read (<" + documents().string() +
                             "\\1.ans>, line 1): an answer line needs the form NAME=VALUE"
                       : "TAVREL: The answers file of this document cannot be read",
                   ui::Answer::Ok)
        .onDialog(res::IDD_DISPLAY_DOCUMENT, [](Turn& t) { t.click(res::IDCANCEL); });
    quit(user, res::IDC_VIEW_EDIT);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(fs::exists(fs::symlink_status(document("1.ans"))));
}

// Runs the test once for each entry of hostileCases and names each run after its case.
INSTANTIATE_TEST_SUITE_P(Kinds, HostileAnswers, testing::ValuesIn(test::hostileCases), test::hostileCaseName);

// Puts "answers-" before the name, so "01-back" is taken as "answers-01-back". The test further
// up, which stands before this function, gives the whole name itself.
void shoot(Turn& t, const std::string& name) { test::shoot(t, "answers-" + name); }

// Back to a question answered before, the review, and View/Edit with New
// from answers, as a person sees them.
TEST_F(KeptAnswers, Screenshots)
{
    ScriptedUser user;
    startCreate(user);
    chooseLoan(user);
    const auto enter = [](Turn& t) { t.press(Key::Enter); };
    typeNamesAndSum(user, "1500.00");
    // Back from the yes or no question leads to the sum, so the first picture shows a question
    // with the answer typed before.
    user.onDialog(res::IDD_YES_NO, caption, [](Turn& t) { t.click(back); })
        .onDialog(res::IDD_TEXT_QUESTION, caption, [](Turn& t) {
            shoot(t, "01-back");
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_YES_NO, caption, enter)
        .onDialog(res::IDD_CHOICE2, caption, enter)
        .onDialog(res::IDD_YES_CHECK, caption, enter)
        .onDialog(res::IDD_CHECKS2 + 1, caption, enter)
        .onDialog(res::IDD_DATE_QUESTION, caption, enter)
        .onDialog(res::IDD_REVIEW_ANSWERS, [](Turn& t) {
            shoot(t, "02-review");
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) { typeAndEnter(t, "Loan to Ben"); });
    leaveAfterSave(user);
    user.onDialog(res::IDD_MAIN_MENU, [](Turn& t) { t.click(res::IDC_VIEW_EDIT); })
        .onDialog(res::IDD_DISPLAY_DOCUMENT, [](Turn& t) {
            shoot(t, "03-new-from-answers");
            t.click(res::IDCANCEL);
        });
    quit(user, res::IDC_VIEW_EDIT);
    // Only the course of the dialogs is checked here; what the pictures show is left to whoever
    // looks at them.
    EXPECT_EQ(runProgram(), 0);
}

}  // namespace
}  // namespace tavrel::createtest
