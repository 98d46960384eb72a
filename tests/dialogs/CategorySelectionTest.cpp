// The category selection dialog as a user meets it: browsing the fixture
// tree (tests/catalogue/fixtures/tree), descriptions, separators, choosing a
// document, and the tree coming back at the next opening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CategoryDialogTest.h"
#include "catalogue/CategorySelectionDialog.h"
#include "platform/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "resources/ProgramSession.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"

namespace tavrel {
namespace {

using namespace test;

constexpr int description = res::IDC_CATEGORY_DESCRIPTION;

// Housing, Leases and Sharing opened, in this order.
const std::vector<std::string> browsed = {
    "-<Housing>", "  -<Leases>", "        Residential lease", "        -----------", "        Shop lease",
    "  -<Sharing>", "    -<Roommates>", "    -<Nothing below>", "  -<Missing>", "-<Money>",
};
const std::vector<std::string> browsedStored = {
    "1;I; 1-<Housing>",
    "1;1;D; 2  -<Leases>;\\lists\\leases.lst",
    "lease.bld Residential lease@\\lists\\leases.lst",
    "9999.xxx -----------@\\lists\\leases.lst",
    "shop.bld Shop lease@\\lists\\leases.lst",
    "1;2;I; 2  -<Sharing>",
    "1;2;1;D; 3    -<Roommates>;\\lists\\roommates.lst",
    "1;2;2;I; 3    -<Nothing below>",
    "1;3;D; 2  -<Missing>;\\lists\\missing.lst",
    "2;I; 1-<Money>",
};

void browse(Turn& t)
{
    t.doubleClickItem(tree, 0);  // Housing
    t.doubleClickItem(tree, 1);  // Leases
    t.doubleClickItem(tree, 5);  // Sharing
}

class CategorySelectionTest : public CategoryDialogTest {
protected:
    CategorySelectionTest() : CategoryDialogTest("category") {}
};

TEST_F(CategorySelectionTest, WithoutASavedTreeItOpensWithTheTopLevelOnly)
{
    ScriptedUser user;
    user.onDialog(res::IDD_CATEGORY_SELECTION, "Document Category Selection", [](Turn& t) {
        ui::Dialog& d = *t.dialog();
        EXPECT_EQ(listItems(d, tree), topLevel);
        EXPECT_EQ(listItems(d, stored), (std::vector<std::string>{"1;I; 1-<Housing>", "2;I; 1-<Money>"}));
        EXPECT_FALSE(d.isItemVisible(stored));
        EXPECT_EQ(d.listSelection(tree), -1);
        EXPECT_EQ(d.listCount(description), 0);
        EXPECT_FALSE(d.isItemVisible(res::IDC_CATEGORY_EXAMPLE));
        EXPECT_FALSE(d.isItemEnabled(res::IDC_CATEGORY_EXAMPLE));
        const ui::Rect r = d.windowRect();
        EXPECT_EQ((ui::Point{r.left, r.top}), ui::centredPosition(ui::screenRect(), r));
        t.press(Key::Escape);
    });
    EXPECT_EQ(run(), res::IDCANCEL);
    EXPECT_TRUE(user.messages().empty());
    EXPECT_FALSE(fs::exists(listState()));
}

// The dialog checks no settings: it keeps the catalogue path the last
// settings check left, as it was when the dialog was built.
TEST_F(CategorySelectionTest, TheCataloguePathIsTheOneSetWhenTheDialogWasBuilt)
{
    ScriptedUser user;
    user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
        EXPECT_EQ(listItems(*t.dialog(), tree), topLevel);
        t.click(res::IDCANCEL);
    });
    CategorySelectionDialog dialog(session_, nullptr, 0);
    session_.idxFileValue = (scratch_.path() / "nowhere.cat").string();
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    EXPECT_TRUE(user.messages().empty());
}

// What opens and closes is the category tree's to decide; the dialog shows
// both of its lists after each double-click.
TEST_F(CategorySelectionTest, DoubleClicksOpenAndCloseNodesAndDocumentLists)
{
    ScriptedUser user;
    user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
        ui::Dialog& d = *t.dialog();
        browse(t);
        EXPECT_EQ(listItems(d, tree), browsed);
        EXPECT_EQ(listItems(d, stored), browsedStored);
        t.doubleClickItem(tree, 0);  // Housing closes with all of it
        EXPECT_EQ(listItems(d, tree), topLevel);
        EXPECT_EQ(listItems(d, stored), (std::vector<std::string>{"1;I; 1-<Housing>", "2;I; 1-<Money>"}));
        t.click(res::IDCANCEL);
    });
    EXPECT_EQ(run(), res::IDCANCEL);
    EXPECT_TRUE(user.messages().empty());
}

