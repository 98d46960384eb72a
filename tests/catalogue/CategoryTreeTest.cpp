// The category tree without its dialog: opening and closing nodes and
// document lists, separators, the choice a click leaves, OK and the saved
// state. The fixture catalogue is tests/catalogue/fixtures/tree.
#include "catalogue/CategoryTree.h"
#include "catalogue/ListStateFile.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tavrel {
namespace {

namespace fs = std::filesystem;

// List paths in the catalogue begin with "\" and are looked up below this folder, the one that
// holds the fixture's catalogue.cat.
const std::string treeFixture = TAVREL_SOURCE_DIR "/tests/catalogue/fixtures/tree";

// These strings must equal the fixture's lines byte for byte, blanks included, because positionOf
// compares whole stored texts. A change to the fixture has to be repeated here.
const std::string housing = "1;I; 1-<Housing>";
const std::string leases = "1;1;D; 2  -<Leases>;\\lists\\leases.lst";
const std::string sharing = "1;2;I; 2  -<Sharing>";
const std::string roommates = "1;2;1;D; 3    -<Roommates>;\\lists\\roommates.lst";
const std::string nothingBelow = "1;2;2;I; 3    -<Nothing below>";
const std::string missing = "1;3;D; 2  -<Missing>;\\lists\\missing.lst";
const std::string money = "2;I; 1-<Money>";
const std::string loans = "2;1;D; 2  -<Loans>;\\other\\loans.lst";

// An entry is stored as its line in the list, an "@" and the path of that list, so it still tells
// where it came from after other lists have been opened.
std::string leaseEntry(const std::string& line) { return line + "@\\lists\\leases.lst"; }

// The trees of a test write the choice into the buffers below, which belong to the fixture. The
// buffers keep their contents from one tree to the next, and some tests depend on that.
class CategoryTreeTest : public testing::Test {
protected:
    CategoryTreeTest()
    {
        idxFileValue = treeFixture + "/catalogue.cat";
        fs::remove_all(temp_);
        fs::create_directories(temp_);
    }
    ~CategoryTreeTest() override { fs::remove_all(temp_); }

    // Opening the tree takes over a saved state if there is one and uses the file up. A second
    // call in the same test therefore starts from the top level again, unless accept or writeState
    // has made a new file in between.
    CategoryTree openTree()
    {
        CategoryTree tree(Catalogue::open(idxFileValue.view()), idxFileValue.view(),
                          TreeChoice{scriptPath_, caption_, documentListFolder});
        tree.open(state_);
        return tree;
    }
    // Double-clicks the item whose stored text is `stored`, as the dialog
    // does: the first click selects it.
    static Activation doubleClick(CategoryTree& tree, const std::string& stored)
    {
        // The item to activate is the one select returns, not the one clicked, since a separator
        // can pass the selection on.
        const std::size_t at = positionOf(tree, stored);
        return tree.activate(tree.select(at));
    }
    // If the text is not found the test is marked as failed and the position is one past the last
    // item. Of several equal texts the first one counts.
    static std::size_t positionOf(const CategoryTree& tree, const std::string& stored)
    {
        const auto& hidden = tree.lists().hidden;
        const auto found = std::find(hidden.begin(), hidden.end(), stored);
        EXPECT_NE(found, hidden.end()) << stored;
        return static_cast<std::size_t>(found - hidden.begin());
    }
    void writeState(const std::string& text) const { std::ofstream(temp_ / "list.tmp", std::ios::binary) << text; }

