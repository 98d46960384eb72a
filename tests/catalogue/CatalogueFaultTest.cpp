// The catalogue files as nobody should write them (NUL bytes and Ctrl-Z
// inside lines, 10,000-character lines, 100,000 lines) and as the user may
// not read them. Permission faults run in a child that is not root, since
// root reads whatever the permissions say.

#include "catalogue/Catalogue.h"
#include "catalogue/DocumentList.h"
#include "catalogue/ListStateFile.h"
#include "platform/Settings.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

using namespace tavrel;
using namespace std::string_literals;
using Lines = std::vector<std::string>;

// Feeds the catalogue's readers damaged, oversized or unreadable input and checks exactly what
// each hands back. The tests share one fixture: a scratch folder and the catalogue's path inside
// it, from whose folder list paths such as "\docs.lst" are found. Line rules and size are tested
// on text given straight to Catalogue, while document lists and the list-state file go through
// real files. The permission cases write all three files, close them, and let a child process
// report as one text what it could read.
class CatalogueFaults : public testing::Test {
protected:
    void SetUp() override
    {
        // Only the path is set, and no catalogue exists until a test writes one.
        idxFileValue = (folder_ / "catalogue.cat").string();
    }
    // A test takes the folder's permissions away; the scratch folder is removed after this.
    void TearDown() override { fs::permissions(folder_, fs::perms::all); }
    void write(const char* name, const std::string& bytes) const { scratch_.write(name, bytes); }

    test::ScratchFolder scratch_{"catalogue-faults"};
    // Bound to scratch_'s own path, so scratch_ must stay declared above it: members are
    // initialised in the order of declaration.
    const fs::path& folder_ = scratch_.path();
    CataloguePathText idxFileValue;
};

// The text comes to 99 × 2 top-level lines, 99 × 99 children and 99 × 99 × 10 lists, 108,009 lines
// in all. The look-ups aim at the far end, where a reader that stopped early would find nothing.
TEST_F(CatalogueFaults, HundredThousandLineCatalogue)
{
    // 99 top-level nodes, 99 children each, 10 document lists below each child.
    std::string text;
    for (int k = 1; k <= 99; ++k) {
        const std::string top = std::to_string(k) + ";";
        text += top + "I; 1-<Top " + std::to_string(k) + ">\r\n~About " + std::to_string(k) + "\r\n";
        for (int j = 1; j <= 99; ++j) {
            const std::string child = top + std::to_string(j) + ";";
            text += child + "I; 2-<Child>\r\n";
            for (int m = 1; m <= 10; ++m)
                text += child + std::to_string(m) + ";D; 3-<List>;\\lists\\" + std::to_string(m) + ".lst\r\n";
        }
    }
    const Catalogue catalogue(text);
    const TreeLists top = catalogue.topLevelNodes();
    ASSERT_EQ(top.hidden.size(), 99u);
    EXPECT_EQ(top.hidden[98], "99;I; 1-<Top 99>");
    EXPECT_EQ(catalogue.nodeDescription("99;I;"), Lines{"About 99"});
    EXPECT_EQ(catalogue.firstChildLine("99;I;").line, "99;1;I; 2-<Child>");
    EXPECT_EQ(catalogue.nextSiblingLine("99;98;I; 2-<Child>"), "99;99;I; 2-<Child>");
    EXPECT_EQ(catalogue.nextSiblingLine("99;99;I; 2-<Child>"), std::nullopt);  // 99 has no next sibling
    EXPECT_EQ(catalogue.firstChildLine("99;99;I;").line, "99;99;1;D; 3-<List>;\\lists\\1.lst");
    // List 10 is the last below its parent, so there is no 99;99;11 to find.
    EXPECT_EQ(catalogue.nextSiblingLine("99;99;10;D;"), std::nullopt);
}

struct LineCase {
    const char* name;
    // GoogleTest calls this to print the parameter, so a failure shows the row's name instead of a
    // dump of the object.
    friend void PrintTo(const LineCase& row, std::ostream* os) { *os << row.name; }
    std::string catalogue;
    Lines stored;  // the top-level nodes' stored texts
};

// WithParamInterface adds only the parameter, since the fixture already brings testing::Test with
// it.
class OddCatalogueLines : public CatalogueFaults, public testing::WithParamInterface<LineCase> {};

TEST_P(OddCatalogueLines, AreReadByTheLineRules)
{
    // The whole list is compared, so a leftover piece of a long line wrongly taken for a node
    // fails as well.
    EXPECT_EQ(Catalogue(GetParam().catalogue).topLevelNodes().hidden, GetParam().stored);
}

const std::string longTitle(10000, 't');