// The lines are the tree's; the dialog shows them, and replaces them at each
// click, also by none.
TEST_F(CategorySelectionTest, ASingleClickShowsTheDescriptionOfANodeOrADocument)
{
    ScriptedUser user;
    user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
        ui::Dialog& d = *t.dialog();
        browse(t);
        const struct {
            int item;
            std::vector<std::string> lines;
        } rows[] = {
            {2, {"A lease of a house.", "Month to month."}},
            {1, {"Leases of all kinds."}},
            {4, {}},  // the shop lease has no description lines
        };
        for (const auto& row : rows) {
            t.selectItem(tree, row.item);
            EXPECT_EQ(d.listSelection(tree), row.item);
            EXPECT_EQ(listItems(d, description), row.lines) << "item " << row.item;
        }
        EXPECT_EQ(listItems(d, tree), browsed);  // single clicks open nothing
        t.click(res::IDCANCEL);
    });
    EXPECT_EQ(run(), res::IDCANCEL);
    EXPECT_EQ(session_.scriptPath, "\\lists\\shop.bld");
    EXPECT_EQ(session_.dialogCaption, "Shop lease");
}

// As after an interview: the document just made is still the choice. Tabbing
// into the tree selects nothing, so Enter accepts that document again.
TEST_F(CategorySelectionTest, FocusInTheTreeIsNoSelection)
{
    session_.scriptPath = "\\lists\\lease.bld";
    ScriptedUser user;
    user.onDialog(res::IDD_CATEGORY_SELECTION, [this](Turn& t) {
        ui::Dialog& d = *t.dialog();
        EXPECT_EQ(d.focusedItem(), tree);  // where the dialog opens
        EXPECT_EQ(d.listSelection(tree), -1);
        t.press(Key::Tab);
        t.press(Key::BackTab);
        EXPECT_EQ(d.focusedItem(), tree);
        EXPECT_EQ(d.listSelection(tree), -1);
        EXPECT_EQ(d.listCount(description), 0);
        EXPECT_EQ(session_.scriptPath, "\\lists\\lease.bld");
        t.press(Key::Enter);
    });
    EXPECT_EQ(run(), res::IDOK);
    EXPECT_TRUE(user.messages().empty());
    EXPECT_EQ(session_.scriptPath, "\\lists\\lease.bld");
}

// The arrow keys select; Right or "+" opens a closed node as a double-click
// does, Left or "-" closes an open one; neither acts on a document.
TEST_F(CategorySelectionTest, TheKeyboardBrowsesTheTree)
{
    ScriptedUser user;
    user.onDialog(res::IDD_CATEGORY_SELECTION, [this](Turn& t) {
        ui::Dialog& d = *t.dialog();
        d.setFocusTo(tree);
        t.press(Key::Down);
        EXPECT_EQ(d.listSelection(tree), 0);
        EXPECT_EQ(listItems(d, description), std::vector<std::string>{"Homes and shops."});
        t.press(Key::Right);  // Housing opens
        EXPECT_EQ(d.listCount(tree), 5);
        t.press(Key::Right);  // and stays open
        EXPECT_EQ(d.listCount(tree), 5);
        EXPECT_EQ(d.listSelection(tree), 0);
        t.press(Key::Down);
        t.typeText("+");  // Leases opens
        EXPECT_EQ(d.listCount(tree), 8);
        t.press(Key::Down);
        t.press(Key::Right);  // a document is not chosen by it
        t.typeText("+");
        EXPECT_EQ(d.listSelection(tree), 2);
        EXPECT_EQ(session_.scriptPath, "\\lists\\lease.bld");
        t.press(Key::Left);
        t.typeText("-");
        EXPECT_EQ(d.listCount(tree), 8);
        t.press(Key::Up);
        t.typeText("-");  // Leases closes
        EXPECT_EQ(d.listCount(tree), 5);
        t.press(Key::Left);  // closed already
        EXPECT_EQ(d.listCount(tree), 5);
        t.press(Key::Up);
        t.press(Key::Left);  // Housing closes
        EXPECT_EQ(listItems(d, tree), topLevel);
        EXPECT_EQ(d.listSelection(tree), 0);
        t.press(Key::Enter);  // OK, with a node chosen
        t.press(Key::Escape);
    });
    user.onMessage("TAVREL: Please select a document", Answer::Ok);
    EXPECT_EQ(run(), res::IDCANCEL);
}

TEST_F(CategorySelectionTest, ASeparatorPassesTheSelectionOnForTheMouseAndTheArrowKeys)
{
    ScriptedUser user;
    user.onDialog(res::IDD_CATEGORY_SELECTION, [this](Turn& t) {
        ui::Dialog& d = *t.dialog();
        browse(t);
        t.selectItem(tree, 3);  // the separator
        EXPECT_EQ(d.listSelection(tree), 4);
        EXPECT_EQ(session_.scriptPath, "\\lists\\shop.bld");

        t.press(Key::Up);  // lands on the separator, and so below it again
        EXPECT_EQ(d.listSelection(tree), 4);
        t.selectItem(tree, 2);
        t.press(Key::Down);
        EXPECT_EQ(d.listSelection(tree), 4);
        EXPECT_EQ(session_.dialogCaption, "Shop lease");

        // A double-click on the separator acts on the item below it.
        t.doubleClickItem(tree, 3);
    });
    EXPECT_EQ(run(), res::IDOK);
    EXPECT_EQ(session_.scriptPath, "\\lists\\shop.bld");
}

TEST_F(CategorySelectionTest, ASeparatorThatIsTheLastItemStaysSelectedAndIsNoDocument)
{
    ScriptedUser user;
    user.onDialog(res::IDD_CATEGORY_SELECTION, [this](Turn& t) {
            ui::Dialog& d = *t.dialog();
            t.doubleClickItem(tree, 1);  // Money
            t.doubleClickItem(tree, 2);  // Loans: the note, then a separator
            t.selectItem(tree, 3);
            EXPECT_EQ(session_.scriptPath, "\\other\\note.bld");
            t.selectItem(tree, 4);
            EXPECT_EQ(d.listSelection(tree), 4);
            EXPECT_EQ(d.listCount(description), 0);
            t.click(res::IDOK);
        })
        .onMessage("TAVREL: Please select a document", Answer::Ok)
        .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) { t.click(res::IDCANCEL); });
    EXPECT_EQ(run(), res::IDCANCEL);
}

TEST_F(CategorySelectionTest, ADoubleClickOnADocumentChoosesItAndTheNextOpeningRestoresTheTree)
{
    {
        ScriptedUser user;
        user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
            browse(t);
            t.doubleClickItem(tree, 2);
        });
        EXPECT_EQ(run(), res::IDOK);
        EXPECT_TRUE(user.messages().empty());
    }
    EXPECT_EQ(session_.scriptPath, "\\lists\\lease.bld");
    EXPECT_EQ(session_.dialogCaption, "Residential lease");
    ASSERT_TRUE(fs::exists(listState()));

    ScriptedUser user;
    user.onDialog(res::IDD_CATEGORY_SELECTION, [this](Turn& t) {
        EXPECT_EQ(listItems(*t.dialog(), tree), browsed);
        EXPECT_EQ(listItems(*t.dialog(), stored), browsedStored);
        EXPECT_EQ(t.dialog()->listSelection(tree), -1);
        EXPECT_FALSE(fs::exists(listState()));
        t.press(Key::Enter);  // OK without a click takes the last document again
    });
    EXPECT_EQ(run(), res::IDOK);
    EXPECT_EQ(session_.scriptPath, "\\lists\\lease.bld");
}

TEST_F(CategorySelectionTest, OkOnANodeRefusesButSavesTheTreeForTheOpeningAfterCancel)
{
    session_.scriptPath = "\\lists\\lease.bld";  // from an earlier interview
    {
        ScriptedUser user;
        user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
                browse(t);
                t.selectItem(tree, 5);
                t.click(res::IDOK);
            })
            .onMessage("TAVREL: Please select a document", Answer::Ok)
            .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) { t.click(res::IDCANCEL); });
        EXPECT_EQ(run(), res::IDCANCEL);
        EXPECT_EQ(user.messages(), std::vector<MessageRecord>{dialogError("TAVREL: Please select a document")});
    }
    ScriptedUser user;
    user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
        EXPECT_EQ(listItems(*t.dialog(), tree), browsed);
        t.click(res::IDCANCEL);
    });
    EXPECT_EQ(run(), res::IDCANCEL);
    EXPECT_FALSE(fs::exists(listState()));
}

