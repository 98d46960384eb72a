// Saving, displaying and removing documents as a user does it, with the
// index and the document files checked byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryDialogTest.h"
#include "library/DisplayDocumentDialog.h"
#include "library/RemoveDocumentDialog.h"
#include "library/SaveDocumentDialog.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "resources/ProgramSession.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"

namespace tavrel {
namespace {

using namespace test;

// The user types a text into the dialog's field and presses Enter.
ScriptedUser::Action typeAndEnter(std::string text)
{
    // The text is moved into the lambda, so the action owns it. It runs later, inside doModal,
    // when the caller's argument is long gone.
    return [text = std::move(text)](Turn& t) {
        t.typeText(text);
        t.press(Key::Enter);
    };
}

// gtest builds a new fixture for each test, so the base constructor writes the profile and makes
// the document folder anew each time. Within one test, though, the rows of a table share the
// session, the index and the folder, so a row that needs a clean start has to make one itself.
class LibraryDialogsTest : public LibraryDialogTest {
protected:
    LibraryDialogsTest() : LibraryDialogTest("library") {}

    // Pictures the dialog once `before` has set it up, then cancels it.
    template <class LibraryDialog>
    void shootAndCancel(int templateId, const std::string& name,
                        const ScriptedUser::Action& before = [](Turn&) {})
    {
        ScriptedUser user;
        // The whole script is laid down before doModal, which returns only once the dialog has
        // ended. The click on Cancel is what ends it. With the default `before` the picture shows
        // the dialog just as it opens.
        user.onDialog(templateId, shootBetween(before, name, [](Turn& t) { t.click(res::IDCANCEL); }));
        LibraryDialog dialog(session_);
        EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    }
};

// ---- Save

TEST_F(LibraryDialogsTest, TheFirstSaveCreatesTheIndexWithDocumentOne)
{
    ScriptedUser user;
    user.onDialog(res::IDD_SAVE_DOCUMENT, "Save/Display Document", [](Turn& t) {
        EXPECT_EQ(t.dialog()->focusedItem(), res::IDC_NEW_DESCRIPTION);
        // The fixture makes the document folder but no index, so there is nothing to list yet.
        EXPECT_EQ(t.dialog()->listCount(res::IDC_SAVED_DESCRIPTIONS), 0);
        t.typeText("Lease");
        t.press(Key::Enter);
    });
    SaveDocumentDialog dialog(session_);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    // An index line is the file name, one blank, the description and CR LF. With no index to count
    // from, the first document becomes 1.wri.
    EXPECT_EQ(readBytes(index()), "1.wri Lease\r\n");
    // For Save a missing index is no error and nothing is told. Display and Remove answer the same
    // state with "No documents available" and end.
    EXPECT_TRUE(user.messages().empty());
}

// DOCIDX and DOC written from the product's root lie below the folder of the
// catalogue that the dialog's own settings check read, not an earlier one.
TEST_F(LibraryDialogsTest, PathsBelowTheDataFolderFollowTheCatalogueOfItsOwnCheck)
{
    // After C++ unescaping the profile holds \docs.idx and \docs. Taken below the folder of
    // IDXFILE, which is the scratch folder here, they come out as index() and folder(), so the
    // usual helpers find the results.
    profile_.write("[NTAVRELDIR]\nPATH=/opt/tavrel/help\nIDXFILE=" + (scratch_.path() / "catalogue.cat").string()
                   + "\nDOCIDX=\\docs.idx\nDOC=\\docs\n");
    // If the dialog built its paths from this old value, they would lie below /opt/tavrel and the
    // two reads at the end would not find the lease in the scratch folder.
    session_.idxFileValue = "/opt/tavrel/catalogue.cat";  // as an earlier check read it
    ScriptedUser user;
    user.onDialog(res::IDD_SAVE_DOCUMENT, typeAndEnter("Lease"));
    // The second argument is the text of the document to save; it ends up byte for byte in 1.wri.
    // Tests that look at the index alone leave it out.
    SaveDocumentDialog dialog(session_, "the lease");
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(readBytes(index()), "1.wri Lease\r\n");
    EXPECT_EQ(readBytes(document("1.wri")), "the lease");
}

// Saving adds to the end of the index and leaves the earlier bytes alone: the three lines numbered
// 1 to 3 stay as they are, and the new one becomes 4.wri.
TEST_F(LibraryDialogsTest, EarlierDescriptionsAreListedAndTheNextNumberIsAppended)
{
    writeBytes(index(), three);
    ScriptedUser user;
    user.onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) {
        // The third line has two blanks after 3.wri. The first separates name and description, the
        // second belongs to the description and has to survive in the list.
        EXPECT_EQ(listItems(*t.dialog(), res::IDC_SAVED_DESCRIPTIONS), threeDescriptions);
        EXPECT_EQ(t.dialog()->listSelection(res::IDC_SAVED_DESCRIPTIONS), -1);
        t.doubleClickItem(res::IDC_SAVED_DESCRIPTIONS, 1);  // has no effect
        // The field is named here, so the typing does not depend on where the double-click left
        // the focus.
        t.typeInto(res::IDC_NEW_DESCRIPTION, "Sublease");
        t.click(res::IDOK);
    });
    SaveDocumentDialog dialog(session_);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(readBytes(index()), three + "4.wri Sublease\r\n");
}

