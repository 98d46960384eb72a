// The category selection dialog when its files fail it: a catalogue or a
// document list that is a folder or vanishes between two steps, a tree that
// cannot be saved, and catalogues of 100,000 lines and of binary garbage. The
// fixture tree is tests/catalogue/fixtures/tree.
#include <gtest/gtest.h>


#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../gui/TestProfile.h"
#include "DialogTestSupport.h"
#include "catalogue/CategorySelectionDialog.h"
#include "platform/Settings.h"
#include "platform/ui/MessageBox.h"
#include "resources/ProgramSession.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"

namespace tavrel {
namespace {

using namespace dialogtest;
using ui::Answer;
using ui::MessageButtons;
using ui::MessageIcon;
using ui::MessageRecord;
using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;

constexpr int tree = res::IDC_CATEGORY_TREE;
constexpr int stored = res::IDC_CATEGORY_STORED;

const std::vector<std::string> topLevel = {"-<Housing>", "-<Money>"};
const std::vector<std::string> housingOpen = {"-<Housing>", "  -<Leases>", "  -<Sharing>", "  -<Missing>", "-<Money>"};

MessageRecord dialogError(const std::string& text)
{
    return {res::IDD_CATEGORY_SELECTION, text, "Orvane Tavrel", MessageIcon::Error, MessageButtons::Ok, Answer::Ok};
}

class CategoryFaultTest : public testing::Test {
protected:
    CategoryFaultTest()
    {
        ui::useResources(res::programResources());
        fs::copy(TAVREL_SOURCE_DIR "/tests/catalogue/fixtures/tree", scratch_.path(), fs::copy_options::recursive);
        fs::create_directories(temp());
        profile_.write("[NTAVRELDIR]\nTEMP=" + temp().string() + "\n");
        session_.idxFileValue = catalogue().string();
    }

    fs::path catalogue() const { return scratch_.path() / "catalogue.cat"; }
    fs::path leases() const { return scratch_.path() / "lists" / "leases.lst"; }
    fs::path temp() const { return scratch_.path() / "temp"; }
    fs::path listState() const { return temp() / "list.tmp"; }

    int run()
    {
        CategorySelectionDialog dialog(session_, nullptr, 0);
        return dialog.doModal();
    }
    // The dialog opens with the top level only.
    void expectTopLevelAtTheNextOpening()
    {
        ScriptedUser user;
        user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
            EXPECT_EQ(listItems(*t.dialog(), tree), topLevel);
            t.click(res::IDCANCEL);
        });
        EXPECT_EQ(run(), res::IDCANCEL);
        EXPECT_TRUE(user.messages().empty());
    }

    TestProfile profile_;
    ProgramSession session_;  // as the main menu keeps it between openings
    ScratchFolder scratch_{"category-faults"};
};

TEST_F(CategoryFaultTest, ACatalogueThatCannotBeOpenedLeavesTheListsEmpty)
{
    struct Row {
        const char* name;
        std::function<void()> betweenBuildAndOpen;
    };
    const Row rows[] = {
        {"a folder in its place", [this] { fs::remove(catalogue()), fs::create_directories(catalogue() / "busy"); }},
        {"deleted after the dialog was built", [this] { fs::remove(catalogue()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(catalogue());
        fs::copy_file(TAVREL_SOURCE_DIR "/tests/catalogue/fixtures/tree/catalogue.cat", catalogue());
        ScriptedUser user;
        user.onMessage("TAVREL: Unable to open input file", Answer::Ok)
            .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
                EXPECT_EQ(t.dialog()->listCount(tree), 0);
                EXPECT_EQ(t.dialog()->listCount(stored), 0);
                t.click(res::IDCANCEL);
            });
        CategorySelectionDialog dialog(session_, nullptr, 0);
        row.betweenBuildAndOpen();
        EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
        EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{{res::IDD_CATEGORY_SELECTION, "TAVREL: Unable to open input file",
                                                                "Orvane Tavrel", MessageIcon::None, MessageButtons::Ok,
                                                                Answer::Ok}}));
    }
}

// The catalogue is read when the dialog opens: deleting it afterwards takes
// nothing from the tree.
TEST_F(CategoryFaultTest, ACatalogueDeletedWhileTheDialogIsOpenIsStillBrowsed)
{
    ScriptedUser user;
    user.onDialog(res::IDD_CATEGORY_SELECTION, [this](Turn& t) {
        fs::remove(catalogue());
        t.doubleClickItem(tree, 0);
        EXPECT_EQ(listItems(*t.dialog(), tree), housingOpen);
        t.doubleClickItem(tree, 0);
        EXPECT_EQ(listItems(*t.dialog(), tree), topLevel);
        t.click(res::IDCANCEL);
    });
    EXPECT_EQ(run(), res::IDCANCEL);
    EXPECT_TRUE(user.messages().empty());
}

