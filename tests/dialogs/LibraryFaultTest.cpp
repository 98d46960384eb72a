// The save, display and remove dialogs when the index or the disk fails
// them: an index that cannot be read, a folder where the index should be, a
// disk that takes no more bytes, an index that vanishes between two steps.
// Each is told with the dialog's own message, and no document file or index
// line is lost on the way.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "LibraryDialogTest.h"
#include "library/DisplayDocumentDialog.h"
#include "library/FileSystem.h"
#include "library/RemoveDocumentDialog.h"
#include "library/SaveDocumentDialog.h"
#include "platform/ui/MessageBox.h"
#include "resources/ProgramSession.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"

namespace tavrel {
namespace {

using namespace test;

constexpr int noOwner = -1;

// The index opens as a file without read permission does once `allowed`
// opens of it have been made; everything else goes to the disk.
class IndexUnreadableAfter : public FileSystem {
public:
    explicit IndexUnreadableAfter(int allowed) : allowed_(allowed) {}
    int open(const std::string& path, int flags, mode_t mode) override
    {
        if (path.ends_with("docs.idx") && reads_++ >= allowed_)
            return errno = EACCES, -1;
        return FileSystem::open(path, flags, mode);
    }

private:
    int allowed_;
    int reads_ = 0;
};

class LibraryFaultTest : public LibraryDialogTest {
protected:
    LibraryFaultTest() : LibraryDialogTest("library-faults") {}

    // Every document file that is left holds its own name.
    void expectDocuments(const std::vector<std::string>& names) const
    {
        for (const char* name : {"1.wri", "2.wri", "3.wri", "4.wri"}) {
            const bool kept = std::find(names.begin(), names.end(), name) != names.end();
            EXPECT_EQ(fs::exists(document(name)), kept) << name;
            if (kept) {
                EXPECT_EQ(readBytes(document(name)), name);
            }
        }
    }