TEST_F(LibraryDialogsTest, WhatIsTypedIsSavedAsOneLineOfAtMost127Characters)
{
    struct Row {
        const char* name;
        std::string typed;
        std::string line;
    };
    // Traced by row: a lone blank counts as a description, so the line has two blanks after 1.wri.
    // Of 140 characters 127 are kept, all 100 a's and the first 27 b's. CR, LF and Ctrl-Z each
    // turn into one blank, which gives two blanks between the words and one at the end, so the
    // entry stays a single line.
    const Row rows[] = {
        {"a single blank", " ", "1.wri  \r\n"},
        {"140 characters", std::string(100, 'a') + std::string(40, 'b'),
         "1.wri " + std::string(100, 'a') + std::string(27, 'b') + "\r\n"},
        {"line breaks and Ctrl-Z, as pasted", "Two\r\nlines\x1a", "1.wri Two  lines \r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Index and documents are cleared for each row so that the number starts at 1 again;
        // otherwise the second row would be appended as 2.wri.
        fs::remove(index());
        fs::remove_all(folder());
        fs::create_directories(folder());
        ScriptedUser user;
        user.onDialog(res::IDD_SAVE_DOCUMENT, [&](Turn& t) {
            // Text with line breaks or Ctrl-Z is put into the field in one go, as a paste would
            // bring it. It is not sent as keystrokes, since Enter in this dialog means OK.
            if (row.typed.find_first_of("\r\n\x1a") == std::string::npos)
                t.typeText(row.typed);
            else
                t.dialog()->setItemText(res::IDC_NEW_DESCRIPTION, row.typed);
            t.click(res::IDOK);
        });
        SaveDocumentDialog dialog(session_);
        EXPECT_EQ(dialog.doModal(), res::IDOK);
        EXPECT_EQ(readBytes(index()), row.line);
    }
}

// The description is kept in the library's set as typed, or refused by name.
TEST_F(LibraryDialogsTest, TheDescriptionIsWrittenInTheLibrarysSetAndHolds127Characters)
{
    // In C++20 a u8 literal consists of char8_t and does not convert to std::string, so its bytes
    // are copied as plain char.
    const auto utf8 = [](std::u8string_view text) {
        return std::string(reinterpret_cast<const char*>(text.data()), text.size());
    };
    struct Row {
        const char* name;
        const char* charset;
        std::string typed;  // UTF-8
        std::string line;
        std::string note;
    };
    // The expected lines are raw bytes. In Windows-1252 the dash is 96, the apostrophe 92 and the
    // euro sign 80. Ł has no place in that set, so it is left out, the note names it, and the rest
    // of the name is kept. The literals are split after \x92 and \x80 because a hex escape
    // swallows all hex digits that follow, and both B and 5 are hex digits.
    const Row rows[] = {
        {"typographic in Windows-1252", "windows-1252", utf8(u8"Lease – O’Brien €5"),
         "1.wri Lease \x96 O\x92" "Brien \x80" "5\r\n", ""},
        {"Polish refused in Windows-1252", "windows-1252", utf8(u8"Lease for Zoë Łukasiewicz"),
         "1.wri Lease for Zo\xEB ukasiewicz\r\n", utf8(u8"Ł cannot be written in this document (Windows-1252)")},
        {"Polish kept in UTF-8", "utf-8", utf8(u8"Lease for Zoë Łukasiewicz – 王"),
         "1.wri " + utf8(u8"Lease for Zoë Łukasiewicz – 王") + "\r\n", ""},
        {"128th character not taken", "windows-1252", std::string(128, 'd'), "1.wri " + std::string(127, 'd') + "\r\n",
         "This field holds at most 127 characters"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove(index());
        fs::remove_all(folder());
        fs::create_directories(folder());
        // The profile is written again in full with CHARSET added, before the dialog is made,
        // since the dialog is to take the character set from there.
        profile_.write("[NTAVRELDIR]\nPATH=/opt/tavrel/help\nIDXFILE=/opt/tavrel/catalogue.cat\nDOCIDX=" +
                       index().string() + "\nDOC=" + folder().string() + "\nCHARSET=" + row.charset + "\n");
        std::string note;
        ScriptedUser user;
        user.onDialog(res::IDD_SAVE_DOCUMENT, [&](Turn& t) {
            t.typeText(row.typed);
            // The note has to be read while the dialog is still up, before the click on OK ends
            // it. The comparison waits until after doModal.
            note = t.note();
            t.click(res::IDOK);
        });
        SaveDocumentDialog dialog(session_);
        EXPECT_EQ(dialog.doModal(), res::IDOK);
        EXPECT_EQ(readBytes(index()), row.line);
        EXPECT_EQ(note, row.note);
    }
    // The character set is not part of the session, so a new fixture does not restore it. The rows
    // use EXPECT, which carries on after a failure, so this reset is reached even when a row
    // fails.
    ui::setTextCharset(Charset::windows1252);
}

// One call of doModal covers all three steps: the refused Enter, the message, and a second turn in
// the same dialog, which stayed open behind the message.
TEST_F(LibraryDialogsTest, AnEmptyDescriptionIsRefusedAndCancelWritesNothing)
{
    writeBytes(index(), three);
    ScriptedUser user;
    user.onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) { t.press(Key::Enter); })
        .onMessage("TAVREL: Please enter description", Answer::Ok)
        .onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) {
            t.typeText("Not saved");
            t.press(Key::Escape);
        });
    SaveDocumentDialog dialog(session_);
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    EXPECT_EQ(readBytes(index()), three);
    // The comparison takes in the whole record, so the owner, caption, icon, buttons and answer
    // have to match as well as the text.
    EXPECT_EQ(user.messages(), std::vector<MessageRecord>{told(res::IDD_SAVE_DOCUMENT, "TAVREL: Please enter description")});
}