TEST_F(CategorySelectionTest, AListThatCannotBeOpenedIsNamedAndTheTreeStaysAsItWas)
{
    ScriptedUser user;
    user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
            t.doubleClickItem(tree, 0);
            t.doubleClickItem(tree, 3);  // Missing
        })
        .onMessage("TAVREL: File <\\lists\\missing.lst> done not exist", Answer::Ok)
        .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
            EXPECT_EQ(listItems(*t.dialog(), tree),
                      (std::vector<std::string>{"-<Housing>", "  -<Leases>", "  -<Sharing>", "  -<Missing>", "-<Money>"}));
            t.click(res::IDCANCEL);
        });
    EXPECT_EQ(run(), res::IDCANCEL);
    EXPECT_EQ(user.messages(), std::vector<MessageRecord>{dialogError("TAVREL: File <\\lists\\missing.lst> done not exist")});
}

TEST_F(CategorySelectionTest, WithoutACatalogueTheListsStayEmptyAndOnlyCancelLeaves)
{
    session_.idxFileValue = (scratch_.path() / "nowhere.cat").string();
    session_.scriptPath = "\\lists\\lease.bld";
    writeBytes(listState(), "-<Money>\n###############################\n2;I; 1-<Money>\n");
    const std::string saved = readBytes(listState());
    ScriptedUser user;
    user.onMessage("TAVREL: Unable to open input file", Answer::Ok)
        .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
            EXPECT_EQ(t.dialog()->listCount(tree), 0);
            EXPECT_EQ(t.dialog()->listCount(stored), 0);
            t.press(Key::Enter);
        })
        .onMessage("TAVREL: Please select a document", Answer::Ok)
        .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) { t.closeWindow(); });
    EXPECT_EQ(run(), res::IDCANCEL);
    EXPECT_EQ(user.messages(),
              (std::vector<MessageRecord>{{res::IDD_CATEGORY_SELECTION, "TAVREL: Unable to open input file",
                                           test::productCaption, MessageIcon::None, MessageButtons::Ok, Answer::Ok},
                                          dialogError("TAVREL: Please select a document")}));
    EXPECT_EQ(readBytes(listState()), saved);  // left for an opening that finds the catalogue
}

// Without TEMP the tree is kept in "\list.tmp", which lies in the
// catalogue's folder like every other path that begins with "\".
TEST_F(CategorySelectionTest, WithoutTempTheUserIsToldAndTheTreeIsKeptBesideTheCatalogue)
{
    profile_.write("[NTAVRELDIR]\nTEMP=\n");
    {
        ScriptedUser user;
        user.onMessage("TAVREL: Unable to read TEMP from <ntavrel.ini>", Answer::Ok)
            .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
                t.doubleClickItem(tree, 1);
                t.doubleClickItem(tree, 2);
                t.doubleClickItem(tree, 3);
            });
        EXPECT_EQ(run(), res::IDOK);
        EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{{-1, "TAVREL: Unable to read TEMP from <ntavrel.ini>",
                                                                test::productCaption, MessageIcon::Error,
                                                                MessageButtons::Ok, Answer::Ok}}));
    }
    EXPECT_TRUE(fs::exists(scratch_.path() / "list.tmp"));
    EXPECT_EQ(session_.scriptPath, "\\other\\note.bld");
    EXPECT_EQ(session_.dialogCaption, "Promissory note");
}

TEST(CategorySelectionScreenshot, TheBundledCatalogueWithAnOpenTreeAndADescription)
{
    ui::useResources(res::programResources());
    TestProfile profile;
    ProgramSession session;
    ScratchFolder temp("category-shot");
    profile.write("[NTAVRELDIR]\nTEMP=" + temp.path().string() + "\n");
    session.idxFileValue = TAVREL_SOURCE_DIR "/data/catalogue.cat";
    ScriptedUser user;
    user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
        t.doubleClickItem(tree, 0);  // Housing and Property
        t.doubleClickItem(tree, 1);  // Renting a Home
        t.doubleClickItem(tree, 2);  // Leases
        t.selectItem(tree, 3);       // the lease itself
        ASSERT_GT(t.dialog()->listCount(description), 0);
        shoot(t, "category-selection");
        t.click(res::IDCANCEL);
    });
    CategorySelectionDialog dialog(session, nullptr, 0);
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
}

}  // namespace
}  // namespace tavrel