// A document list that goes after it was shown once: closing it still works,
// opening it again is told with its path, and the tree stays as it was.
TEST_F(CategoryFaultTest, ADocumentListThatVanishesIsNamedAndTheTreeStays)
{
    struct Row {
        const char* name;
        std::function<void()> fault;
    };
    const Row rows[] = {
        {"deleted", [this] { fs::remove(leases()); }},
        {"replaced by a folder", [this] { fs::remove(leases()), fs::create_directories(leases() / "busy"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(leases());
        fs::copy_file(TAVREL_SOURCE_DIR "/tests/catalogue/fixtures/tree/lists/leases.lst", leases());
        ScriptedUser user;
        user.onDialog(res::IDD_CATEGORY_SELECTION, [&](Turn& t) {
                t.doubleClickItem(tree, 0);  // Housing
                t.doubleClickItem(tree, 1);  // Leases opens
                EXPECT_EQ(t.dialog()->listCount(tree), 8);
                row.fault();
                t.doubleClickItem(tree, 1);  // and closes
                EXPECT_EQ(listItems(*t.dialog(), tree), housingOpen);
                t.doubleClickItem(tree, 1);
            })
            .onMessage("TAVREL: File <\\lists\\leases.lst> done not exist", Answer::Ok)
            .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
                EXPECT_EQ(listItems(*t.dialog(), tree), housingOpen);
                EXPECT_EQ(t.dialog()->listCount(stored), static_cast<int>(housingOpen.size()));
                t.click(res::IDCANCEL);
            });
        EXPECT_EQ(run(), res::IDCANCEL);
        EXPECT_EQ(user.messages(), std::vector<MessageRecord>{dialogError("TAVREL: File <\\lists\\leases.lst> done not exist")});
    }
}

// A tree that cannot be saved is passed over: the choice is made all the
// same, no half-written state is left, and the next opening starts from the
// catalogue.
TEST_F(CategoryFaultTest, ATreeThatCannotBeSavedIsPassedOverSilently)
{
    struct Row {
        const char* name;
        std::function<void()> setUp;
        rlim_t diskBytes;
    };
    const Row rows[] = {
        {"the disk is full", [] {}, 40},
        {"TEMP names a file", [this] { fs::remove_all(temp()), writeFile(temp(), "not a folder"); }, RLIM_INFINITY},
        {"a folder in the state file's place", [this] { fs::create_directories(listState() / "busy"); }, RLIM_INFINITY},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(temp());
        fs::create_directories(temp());
        row.setUp();
        session_.scriptPath.clear();
        ScriptedUser user;
        user.onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
            t.doubleClickItem(tree, 0);  // Housing
            t.doubleClickItem(tree, 1);  // Leases
            t.doubleClickItem(tree, 2);  // Residential lease: chosen
        });
        int result = 0;
        {
            const FullDisk disk(row.diskBytes);
            result = run();
        }
        EXPECT_EQ(result, res::IDOK);
        EXPECT_TRUE(user.messages().empty());
        EXPECT_EQ(session_.scriptPath, "\\lists\\lease.bld");
        EXPECT_EQ(session_.dialogCaption, "Residential lease");
        EXPECT_FALSE(fs::is_regular_file(listState()));
        expectTopLevelAtTheNextOpening();
    }
}

// A list.tmp written by someone else can name a script anywhere; the
// dialog runs none outside the product's folder and says why, by a
// double-click or by OK, and stays open.
TEST_F(CategoryFaultTest, ASavedTitleWhoseScriptIsOutsideTheProductRunsNothing)
{
    const std::string outside = "TAVREL: The document's build script is outside the product's folder";
    for (const bool byOK : {false, true}) {
        SCOPED_TRACE(byOK ? "OK" : "double-click");
        writeFile(listState(), "        Lease\r\n###############################\r\n"
                               "evil.bld Lease@/tmp\\evil.lst\r\n");
        session_.scriptPath.clear();
        ScriptedUser user;
        user.onDialog(res::IDD_CATEGORY_SELECTION, [byOK](Turn& t) {
            if (byOK) {
                t.selectItem(tree, 0);
                t.click(res::IDOK);
            } else {
                t.doubleClickItem(tree, 0);
            }
        });
        user.onMessage(outside, Answer::Ok)
            .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) { t.click(res::IDCANCEL); });
        EXPECT_EQ(run(), res::IDCANCEL);
        EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{dialogError(outside)}));
        EXPECT_EQ(session_.scriptPath, "");
    }
}

// The profile removed after the last settings check: the catalogue is still
// found through the path that check kept, and only TEMP is missed.
TEST_F(CategoryFaultTest, AProfileRemovedAfterTheSettingsCheckCostsOnlyTemp)
{
    fs::remove(profile_.folder() / "NTAVREL.INI");
    ScriptedUser user;
    user.onMessage("TAVREL: Unable to read TEMP from <ntavrel.ini>", Answer::Ok)
        .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
            EXPECT_EQ(listItems(*t.dialog(), tree), topLevel);
            t.click(res::IDCANCEL);
        });
    EXPECT_EQ(run(), res::IDCANCEL);
    EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{{-1, "TAVREL: Unable to read TEMP from <ntavrel.ini>",
                                                            "Orvane Tavrel", MessageIcon::Error, MessageButtons::Ok,
                                                            Answer::Ok}}));
}