// FORMATS names the files saved beside the document; each is made before
// anything is saved, so a letterhead that will not do saves nothing and
// says why, naming it.
TEST_F(LibraryDialogsTest, FormatsAreSavedWithTheDocumentOrNothingIsSaved)
{
    // This is the part of the profile that all cases share; each case appends its own keys to it.
    const std::string profile = "[NTAVRELDIR]\nPATH=/opt/tavrel/help\nIDXFILE=/opt/tavrel/catalogue.cat\nDOCIDX=" +
                                index().string() + "\nDOC=" + folder().string() + "\n";
    const std::string letterhead = (scratch_.path() / "office.docx").string();
    // A .docx file is a zip archive, so these few bytes cannot serve as a letterhead.
    writeBytes(letterhead, "no zip");
    profile_.write(profile + "FORMATS=wri,odt\n");
    {
        ScriptedUser user;
        user.onDialog(res::IDD_SAVE_DOCUMENT, typeAndEnter("Lease"));
        SaveDocumentDialog dialog(session_, " The lease.");
        EXPECT_EQ(dialog.doModal(), res::IDOK);
        // Both formats carry the same number and differ in the extension alone. The index still
        // gets a single line, for 1.wri.
        EXPECT_EQ(namesIn(folder()), (std::vector<std::string>{"1.odt", "1.wri"}));
        // An .odt file is a zip archive too, and those begin with the letters PK.
        EXPECT_TRUE(readBytes(document("1.odt")).starts_with("PK"));
    }
    // The second row mixes a known format with an unknown one: the whole value is refused, and
    // docx is not saved on its own. The other two rows name a letterhead and a converter that
    // cannot be used.
    const struct {
        const char* name;
        std::string keys;
        std::string told;
    } refused[] = {
        {"letterhead no zip", "FORMATS=docx\nLETTERHEAD=" + letterhead + "\n",
         "TAVREL: The document is not saved: the letterhead " + letterhead + " cannot be used: it is not a zip archive"},
        {"unknown format", "FORMATS=docx,rtf\n",
         "TAVREL: The value of FORMATS in <ntavrel.ini> will not do: \"rtf\" is no format (wri, docx, odt or pdf)"},
        {"no converter", "FORMATS=pdf\nSOFFICE=/nonexistent/soffice\n",
         "TAVREL: The document is not saved: the converter /nonexistent/soffice is not there; install LibreOffice "
         "(the package libreoffice-writer-nogui) or name its soffice in SOFFICE"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        profile_.write(profile + row.keys);
        ScriptedUser user;
        user.onDialog(res::IDD_SAVE_DOCUMENT, typeAndEnter("Not saved"))
            .onMessage(row.told, Answer::Ok)
            .onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) { t.press(Key::Escape); });
        SaveDocumentDialog dialog(session_, " The lease.");
        EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
        // The state is still that of the one good save above: no line for document 2 and no file
        // left half made. The rows do not reset anything, so a leftover from one would also show
        // in the next.
        EXPECT_EQ(readBytes(index()), "1.wri Lease\r\n");
        EXPECT_EQ(namesIn(folder()), (std::vector<std::string>{"1.odt", "1.wri"}));
        EXPECT_EQ(user.messages(), std::vector<MessageRecord>{told(res::IDD_SAVE_DOCUMENT, row.told)});
    }
}