    fs::path temp_ = fs::temp_directory_path() / ("tavrel-tree-" + std::to_string(getpid()));
    CataloguePathText idxFileValue;
    FixedText<storedTextCapacity> documentListFolder;
    // Members are initialised in the order they are declared, and this one is built from temp_ and
    // idxFileValue, so it has to stay below them.
    ListStateFile state_{temp_.string(), idxFileValue.view()};
    FixedText<79> scriptPath_;
    FixedText<131> caption_;
};

TEST_F(CategoryTreeTest, WithoutASavedStateOnlyTheTopLevelIsShown)
{
    const CategoryTree tree = openTree();
    EXPECT_EQ(tree.lists(), (TreeLists{{"-<Housing>", "-<Money>"}, {housing, money}}));
    EXPECT_TRUE(tree.description().empty());
}

TEST_F(CategoryTreeTest, WithoutACatalogueTheTreeStaysEmptyAndNothingIsRestored)
{
    // A saved state holds the visible texts, a line of "#" and then the stored texts in the same
    // order. This one would show Money if it were restored.
    writeState("-<Money>\n###############################\n" + money + "\n");
    CategoryTree tree(std::nullopt, idxFileValue.view(), TreeChoice{scriptPath_, caption_, documentListFolder});
    tree.open(state_);
    EXPECT_EQ(tree.size(), 0u);
    // Position 0 does not exist in an empty tree; activating it has to do nothing instead of
    // reading past the end.
    EXPECT_EQ(tree.activate(0).kind, Activation::Kind::nothing);
    // A restore deletes the file, so its presence shows that the state was not taken.
    EXPECT_TRUE(fs::exists(temp_ / "list.tmp"));
}

TEST_F(CategoryTreeTest, OpeningANodeInsertsItsChildrenRightBelowIt)
{
    CategoryTree tree = openTree();
    const Activation opened = doubleClick(tree, housing);
    EXPECT_EQ(opened.kind, Activation::Kind::changed);
    // A change is the position where it begins, the number of items removed and the number
    // inserted: here three items come in at position 1, right below Housing.
    EXPECT_EQ(opened.change, (TreeChange{1, 0, 3}));
    EXPECT_EQ(tree.lists(), (TreeLists{{"-<Housing>", "  -<Leases>", "  -<Sharing>", "  -<Missing>", "-<Money>"},
                                       {housing, leases, sharing, missing, money}}));
    // Selecting a node puts its key where a script path would go, so text in scriptPath_ is not by
    // itself a sign that a document is chosen.
    EXPECT_EQ(scriptPath_, "1;I;");  // a node is no document
}

TEST_F(CategoryTreeTest, OpeningADocumentListInsertsItsEntriesAndClosingRemovesExactlyThem)
{
    CategoryTree tree = openTree();
    doubleClick(tree, housing);
    const TreeLists before = tree.lists();
    const Activation opened = doubleClick(tree, leases);
    EXPECT_EQ(opened.change, (TreeChange{2, 0, 3}));
    // Housing is at 0 and Leases at 1, so the three entries of the list take positions 2 to 4.
    const std::vector<std::string> shown(tree.lists().visible.begin() + 2, tree.lists().visible.begin() + 5);
    const std::vector<std::string> stored(tree.lists().hidden.begin() + 2, tree.lists().hidden.begin() + 5);
    EXPECT_EQ(shown, (std::vector<std::string>{"        Residential lease", "        -----------", "        Shop lease"}));
    EXPECT_EQ(stored, (std::vector<std::string>{leaseEntry("lease.bld Residential lease"),
                                                leaseEntry("9999.xxx -----------"), leaseEntry("shop.bld Shop lease")}));
    // The folder is the list's path without its last part: "\lists\leases.lst" leaves "\lists".
    EXPECT_EQ(documentListFolder, "\\lists");

    // The same double-click on an open list closes it. The change mirrors the earlier one, with
    // three items removed at position 2 and none inserted.
    const Activation closed = doubleClick(tree, leases);
    EXPECT_EQ(closed.change, (TreeChange{2, 3, 0}));
    EXPECT_EQ(tree.lists(), before);
}

// Closing a node removes its children and everything opened below them, and
// nothing of the node after it.
TEST_F(CategoryTreeTest, ClosingANodeRemovesEverythingOpenedBelowIt)
{
    CategoryTree tree = openTree();
    doubleClick(tree, housing);
    doubleClick(tree, leases);
    doubleClick(tree, sharing);
    doubleClick(tree, roommates);
    doubleClick(tree, money);
    doubleClick(tree, loans);
    // The count is 2 top-level nodes, 3 children of Housing, 3 lease entries, 2 children of
    // Sharing, 3 roommate entries, Loans and its 2 entries. If the fixture changes, this stops the
    // test before the fixed ranges below go wrong.
    ASSERT_EQ(tree.size(), 16u);

    // Sharing's block ends at its sibling Missing.
    TreeLists expected = tree.lists();
    // Sharing stands at 5, so positions 6 to 10 go: its two children and the three entries opened
    // below the first of them.
    const std::size_t sharingAt = positionOf(tree, sharing);
    expected.visible.erase(expected.visible.begin() + sharingAt + 1, expected.visible.begin() + sharingAt + 6);
    expected.hidden.erase(expected.hidden.begin() + sharingAt + 1, expected.hidden.begin() + sharingAt + 6);
    EXPECT_EQ(doubleClick(tree, sharing).change, (TreeChange{sharingAt + 1, 5, 0}));
    EXPECT_EQ(tree.lists(), expected);

    // Housing's block ends at the next top-level node, whose open list stays.
    EXPECT_EQ(doubleClick(tree, housing).change, (TreeChange{1, 6, 0}));
    EXPECT_EQ(tree.lists().hidden,
              (std::vector<std::string>{housing, money, loans, "note.bld Promissory note@\\other\\loans.lst",
                                        "9999.xxx -----------@\\other\\loans.lst"}));
    EXPECT_EQ(tree.lists().visible.size(), tree.lists().hidden.size());
}

TEST_F(CategoryTreeTest, ANodeWithoutChildrenAndAMissingListChangeNothing)
{
    CategoryTree tree = openTree();
    doubleClick(tree, housing);
    doubleClick(tree, sharing);
    const TreeLists before = tree.lists();

    EXPECT_EQ(doubleClick(tree, nothingBelow).kind, Activation::Kind::nothing);
    const Activation failed = doubleClick(tree, missing);
    EXPECT_EQ(failed.kind, Activation::Kind::listMissing);
    // The path is reported as the catalogue writes it, not as the place on disk where the list was
    // looked for.
    EXPECT_EQ(failed.listPath, "\\lists\\missing.lst");
    EXPECT_EQ(tree.lists(), before);
    // The folder changes when a list has really been opened; a failed attempt leaves it as it was.
    EXPECT_TRUE(documentListFolder.empty());
}

TEST_F(CategoryTreeTest, ASingleClickShowsTheDescriptionAndLeavesTheChoice)
{
    CategoryTree tree = openTree();
    doubleClick(tree, housing);
    doubleClick(tree, leases);

    tree.select(positionOf(tree, leaseEntry("lease.bld Residential lease")));
    EXPECT_EQ(tree.description(), (std::vector<std::string>{"A lease of a house.", "Month to month."}));
    // The path is put together from the folder of the list after the "@", a "\" and the first word
    // of the entry. The rest of the entry becomes the caption.
    EXPECT_EQ(scriptPath_, "\\lists\\lease.bld");
    EXPECT_EQ(caption_, "Residential lease");

    tree.select(positionOf(tree, leases));
    EXPECT_EQ(tree.description(), std::vector<std::string>{"Leases of all kinds."});
    EXPECT_EQ(scriptPath_, "1;1;D;");
    EXPECT_EQ(caption_, "Residential lease");  // kept from the document

    tree.select(positionOf(tree, sharing));  // no description lines
    EXPECT_TRUE(tree.description().empty());
}

// A separator is an entry for "9999.xxx". Clicking it moves the selection down by one item at
// most, and if that item is a separator too, no document is chosen.
TEST_F(CategoryTreeTest, ASeparatorHandsTheSelectionToTheItemBelowItOnce)
{
    CategoryTree tree = openTree();
    doubleClick(tree, housing);
    doubleClick(tree, leases);
    doubleClick(tree, sharing);
    doubleClick(tree, roommates);
    doubleClick(tree, money);
    doubleClick(tree, loans);

    struct Row {
        const char* name;
        std::string clicked;
        std::string selected;
        std::string scriptPath;
    };
    const std::string roommatesList = "@\\lists\\roommates.lst";
    const std::string loansList = "@\\other\\loans.lst";
    // In the second row the item below the clicked separator is another one: the selection stops
    // there and the path is empty. In the third the separator is the last item of the tree, so
    // there is nothing to move to.
    const Row rows[] = {
        {"to the document below", leaseEntry("9999.xxx -----------"), leaseEntry("shop.bld Shop lease"),
         "\\lists\\shop.bld"},
        {"a second separator keeps it", "9999.xxx ===========" + roommatesList, "9999.xxx -----------" + roommatesList,
         ""},
        {"the last item keeps it", "9999.xxx -----------" + loansList, "9999.xxx -----------" + loansList, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A valid path is put in before each click, so that an empty one afterwards proves that
        // the click cleared it.
        scriptPath_ = "\\lists\\lease.bld";
        const std::size_t selected = tree.select(positionOf(tree, row.clicked));
        EXPECT_EQ(tree.lists().hidden[selected], row.selected);
        EXPECT_EQ(scriptPath_, row.scriptPath);
        // A separator that keeps the selection is not chosen by a double-click either.
        if (row.scriptPath.empty()) {
            EXPECT_EQ(tree.activate(selected).kind, Activation::Kind::nothing);
        }
    }
}

// Each entry's script lies beside its own list, whichever list was opened
// last; an entry that names no list is looked for in the folder of that one.
TEST_F(CategoryTreeTest, AChosenScriptLiesBesideTheListItsEntryCameFrom)
{
    CategoryTree tree = openTree();
    doubleClick(tree, housing);
    doubleClick(tree, leases);
    doubleClick(tree, money);
    doubleClick(tree, loans);
    // Loans was opened last, so the folder now differs from the one the chosen lease entry belongs
    // to.
    EXPECT_EQ(documentListFolder, "\\other");

    const Activation chosen = doubleClick(tree, leaseEntry("shop.bld Shop lease"));
    EXPECT_EQ(chosen.kind, Activation::Kind::chosen);
    EXPECT_EQ(scriptPath_, "\\lists\\shop.bld");
    EXPECT_EQ(caption_, "Shop lease");
    EXPECT_TRUE(tree.accept(state_));

    // This replaces the state that accept has just saved. Its entry has no "@" and so names no
    // list of its own.
    writeState("        Old entry\n###############################\nold.bld Old entry\n");
    CategoryTree restored = openTree();
    // No select comes before this call: activate makes the choice itself. The folder "\other" was
    // left in the fixture's buffer by the first tree.
    EXPECT_EQ(restored.activate(0).kind, Activation::Kind::chosen);
    EXPECT_EQ(scriptPath_, "\\other\\old.bld");
}

// A cut path could open another file, so a script path too long for its
// buffer is no choice at all.
TEST_F(CategoryTreeTest, AScriptPathTooLongForItsBufferIsNoChoice)
{
    // The folder has 1 + 72 = 73 characters. With "\" and "a.bld" the path comes to 73 + 1 + 5 =
    // 79, and with "ab.bld" to 80, one more than scriptPath_ holds.
    const std::string folder = "\\" + std::string(72, 'f');
    writeState("        Fits\n        Too long\n###############################\n"
               "a.bld Fits@" + folder + "\\l.lst\nab.bld Too long@" + folder + "\\l.lst\n");
    CategoryTree tree = openTree();

    tree.select(0);
    EXPECT_EQ(scriptPath_.size(), 79u);  // folder, "\" and "a.bld": exactly the capacity
    EXPECT_EQ(caption_, "Fits");
    // The kind is chosen even though the path did not fit, so the kind alone does not show that
    // there is a script to open; the empty path and the result of accept do.
    EXPECT_EQ(tree.activate(1).kind, Activation::Kind::chosen);
    EXPECT_EQ(scriptPath_, "");
    // The caption still belongs to the item selected before, so it must not be taken as a sign of
    // a successful choice.
    EXPECT_EQ(caption_, "Fits");
    EXPECT_FALSE(tree.accept(state_));
}

TEST_F(CategoryTreeTest, OkSavesTheTreeWhetherOrNotADocumentIsChosen)
{
    struct Row {
        const char* name;
        std::string clicked;
        bool accepted;
    };
    const Row rows[] = {
        {"a node", leases, false},
        {"a document", leaseEntry("lease.bld Residential lease"), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CategoryTree tree = openTree();
        doubleClick(tree, housing);
        doubleClick(tree, leases);
        tree.select(positionOf(tree, row.clicked));
        const TreeLists shown = tree.lists();
        // The result says whether a document is chosen. The state is written in both rows, as the
        // file read below shows.
        EXPECT_EQ(tree.accept(state_), row.accepted);

        // The file has to be read before the next tree is opened, because opening restores the
        // state and deletes the file.
        std::ifstream saved(temp_ / "list.tmp", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()};
        std::string expected;
        for (const std::string& item : shown.visible)
            expected += item + "\r\n";
        // A line of exactly 31 "#" parts the visible texts from the stored ones, and all lines end
        // in "\r\n", the last one too.
        expected += std::string(31, '#') + "\r\n";
        for (const std::string& item : shown.hidden)
            expected += item + "\r\n";
        EXPECT_EQ(bytes, expected);

        const CategoryTree next = openTree();
        // The restored tree has the same open nodes and lists in the same order, although nothing
        // was double-clicked in it.
        EXPECT_EQ(next.lists(), shown);
        EXPECT_FALSE(fs::exists(temp_ / "list.tmp"));
    }
}


struct SavedFolderCase {
    const char* name;
    friend void PrintTo(const SavedFolderCase& row, std::ostream* os) { *os << row.name; }
    std::string listPath;  // after the "@" of a saved entry
    bool taken;
};

class SavedListFolders : public CategoryTreeTest, public testing::WithParamInterface<SavedFolderCase> {};

// list.tmp may have been written by someone else: an entry's script is taken
// only from inside the product's data folder, the catalogue's.
TEST_P(SavedListFolders, AChosenScriptMustLieInTheDataFolder)
{
    writeState("        Lease\n###############################\nshop.bld Lease@" + GetParam().listPath + "\n");
    CategoryTree tree = openTree();
    // A refused entry still reports chosen. The refusal shows in choiceOutsideProduct, in the
    // empty path and in accept returning false.
    EXPECT_EQ(tree.activate(tree.select(0)).kind, Activation::Kind::chosen);
    EXPECT_EQ(tree.choiceOutsideProduct(), !GetParam().taken);
    EXPECT_EQ(!scriptPath_.empty(), GetParam().taken);
    EXPECT_EQ(tree.accept(state_), GetParam().taken);
}

// A leading "\" stands for the data folder, and ".." is followed before the decision:
// "\lists\..\..\x.lst" goes down one level and up two, so it ends outside. A folder below the data
// folder need not exist to be accepted. "x\y.lst" has no leading "\" and is refused, although it
// does not climb anywhere.
INSTANTIATE_TEST_SUITE_P(Cases, SavedListFolders, testing::Values(
    SavedFolderCase{"below_the_data_folder", "\\lists\\leases.lst", true},
    SavedFolderCase{"the_data_folder_itself", "\\leases.lst", true},
    SavedFolderCase{"not_there_yet_but_inside", "\\new\\x.lst", true},
    SavedFolderCase{"an_absolute_folder_elsewhere", "/tmp/tavrel-elsewhere\\x.lst", false},
    SavedFolderCase{"up_and_out", "\\..\\..\\x.lst", false},
    SavedFolderCase{"in_and_up_and_out", "\\lists\\..\\..\\x.lst", false},
    SavedFolderCase{"relative_to_the_current_folder", "x\\y.lst", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrel
