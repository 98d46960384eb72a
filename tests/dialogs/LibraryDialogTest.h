#pragma once

// A profile naming an index and a document folder of the test's own, for the
// tests of the save, display and remove dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/ProgramSession.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TestProfile.h"

namespace tavrel::test {

inline constexpr int documents = res::IDC_DOCUMENT_LIST;
inline const std::string three = "1.wri First will\r\n2.wri Lease for Main Street\r\n3.wri  Starts with a blank\r\n";
inline const std::vector<std::string> threeDescriptions = {"First will", "Lease for Main Street",
                                                           " Starts with a blank"};

inline MessageRecord told(int owner, const std::string& text)
{
    return {owner, text, productCaption, MessageIcon::None, MessageButtons::Ok, Answer::Ok};
}
inline MessageRecord areYouSure(Answer answer = Answer::Yes)
{
    return {res::IDD_REMOVE_DOCUMENT, "TAVREL: Are you sure ?", productCaption, MessageIcon::Question,
            MessageButtons::YesNo, answer};
}

// The user takes each of these messages with OK, in turn.
inline void okToEach(ScriptedUser& user, const std::vector<MessageRecord>& messages)
{
    for (const MessageRecord& m : messages)
        user.onMessage(m.text, Answer::Ok);
}

// Remove with nothing selected (and, when `listEmpty`, nothing listed): the
// user is told so, and then cancels.
inline void removeNothingAndCancel(ScriptedUser& user, const ProgramSession& session, bool listEmpty)
{
    user.onDialog(res::IDD_REMOVE_DOCUMENT, [&session, listEmpty](Turn& t) {
            if (listEmpty) {
                EXPECT_EQ(t.dialog()->listCount(documents), 0);
            }
            EXPECT_TRUE(session.selectedDocumentPath.empty());
            t.click(res::IDOK);
        })
        .onMessage("TAVREL: No Document Selected", Answer::Ok)
        .onDialog(res::IDD_REMOVE_DOCUMENT, [](Turn& t) { t.click(res::IDCANCEL); });
}

class LibraryDialogTest : public testing::Test {
protected:
    explicit LibraryDialogTest(const std::string& scratchName) : scratch_(scratchName)
    {
        ui::useResources(res::programResources());
        fs::create_directories(folder());
        writeProfile(index().string(), folder().string());
    }

    void writeProfile(const std::string& indexPath, const std::string& documentFolder) const
    {
        profile_.write("[NTAVRELDIR]\nPATH=/opt/tavrel/help\nIDXFILE=/opt/tavrel/catalogue.cat\nDOCIDX=" + indexPath +
                       "\nDOC=" + documentFolder + "\n");
    }
    fs::path index() const { return scratch_.path() / "docs.idx"; }
    fs::path temporary() const { return scratch_.path() / "docs.tmp"; }
    fs::path folder() const { return scratch_.path() / "docs"; }
    fs::path document(const std::string& name) const { return folder() / name; }
    // The path as the index look-up gives it: DOC, a backslash and the name.
    std::string lookedUp(const std::string& name) const { return folder().string() + "\\" + name; }

    // Three documents, each file holding its own name.
    void threeDocuments() const
    {
        writeBytes(index(), three);
        for (const char* name : {"1.wri", "2.wri", "3.wri"})
            writeBytes(document(name), name);
    }

    TestProfile profile_;
    ProgramSession session_;
    ScratchFolder scratch_;
};

}  // namespace tavrel::test