// Each failure is told, the index stays as it was, and the dialog stays
// open for another try or Cancel.
TEST_F(LibraryDialogsTest, ASaveThatFailsIsToldAndTheDialogStaysOpen)
{
    struct Row {
        const char* name;
        std::string index;
        std::string documentFolder;
        std::vector<MessageRecord> messages;
        std::vector<MessageRecord> onOpening = {};  // told before the dialog shows
    };
    const std::string notAFile = "TAVREL: The document index is not a plain file and is not used";
    const std::string tooLong = "/" + std::string(127, 'd');
    // The second row's folder name is 128 characters long, a slash and 127 d's. It brings two
    // messages, one with owner -1 and then the dialog's own. In the third row the index path is a
    // folder, which is told once on opening, with owner -1, and again when the save is tried.
    const Row rows[] = {
        {"no index, and its folder is missing", (scratch_.path() / "none" / "docs.idx").string(), folder().string(),
         {told(res::IDD_SAVE_DOCUMENT, "TAVREL: Unable to create file")}},
        {"the next document's path does not fit", index().string(), tooLong,
         {told(-1, "TAVREL: Unable to open <sys> file"), told(res::IDD_SAVE_DOCUMENT, "TAVREL: Unable to update <sys> file")}},
        {"the index is a folder, which must not be replaced", folder().string(), folder().string(),
         {told(res::IDD_SAVE_DOCUMENT, notAFile)}, {told(-1, notAFile)}},
    };
    // Written once, before the loop: all rows check these same bytes at the end, also the rows
    // whose profile points somewhere else.
    writeBytes(index(), three);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeProfile(row.index, row.documentFolder);
        ScriptedUser user;
        // Script steps are taken in order, so messages that come before the dialog shows must be
        // queued ahead of its first turn.
        for (const MessageRecord& m : row.onOpening)
            user.onMessage(m.text, Answer::Ok);
        user.onDialog(res::IDD_SAVE_DOCUMENT, typeAndEnter("Lease"));
        okToEach(user, row.messages);
        user.onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) { t.click(res::IDCANCEL); });
        SaveDocumentDialog dialog(session_);
        EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
        // From here to the end of the loop body this name hides the function told(). The rows
        // above have already used the function, so they are not affected.
        std::vector<MessageRecord> told = row.onOpening;
        told.insert(told.end(), row.messages.begin(), row.messages.end());
        EXPECT_EQ(user.messages(), told);
        EXPECT_EQ(readBytes(index()), three);
    }
}