// In the first row "1;I; 1-<" takes 8 characters, which leaves 123 of the title's in a piece of
// 131. The s suffix on the NUL row keeps the bytes after \0, where a plain literal would end the
// string.
INSTANTIATE_TEST_SUITE_P(Cases, OddCatalogueLines, testing::Values(
    // The first 131 characters are the node line; the rest are lines of their own.
    LineCase{"ten_thousand_characters", "1;I; 1-<" + longTitle + ">\r\n2;I; 1-<B>\r\n",
             {"1;I; 1-<" + longTitle.substr(0, 123), "2;I; 1-<B>"}},
    LineCase{"nul_is_an_ordinary_byte", "1;I; 1-<Ho\0me>\r\n2\0;I; 1-<B>\r\n"s,
             {"1;I; 1-<Ho\0me>"s, "2\0;I; 1-<B>"s}},
    LineCase{"ctrl_z_ends_the_file", "1;I; 1-<A>\r\n2;I; 1-<B\x1a>\r\n3;I; 1-<C>\r\n", {"1;I; 1-<A>", "2;I; 1-<B"}},
    LineCase{"garbage", "\xff\xfe;I;\x01\x02\r\n\x80\x81\r\n;;;\r\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogueFaults, DocumentListLineTooLongForItsStoredTextIsRefusedNotCut)
{
    write("long.lst", "a.bld " + longTitle + "\r\n");
    // The stored text ends in "@" and the list's path, so cutting it would lose the path. One such
    // entry makes the whole list come back as nullopt.
    EXPECT_EQ(readDocumentList((folder_ / "long.lst").string(), idxFileValue.view()), std::nullopt);
}

TEST_F(CatalogueFaults, ListStateKeepsLongItemsAndManyLinesWhole)
{
    const ListStateFile state(folder_.string(), idxFileValue.view());
    Lines visible(50000, "        Lease");
    Lines hidden(50000, "a.bld Lease@\\lists\\leases.lst");
    visible[7] = std::string(10000, 'v');
    // The s suffix carries the NUL into the item; without it the text would shrink to "x".
    hidden[7] = "x\0y"s + std::string(10000, 'h');
    state.saveListState(visible, hidden);
    // Restoring uses the file up, which is why list.tmp must be gone at the end.
    const std::optional<TreeLists> restored = state.restoreListState();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->visible, visible);
    EXPECT_EQ(restored->hidden, hidden);
    EXPECT_FALSE(fs::exists(folder_ / "list.tmp"));
}

// No read bit for anyone, so even the file's owner is refused.
constexpr fs::perms writeOnly = fs::perms::owner_write;

struct PermissionCase {
    const char* name;
    friend void PrintTo(const PermissionCase& row, std::ostream* os) { *os << row.name; }
    fs::perms fileMode;
    fs::perms folderMode;
    // The exact text the child must return.
    std::string result;
};

class CataloguePermissions : public CatalogueFaults, public testing::WithParamInterface<PermissionCase> {};

// Every reader fails as for a missing file; nothing is deleted.
TEST_P(CataloguePermissions, UnreadableFilesReadAsMissing)
{
    write("catalogue.cat", "1;I; 1-<A>\r\n1;1;D; 2-<L>;\\docs.lst\r\n");
    write("docs.lst", "a.bld A\r\n~About a\r\n");
    write("list.tmp", "A\r\n###############################\r\n1;I; 1-<A>\r\n");
    for (const char* name : {"catalogue.cat", "docs.lst", "list.tmp"})
        fs::permissions(folder_ / name, GetParam().fileMode);
    // The list-state file is taken only from the reader's own file.
    if (geteuid() == 0) {
        ASSERT_EQ(chown((folder_ / "list.tmp").c_str(), test::unprivilegedId, test::unprivilegedId), 0);
    }
    // When root runs the test the folder stays root's, so owner_all shuts the child out although
    // list.tmp is its own.
    fs::permissions(folder_, GetParam().folderMode);

    const std::string catalogue = idxFileValue.str();
    const std::string folder = folder_.string();
    // The child only builds a text and the parent compares it, because an expectation that failed
    // in another process would not be counted here.
    const std::string result = test::runUnprivileged([&] {
        std::string text;
        text += Catalogue::open(catalogue) ? "catalogue read" : "no catalogue";
        text += readDocumentList("\\docs.lst", idxFileValue.view()) ? ", list read" : ", no list";
        // A description that cannot be read counts as 0 lines; the one "~" line of docs.lst counts
        // as 1.
        text += ", " + std::to_string(documentDescription("a.bld A@\\docs.lst", idxFileValue.view()).size())
                + " description lines";
        text += ListStateFile(folder, idxFileValue.view()).restoreListState() ? ", state restored" : ", no state";
        return text;
    });
    // Opened again first, so that the check for list.tmp below can look into the folder whatever
    // mode the row set.
    fs::permissions(folder_, fs::perms::all);
    EXPECT_EQ(result, GetParam().result);
    // Only a restore deletes the list-state file.
    EXPECT_EQ(fs::exists(folder_ / "list.tmp"), result.find("state restored") == std::string::npos);
}

// The first row closes the files inside an open folder, the second closes the folder around open
// files.
INSTANTIATE_TEST_SUITE_P(Cases, CataloguePermissions, testing::Values(
    PermissionCase{"files_without_read_permission", writeOnly, fs::perms::all,
                   "no catalogue, no list, 0 description lines, no state"},
    PermissionCase{"folder_that_cannot_be_entered", fs::perms::all, fs::perms::owner_all,
                   "no catalogue, no list, 0 description lines, no state"},
    // The same files readable: the probe itself reads them all.
    PermissionCase{"readable_files", fs::perms::all, fs::perms::all,
                   "catalogue read, list read, 1 description lines, state restored"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