    // The dialog, on an index that reads as unreadable after `readsAllowed`
    // reads, ends with Cancel once the user has seen `messages`.
    template <class LibraryDialog>
    void expectCancelAfter(int readsAllowed, const std::vector<MessageRecord>& messages)
    {
        IndexUnreadableAfter files(readsAllowed);
        ScriptedUser user;
        okToEach(user, messages);
        LibraryDialog dialog(session_, files);
        EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
        EXPECT_EQ(user.messages(), messages);
    }
};

// ---- Save: the line cannot be added; the index stays as it was and the
// dialog stays open for another try.

TEST_F(LibraryFaultTest, ASaveThatCannotAddItsLineLeavesTheIndexAsItWas)
{
    struct Row {
        const char* name;
        bool withIndex;
        std::function<void()> fault;       // made after the dialog has opened
        rlim_t diskBytes;                  // RLIM_INFINITY: the disk has room
        int readsAllowed;                  // of the index, before it reads as unreadable
        std::vector<MessageRecord> messages;
    };
    const auto nothing = [] {};
    const Row rows[] = {
        {"the disk is full when the line is appended", true, nothing, three.size(), 1 << 20,
         {told(res::IDD_SAVE_DOCUMENT, "TAVREL: Unable to append file")}},
        {"the disk is full at the first save", false, nothing, 0, 1 << 20,
         {told(res::IDD_SAVE_DOCUMENT, "TAVREL: Unable to create file")}},
        {"the index cannot be read", true, nothing, RLIM_INFINITY, 0,
         {told(noOwner, "TAVREL: Unable to open <sys> file"), told(res::IDD_SAVE_DOCUMENT, "TAVREL: Unable to update <sys> file")}},
        {"the index is replaced by a folder while the dialog is open", true,
         [this] {
             fs::remove(index());
             fs::create_directories(index() / "busy");
         },
         RLIM_INFINITY, 1 << 20,
         {told(res::IDD_SAVE_DOCUMENT, std::string(indexMessages::notAFile))}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(index());
        if (row.withIndex)
            threeDocuments();
        IndexUnreadableAfter files(row.readsAllowed);
        ScriptedUser user;
        user.onDialog(res::IDD_SAVE_DOCUMENT, [&](Turn& t) {
            row.fault();
            t.typeText("Lease");
            t.press(Key::Enter);
        });
        okToEach(user, row.messages);
        user.onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) { t.click(res::IDCANCEL); });
        int result = 0;
        {
            const FullDisk disk(row.diskBytes);
            SaveDocumentDialog dialog(session_, "", files);
            result = dialog.doModal();
        }
        EXPECT_EQ(result, res::IDCANCEL);
        EXPECT_EQ(user.messages(), row.messages);
        if (row.withIndex)
            expectDocuments({"1.wri", "2.wri", "3.wri"});
        if (fs::is_regular_file(index())) {
            EXPECT_EQ(readBytes(index()), three);
        } else {
            EXPECT_TRUE(!row.withIndex || fs::is_directory(index()));
        }
        EXPECT_FALSE(fs::exists(temporary()));
    }
}

// An index deleted while the dialog is open starts again, and the new
// document takes a number whose file does not exist: no earlier document is
// written over.
TEST_F(LibraryFaultTest, AnIndexDeletedWhileTheSaveDialogIsOpenStartsAgainPastTheDocumentsLeft)
{
    threeDocuments();
    ScriptedUser user;
    user.onDialog(res::IDD_SAVE_DOCUMENT, [this](Turn& t) {
        EXPECT_EQ(listItems(*t.dialog(), res::IDC_SAVED_DESCRIPTIONS), threeDescriptions);
        fs::remove(index());
        t.typeText("Lease");
        t.press(Key::Enter);
    });
    SaveDocumentDialog dialog(session_, "4.wri");
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(readBytes(index()), "4.wri Lease\r\n");
    EXPECT_EQ(dialog.savedDocumentPath(), document("4.wri").string());
    expectDocuments({"1.wri", "2.wri", "3.wri", "4.wri"});
    EXPECT_TRUE(user.messages().empty());
}

// ---- Display

TEST_F(LibraryFaultTest, DisplayWithAnIndexItCannotUseEndsWithCancelAndNoPath)
{
    struct Row {
        const char* name;
        std::function<void()> setUp;
        int readsAllowed;
        std::vector<MessageRecord> messages;
    };
    const Row rows[] = {
        {"the index is a folder", [this] { fs::create_directories(index() / "busy"); }, 1 << 20,
         {told(noOwner, std::string(indexMessages::notAFile)),
          told(res::IDD_DISPLAY_DOCUMENT, "TAVREL: No documents available")}},
        {"the index cannot be read", [this] { threeDocuments(); }, 0,
         {told(res::IDD_DISPLAY_DOCUMENT, "TAVREL: No documents available")}},
        {"the index vanishes between the list and the first look-up", [this] { threeDocuments(); }, 1,
         {told(noOwner, "TAVREL: Unable to open <sys> file"), told(res::IDD_DISPLAY_DOCUMENT, "TAVREL: Unable to get file name")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(index());
        row.setUp();
        const std::string before = fs::is_regular_file(index()) ? readBytes(index()) : "";
        session_.selectedDocumentPath = lookedUp("7.wri");
        expectCancelAfter<DisplayDocumentDialog>(row.readsAllowed, row.messages);
        EXPECT_TRUE(session_.selectedDocumentPath.empty());
        if (fs::is_regular_file(index())) {
            EXPECT_EQ(readBytes(index()), before);
        }
    }
}

// The index deleted while the dialog is open: the next click is told, and
// Display then leaves no path for the main menu to open.
TEST_F(LibraryFaultTest, AnIndexDeletedWhileTheDisplayDialogIsOpenLeavesNoPath)
{
    threeDocuments();
    ScriptedUser user;
    user.onDialog(res::IDD_DISPLAY_DOCUMENT, [this](Turn& t) {
            EXPECT_EQ(session_.selectedDocumentPath, lookedUp("1.wri"));
            fs::remove(index());
            t.selectItem(documents, 2);
        })
        .onMessage("TAVREL: Unable to open <sys> file", Answer::Ok)
        .onMessage("TAVREL: Unable to get file name", Answer::Ok)
        .onDialog(res::IDD_DISPLAY_DOCUMENT, [this](Turn& t) {
            EXPECT_TRUE(session_.selectedDocumentPath.empty());
            t.click(res::IDOK);
        });
    DisplayDocumentDialog dialog(session_);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_TRUE(session_.selectedDocumentPath.empty());
    EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{told(noOwner, "TAVREL: Unable to open <sys> file"),
                                                           told(res::IDD_DISPLAY_DOCUMENT, "TAVREL: Unable to get file name")}));
    expectDocuments({"1.wri", "2.wri", "3.wri"});
}

// ---- Remove

// The line cannot be removed: the confirmed document keeps its file, as the
// file goes only after its line, and every other document and line is kept.
TEST_F(LibraryFaultTest, ALineThatCannotBeRemovedKeepsEveryDocument)
{
    struct Row {
        const char* name;
        std::function<void()> afterConfirming;  // while "Are you sure ?" is up
        rlim_t diskBytes;
        std::optional<std::string> indexAfter;  // nothing: no index is left
        std::string message;
    };
    const std::string unableToUpdate = "TAVREL: Unable to update <sys> file.";
    const Row rows[] = {
        {"the index vanishes between the question and the removal", [this] { fs::remove(index()); }, RLIM_INFINITY,
         std::nullopt, unableToUpdate},
        {"the index becomes a folder meanwhile",
         [this] {
             fs::remove(index());
             fs::create_directories(index() / "busy");
         },
         RLIM_INFINITY, std::nullopt, std::string(indexMessages::notAFile)},
        {"the disk is full when the index is rewritten", [] {}, 10, three, unableToUpdate},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(index());
        threeDocuments();
        ScriptedUser user;
        user.onDialog(res::IDD_REMOVE_DOCUMENT, [](Turn& t) {
                t.selectItem(documents, 1);
                t.click(res::IDOK);
            })
            .onMessage("TAVREL: Are you sure ?", [&](Turn& t) {
                row.afterConfirming();
                t.answer(Answer::Yes);
            })
            .onMessage(row.message, Answer::Ok)
            .onDialog(res::IDD_REMOVE_DOCUMENT, [](Turn& t) {
                EXPECT_EQ(listItems(*t.dialog(), documents), threeDescriptions);
                t.click(res::IDCANCEL);
            });
        int result = 0;
        {
            const FullDisk disk(row.diskBytes);
            RemoveDocumentDialog dialog(session_);
            result = dialog.doModal();
        }
        EXPECT_EQ(result, res::IDCANCEL);
        EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{areYouSure(), told(res::IDD_REMOVE_DOCUMENT, row.message)}));
        if (row.indexAfter) {
            EXPECT_EQ(readBytes(index()), *row.indexAfter);
        } else {
            EXPECT_FALSE(fs::is_regular_file(index()));
        }
        EXPECT_FALSE(fs::exists(temporary()));
        expectDocuments({"1.wri", "2.wri", "3.wri"});
    }
}