// ---- Display

TEST_F(LibraryDialogsTest, DisplayOpensWithTheFirstDocumentSelected)
{
    threeDocuments();
    ScriptedUser user;
    user.onDialog(res::IDD_DISPLAY_DOCUMENT, "Display Document", [this](Turn& t) {
        EXPECT_EQ(listItems(*t.dialog(), documents), threeDescriptions);
        EXPECT_EQ(t.dialog()->listSelection(documents), 0);
        // Opening alone selects the first entry and puts its path in the session, before any key
        // is pressed. Enter then merely confirms it.
        EXPECT_EQ(session_.selectedDocumentPath, lookedUp("1.wri"));
        t.press(Key::Enter);
    });
    DisplayDocumentDialog dialog(session_);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    // The path outlives the dialog: the session is how the choice reaches the caller.
    EXPECT_EQ(session_.selectedDocumentPath, lookedUp("1.wri"));
}

// An old single-byte index reads as it always did; in a UTF-8 library its
// lines still show right beside the UTF-8 ones (listed here as UTF-8).
TEST_F(LibraryDialogsTest, DisplayShowsOldSingleByteLinesAsWritten)
{
    // The first two lines are Windows-1252 bytes, the third is UTF-8 for Łódź: C5 81, C3 B3, d, C5
    // BA. The split literals keep B and d from being read as part of the hex escape before them.
    const std::string lines = "1.wri Caf\xe9 cr\xe8me\r\n2.wri O\x92" "Brien\r\n3.wri \xc5\x81\xc3\xb3" "d\xc5\xba\r\n";
    struct Row {
        const char* charset;
        std::vector<std::string> shown;
    };
    // In a Windows-1252 library the bytes pass through unchanged. In a UTF-8 library the old lines
    // are converted, E9 to C3 A9 and 92 to E2 80 99, while the third line, already valid UTF-8, is
    // left as it is. The decision falls line by line, so both kinds can stand in one index.
    const Row rows[] = {
        {"windows-1252", {"Caf\xe9 cr\xe8me", "O\x92" "Brien", "\xc5\x81\xc3\xb3" "d\xc5\xba"}},
        {"utf-8", {"Caf\xc3\xa9 cr\xc3\xa8me", "O\xe2\x80\x99" "Brien", "\xc5\x81\xc3\xb3" "d\xc5\xba"}},
    };
    writeBytes(index(), lines);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.charset);
        profile_.write("[NTAVRELDIR]\nPATH=/opt/tavrel/help\nIDXFILE=/opt/tavrel/catalogue.cat\nDOCIDX=" +
                       index().string() + "\nDOC=" + folder().string() + "\nCHARSET=" + row.charset + "\n");
        ScriptedUser user;
        user.onDialog(res::IDD_DISPLAY_DOCUMENT, [&](Turn& t) {
            EXPECT_EQ(listItems(*t.dialog(), documents), row.shown);
            t.press(Key::Escape);
        });
        DisplayDocumentDialog dialog(session_);
        EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    }
    // The conversion is for showing only; the old lines are not rewritten in the index.
    EXPECT_EQ(readBytes(index()), lines);
    // The last row leaves the program in UTF-8, and the fixture does not undo that, so later tests
    // in this process would start with the wrong set.
    ui::setTextCharset(Charset::windows1252);
}

TEST_F(LibraryDialogsTest, DisplayTakesTheDocumentClickedOrDoubleClicked)
{
    threeDocuments();
    {
        ScriptedUser user;
        // Items count from 0, so item 2 is 3.wri. A double-click chooses and confirms in one go,
        // which is why no OK follows.
        user.onDialog(res::IDD_DISPLAY_DOCUMENT, [](Turn& t) { t.doubleClickItem(documents, 2); });
        DisplayDocumentDialog dialog(session_);
        EXPECT_EQ(dialog.doModal(), res::IDOK);
        EXPECT_EQ(session_.selectedDocumentPath, lookedUp("3.wri"));
    }
    ScriptedUser user;
    user.onDialog(res::IDD_DISPLAY_DOCUMENT, [this](Turn& t) {
        t.selectItem(documents, 1);
        // The session follows the selection at once, by mouse or by key, without waiting for OK.
        EXPECT_EQ(session_.selectedDocumentPath, lookedUp("2.wri"));
        t.press(Key::Down);
        EXPECT_EQ(session_.selectedDocumentPath, lookedUp("3.wri"));
        t.click(res::IDOK);
    });
    DisplayDocumentDialog dialog(session_);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(session_.selectedDocumentPath, lookedUp("3.wri"));
    EXPECT_EQ(readBytes(index()), three);
}