// Catalogues no one would write: the dialog opens, every item can be
// clicked and double-clicked, and it closes again, with its two lists of the
// same length throughout.
TEST_F(CategoryFaultTest, HugeAndGarbledCataloguesOpenAndClose)
{
    // 99 top-level nodes of 99 children, each with ten "D" nodes: 108,900 lines.
    std::string huge;
    for (int k = 1; k <= 99; ++k) {
        const std::string top = std::to_string(k) + ";";
        huge += top + "I; 1-<Top " + std::to_string(k) + ">\r\n~About " + std::to_string(k) + "\r\n";
        for (int j = 1; j <= 99; ++j) {
            const std::string child = top + std::to_string(j) + ";";
            huge += child + "I; 2-<Child>\r\n";
            for (int m = 1; m <= 10; ++m)
                huge += child + std::to_string(m) + ";D; 3-<List>;\\lists\\leases.lst\r\n";
        }
    }
    std::mt19937 random(9);
    std::string garbage;
    for (int i = 0; i < 200000; ++i)
        garbage += static_cast<char>(random() % 7 == 0 ? "1;ID\r\n\x1a\0 -<~\\"[random() % 14] : random() % 256);
    // Lines that are keys of the top level and its children, with NUL, Ctrl-Z
    // and 10,000 characters inside.
    const std::string odd = std::string("1;I; 1-<A\0B>\r\n1;1;I; 2-<", 24) + std::string(10000, 'x') +
                            ">\r\n1;2;D; 2-<C\x1a" "D>;\\lists\\leases.lst\r\n2;I;" + std::string(10000, ';') + "\r\n";
    struct Row {
        const char* name;
        std::string text;
        bool opensNodes;  // only "I" nodes are double-clicked, which tell nothing
    };
    const Row rows[] = {
        {"100,000 lines", huge, true},
        {"binary garbage", garbage, false},
        {"NUL, Ctrl-Z and long lines", odd, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(catalogue(), row.text);
        ScriptedUser user;
        user.onDialog(res::IDD_CATEGORY_SELECTION, [&](Turn& t) {
            ui::Dialog& d = *t.dialog();
            if (row.opensNodes) {
                t.doubleClickItem(tree, 98);   // the last top-level node: its 99 children
                t.doubleClickItem(tree, 197);  // its last child: ten "D" nodes
                t.doubleClickItem(tree, 0);    // the first top-level node
                EXPECT_EQ(d.listCount(tree), 99 + 99 + 10 + 99);
                t.doubleClickItem(tree, 0);
                t.doubleClickItem(tree, 98);   // closes everything opened below it
                EXPECT_EQ(d.listCount(tree), 99);
            }
            for (int item : {0, d.listCount(tree) - 1, 1, 2}) {
                if (item >= d.listCount(tree) || item < 0)
                    continue;
                t.selectItem(tree, item);
                EXPECT_EQ(d.listCount(tree), d.listCount(stored));
            }
            t.click(res::IDCANCEL);
        });
        EXPECT_EQ(run(), res::IDCANCEL);
        EXPECT_TRUE(user.messages().empty());
    }
}

// Double-clicks all over a tree of made-up keys and level marks: the two
// lists stay together whatever opens and closes.
TEST_F(CategoryFaultTest, DoubleClicksAllOverAGarbledTreeKeepTheListsTogether)
{
    std::mt19937 random(17);
    std::string garbage;
    for (int i = 0; i < 5000; ++i) {
        garbage += std::to_string(random() % 4 + 1) + ";";
        if (random() % 2)
            garbage += std::to_string(random() % 4 + 1) + ";";
        const bool withList = random() % 3 == 0;
        garbage += withList ? "D;" : "I;";
        garbage += std::string(" ") + static_cast<char>('0' + random() % 4) + "-<Node>";
        if (withList)
            garbage += ";\\lists\\leases.lst";
        garbage += "\r\n";
    }
    writeFile(catalogue(), garbage);
    ScriptedUser user;
    user.onDialog(res::IDD_CATEGORY_SELECTION, [&](Turn& t) {
        ui::Dialog& d = *t.dialog();
        for (int n = 0; n < 200 && d.listCount(tree) > 0; ++n) {
            const int item = static_cast<int>(random() % static_cast<unsigned>(d.listCount(tree)));
            // A document ends the dialog; only nodes and separators are double-clicked.
            if (d.listItemText(stored, item, 255).find('.') < d.listItemText(stored, item, 255).find(' '))
                continue;
            t.doubleClickItem(tree, item);
            ASSERT_EQ(d.listCount(tree), d.listCount(stored));
        }
        t.click(res::IDCANCEL);
    });
    EXPECT_EQ(run(), res::IDCANCEL);
    EXPECT_TRUE(user.messages().empty());
}

}  // namespace
}  // namespace tavrel