// The removal is done but the index cannot be read back: the list is
// emptied, nothing is selected, and the index keeps the other two lines.
TEST_F(LibraryFaultTest, AnIndexThatCannotBeReadBackAfterARemovalEmptiesTheList)
{
    threeDocuments();
    IndexUnreadableAfter files(4);  // the list, the first look-up, the click's look-up and the removal's own read
    ScriptedUser user;
    user.onDialog(res::IDD_REMOVE_DOCUMENT, [](Turn& t) {
            t.selectItem(documents, 1);
            t.click(res::IDOK);
        })
        .onMessage("TAVREL: Are you sure ?", Answer::Yes)
        .onMessage("TAVREL: Unable to open <sys>", Answer::Ok);
    removeNothingAndCancel(user, session_, true);
    RemoveDocumentDialog dialog(session_, files);
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{areYouSure(), told(res::IDD_REMOVE_DOCUMENT, "TAVREL: Unable to open <sys>"),
                                                           told(res::IDD_REMOVE_DOCUMENT, "TAVREL: No Document Selected")}));
    EXPECT_EQ(readBytes(index()), "1.wri First will\r\n3.wri  Starts with a blank\r\n");
    expectDocuments({"1.wri", "3.wri"});
}

TEST_F(LibraryFaultTest, RemoveWithAnIndexItCannotReadOrThatIsAFolderSaysSoAndEnds)
{
    struct Row {
        const char* name;
        bool folder;
        int readsAllowed;
        std::vector<MessageRecord> messages;
    };
    const Row rows[] = {
        {"the index cannot be read", false, 0, {told(res::IDD_REMOVE_DOCUMENT, "TAVREL: No documents available")}},
        {"the index is a folder", true, 1 << 20,
         {told(noOwner, std::string(indexMessages::notAFile)),
          told(res::IDD_REMOVE_DOCUMENT, "TAVREL: No documents available")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(index());
        threeDocuments();
        if (row.folder) {
            fs::remove(index());
            fs::create_directories(index() / "busy");
        }
        expectCancelAfter<RemoveDocumentDialog>(row.readsAllowed, row.messages);
        expectDocuments({"1.wri", "2.wri", "3.wri"});
        if (!row.folder) {
            EXPECT_EQ(readBytes(index()), three);
        }
    }
}

}  // namespace
}  // namespace tavrel