// With nothing to display the dialog ends with Cancel and leaves no path from
// an earlier choice for the main menu to open.
TEST_F(LibraryDialogsTest, DisplayWithNothingToOfferEndsWithCancel)
{
    // The optional index tells a missing file (nullopt) from one that exists but is empty. Both
    // lead to the same message.
    struct Row {
        const char* name;
        std::optional<std::string> index;
        std::vector<std::string> messages;
    };
    const Row rows[] = {
        {"no index", std::nullopt, {"TAVREL: No documents available"}},
        {"an empty index", "", {"TAVREL: No documents available"}},
        {"a first line naming no plain file", "../1.wri Elsewhere\r\n", {"TAVREL: Unable to get file name"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove(index());
        if (row.index)
            writeBytes(index(), *row.index);
        // A path that no row lists is planted here. It can be empty afterwards only if the dialog
        // cleared it.
        session_.selectedDocumentPath = lookedUp("7.wri");
        ScriptedUser user;
        for (const std::string& m : row.messages)
            user.onMessage(m, Answer::Ok);
        // The script has messages but no dialog turn, since the dialog ends by itself before the
        // user could act in it.
        DisplayDocumentDialog dialog(session_);
        EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
        // ASSERT rather than EXPECT, because the next line reads element 0.
        ASSERT_EQ(user.messages().size(), 1u);
        EXPECT_EQ(user.messages()[0], told(res::IDD_DISPLAY_DOCUMENT, row.messages[0]));
        EXPECT_TRUE(session_.selectedDocumentPath.empty());
    }
}

// ---- Remove

TEST_F(LibraryDialogsTest, RemovingTheSecondOfThreeKeepsTheOthersAndTheDialogOpen)
{
    threeDocuments();
    ScriptedUser user;
    user.onDialog(res::IDD_REMOVE_DOCUMENT, "Remove Document", [](Turn& t) {
            t.selectItem(documents, 1);
            t.click(res::IDOK);
        })
        .onMessage("TAVREL: Are you sure ?", Answer::Yes)
        .onDialog(res::IDD_REMOVE_DOCUMENT, [this](Turn& t) {
            // Checked while the dialog is still open: the removal is complete by the user's next
            // turn and does not wait for the dialog to end.
            EXPECT_EQ(readBytes(index()), "1.wri First will\r\n3.wri  Starts with a blank\r\n");
            EXPECT_FALSE(fs::exists(document("2.wri")));
            EXPECT_EQ(listItems(*t.dialog(), documents), (std::vector<std::string>{"First will", " Starts with a blank"}));
            // After a removal the list is read again and the selection returns to the first entry,
            // with the session's path following it. The Enter below therefore removes 1.wri.
            EXPECT_EQ(t.dialog()->listSelection(documents), 0);
            EXPECT_EQ(session_.selectedDocumentPath, lookedUp("1.wri"));
            t.press(Key::Enter);  // a second removal, of the new first
        })
        .onMessage("TAVREL: Are you sure ?", Answer::Yes)
        .onDialog(res::IDD_REMOVE_DOCUMENT, [](Turn& t) { t.click(res::IDCANCEL); });
    RemoveDocumentDialog dialog(session_);
    // Cancel closes the dialog but takes nothing back: both removals stand although the result is
    // IDCANCEL.
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    // The remaining document keeps its number and file name; entries are not renumbered.
    EXPECT_EQ(readBytes(index()), "3.wri  Starts with a blank\r\n");
    EXPECT_FALSE(fs::exists(document("1.wri")));
    EXPECT_EQ(readBytes(document("3.wri")), "3.wri");
    // No temporary file may stay behind beside the index once it has been rewritten.
    EXPECT_FALSE(fs::exists(scratch_.path() / "docs.tmp"));
    EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{areYouSure(Answer::Yes), areYouSure(Answer::Yes)}));
}

TEST_F(LibraryDialogsTest, NoToTheQuestionChangesNothing)
{
    threeDocuments();
    ScriptedUser user;
    user.onDialog(res::IDD_REMOVE_DOCUMENT, [](Turn& t) { t.doubleClickItem(documents, 2); })
        .onMessage("TAVREL: Are you sure ?", [this](Turn& t) {
            EXPECT_EQ(session_.selectedDocumentPath, lookedUp("3.wri"));  // asked for the entry double-clicked
            t.answer(Answer::No);
        })
        .onDialog(res::IDD_REMOVE_DOCUMENT, [](Turn& t) { t.press(Key::Escape); });
    RemoveDocumentDialog dialog(session_);
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    EXPECT_EQ(readBytes(index()), three);
    EXPECT_EQ(readBytes(document("3.wri")), "3.wri");
}

// The index line is what makes a document listed, so it goes even when there is no file to delete.
// The script holds the question alone, with no step for a message about the missing file.
TEST_F(LibraryDialogsTest, ADocumentWhoseFileIsAlreadyMissingStillLosesItsLine)
{
    threeDocuments();
    fs::remove(document("3.wri"));
    ScriptedUser user;
    user.onDialog(res::IDD_REMOVE_DOCUMENT, [](Turn& t) { t.doubleClickItem(documents, 2); })
        .onMessage("TAVREL: Are you sure ?", Answer::Yes)
        .onDialog(res::IDD_REMOVE_DOCUMENT, [](Turn& t) { t.click(res::IDCANCEL); });
    RemoveDocumentDialog dialog(session_);
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    EXPECT_EQ(readBytes(index()), "1.wri First will\r\n2.wri Lease for Main Street\r\n");
    EXPECT_EQ(readBytes(document("1.wri")), "1.wri");
    EXPECT_EQ(readBytes(document("2.wri")), "2.wri");
}

// After the last document the list is empty and nothing is selected: Remove
// then neither asks nor deletes.
TEST_F(LibraryDialogsTest, AfterTheLastDocumentRemoveHasNothingSelected)
{
    writeBytes(index(), "1.wri Only\r\n");
    writeBytes(document("1.wri"), "1.wri");
    // A file in the folder that the index does not name; the removal must leave it alone.
    writeBytes(document("2.wri"), "not listed");
    ScriptedUser user;
    // OK is clicked without choosing anything: the first entry is already selected when the dialog
    // opens.
    user.onDialog(res::IDD_REMOVE_DOCUMENT, [](Turn& t) { t.click(res::IDOK); })
        .onMessage("TAVREL: Are you sure ?", Answer::Yes);
    // The helper queues three further turns: OK on the empty list, the message, and Cancel. It has
    // to be called after the steps above, as the script runs in the order it was built.
    removeNothingAndCancel(user, session_, true);
    RemoveDocumentDialog dialog(session_);
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    EXPECT_EQ(readBytes(index()), "");
    EXPECT_EQ(readBytes(document("2.wri")), "not listed");
    EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{areYouSure(Answer::Yes),
                                                           told(res::IDD_REMOVE_DOCUMENT, "TAVREL: No Document Selected")}));

    // The next opening finds nothing to remove.
    ScriptedUser again;
    again.onMessage("TAVREL: No documents available", Answer::Ok);
    RemoveDocumentDialog next(session_);
    EXPECT_EQ(next.doModal(), res::IDCANCEL);
}

// Another user changes the index while the Remove dialog is open: the
// removal acts on the entry the user chose, wherever it stands by then, and
// only while it is still listed.
TEST_F(LibraryDialogsTest, RemoveActsOnTheChosenEntryWhateverAnotherUserChangedMeanwhile)
{
    const std::string listChanged =
        "TAVREL: The list of documents has changed meanwhile. Please choose the document again";
    threeDocuments();
    ScriptedUser user;
    user.onDialog(res::IDD_REMOVE_DOCUMENT, [this](Turn& t) {
            t.selectItem(documents, 2);
            // This moves 3.wri from position 2 to position 1 behind the open dialog. A removal by
            // position would miss it; one that goes by the entry still finds it.
            writeBytes(index(), "2.wri Lease for Main Street\r\n3.wri  Starts with a blank\r\n");  // the first went
            t.click(res::IDOK);
        })
        .onMessage("TAVREL: Are you sure ?", Answer::Yes)
        .onDialog(res::IDD_REMOVE_DOCUMENT, [this](Turn& t) {
            EXPECT_EQ(readBytes(index()), "2.wri Lease for Main Street\r\n");
            EXPECT_FALSE(fs::exists(document("3.wri")));
            EXPECT_EQ(readBytes(document("2.wri")), "2.wri");
            EXPECT_EQ(listItems(*t.dialog(), documents), std::vector<std::string>{"Lease for Main Street"});
            // Now the selected entry itself disappears. The question still comes first, and the
            // change is told only after Yes, with nothing deleted.
            writeBytes(index(), "");  // and now this one too
            t.click(res::IDOK);
        })
        .onMessage("TAVREL: Are you sure ?", Answer::Yes)
        .onMessage(listChanged, Answer::Ok)
        .onDialog(res::IDD_REMOVE_DOCUMENT, [](Turn& t) {
            EXPECT_EQ(t.dialog()->listCount(documents), 0);  // the list as it is now
            t.click(res::IDCANCEL);
        });
    RemoveDocumentDialog dialog(session_);
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    EXPECT_EQ(readBytes(document("2.wri")), "2.wri");  // its line went by another hand, the file stays
    EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{areYouSure(Answer::Yes), areYouSure(Answer::Yes),
                                                           told(res::IDD_REMOVE_DOCUMENT, listChanged)}));
}

TEST_F(LibraryDialogsTest, RemoveWithoutAnIndexSaysSoAndEnds)
{
    ScriptedUser user;
    user.onMessage("TAVREL: No documents available", Answer::Ok);
    RemoveDocumentDialog dialog(session_);
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    EXPECT_EQ(user.messages(), std::vector<MessageRecord>{told(res::IDD_REMOVE_DOCUMENT, "TAVREL: No documents available")});
}

// A look-up that fails while the Remove dialog is open is told, and Remove
// then has nothing to delete.
TEST_F(LibraryDialogsTest, ALookUpThatFailsLeavesNothingToRemove)
{
    // The second line is listed like any other, but its name leads out of the document folder and
    // the look-up refuses it. The good first line lets the dialog open.
    writeBytes(index(), "1.wri Good\r\n../2.wri Elsewhere\r\n");
    writeBytes(document("1.wri"), "1.wri");
    ScriptedUser user;
    // Selecting the entry is enough to bring the message; OK has not been clicked yet.
    user.onDialog(res::IDD_REMOVE_DOCUMENT, [](Turn& t) { t.selectItem(documents, 1); })
        .onMessage("TAVREL: Unable to get file name", Answer::Ok);
    // Passing false skips the check for an empty list, as both lines are still listed. The helper
    // does check that the session's path is empty: were the path of 1.wri still there, OK would go
    // on to remove that document.
    removeNothingAndCancel(user, session_, false);
    RemoveDocumentDialog dialog(session_);
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    EXPECT_EQ(readBytes(index()), "1.wri Good\r\n../2.wri Elsewhere\r\n");
    EXPECT_EQ(readBytes(document("1.wri")), "1.wri");
}

// ---- Pictures

TEST_F(LibraryDialogsTest, Screenshots)
{
    // One set of documents serves all three pictures, since each dialog is cancelled and changes
    // nothing for the next.
    threeDocuments();
    shootAndCancel<SaveDocumentDialog>(res::IDD_SAVE_DOCUMENT, "save-document",
                                       [](Turn& t) { t.typeText("Sublease of the flat on Elm Road"); });
    shootAndCancel<DisplayDocumentDialog>(res::IDD_DISPLAY_DOCUMENT, "display-document",
                                          [](Turn& t) { t.selectItem(documents, 1); });
    shootAndCancel<RemoveDocumentDialog>(res::IDD_REMOVE_DOCUMENT, "remove-document");
}

}  // namespace
}  // namespace tavrel
