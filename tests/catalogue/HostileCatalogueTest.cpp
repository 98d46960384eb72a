// The catalogue's readers given what someone could plant in place of the
// catalogue, a document list or list.tmp; and a list.tmp that is not the
// user's own.

#include "catalogue/Catalogue.h"
#include "catalogue/DocumentList.h"
#include "catalogue/ListStateFile.h"
#include "platform/Settings.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

using namespace tavrel;
using test::Hostile;

const std::string savedTree = "        A\r\n###############################\r\na.bld A@\\docs.lst\r\n";

class HostileCatalogueFiles : public testing::TestWithParam<test::HostileCase> {
protected:
    void SetUp() override
    {
        idxFileValue = (folder_ / "catalogue.cat").string();
    }
    void write(const char* name, const std::string& bytes) const { scratch_.write(name, bytes); }

    test::ScratchFolder scratch_{"hostile-catalogue"};
    const fs::path& folder_ = scratch_.path();
    CataloguePathText idxFileValue;
};

// Each reader, in the place of each file in turn, refuses it as it refuses a
// missing file; garbage is a regular file and is read, and list.tmp, the
// program's own file, is deleted once read.
TEST_P(HostileCatalogueFiles, EachReaderRefusesThemAsMissingFilesAndLeavesThemAlone)
{
    const Hostile kind = GetParam().kind;
    const bool garbage = kind == Hostile::garbage;
    for (const char* name : {"catalogue.cat", "docs.lst", "list.tmp"}) {
        SCOPED_TRACE(name);
        write("catalogue.cat", "1;I; 1-<A>\r\n1;1;D; 2-<L>;\\docs.lst\r\n");
        write("docs.lst", "a.bld A\r\n~About a\r\n");
        write("list.tmp", savedTree);
        fs::remove(folder_ / name);
        ASSERT_TRUE(test::plantHostile(kind, folder_ / name));

        const std::string folder = folder_.string();
        const std::string result = test::withinSeconds(10, [&] {
            std::string text;
            text += Catalogue::open(idxFileValue.view()) ? "catalogue" : "no catalogue";
            text += readDocumentList("\\docs.lst", idxFileValue.view()) ? ", list" : ", no list";
            text += ", " + std::to_string(documentDescription("a.bld A@\\docs.lst", idxFileValue.view()).size())
                    + " description";
            text += ListStateFile(folder, idxFileValue.view()).restoreListState() ? ", state" : ", no state";
            return text;
        });
        const std::string name_ = name;
        const std::string expected = std::string(name_ == "catalogue.cat" && !garbage ? "no catalogue" : "catalogue")
            + (name_ != "docs.lst" ? ", list, 1 description" : garbage ? ", list, 0 description" : ", no list, 0 description")
            + (name_ == "list.tmp" ? ", no state" : ", state");
        EXPECT_EQ(result, expected);
        // A damaged list.tmp of the user's own is deleted, as always.
        if (!(garbage && name_ == "list.tmp")) {
            EXPECT_TRUE(test::stillPlanted(kind, folder_ / name));
        }
        fs::remove_all(folder_ / name);
        fs::remove(folder_ / (std::string(name) + ".loop"));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileCatalogueFiles, testing::ValuesIn(test::hostileCases), test::hostileCaseName);

class ForeignListState : public HostileCatalogueFiles {};

// Someone else's list.tmp in a shared TEMP folder could pair a title with a
// script of their choosing: it is passed over and left where it is.
TEST_F(ForeignListState, AnotherUsersFileIsIgnoredAndLeftAlone)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    write("list.tmp", savedTree);
    ASSERT_EQ(chown((folder_ / "list.tmp").c_str(), test::unprivilegedId, test::unprivilegedId), 0);
    EXPECT_EQ(ListStateFile(folder_.string(), idxFileValue.view()).restoreListState(), std::nullopt);
    EXPECT_TRUE(fs::exists(folder_ / "list.tmp"));
}

TEST_F(ForeignListState, ALinkAtItsNameIsIgnoredEvenToTheUsersOwnFile)
{
    write("elsewhere", savedTree);
    fs::create_symlink(folder_ / "elsewhere", folder_ / "list.tmp");
    EXPECT_EQ(ListStateFile(folder_.string(), idxFileValue.view()).restoreListState(), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(folder_ / "list.tmp"));
    EXPECT_TRUE(fs::exists(folder_ / "elsewhere"));
}

TEST_F(ForeignListState, TheUsersOwnFileIsRestored)
{
    write("list.tmp", savedTree);
    const std::optional<TreeLists> restored = ListStateFile(folder_.string(), idxFileValue.view()).restoreListState();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->hidden, std::vector<std::string>{"a.bld A@\\docs.lst"});
}

}  // namespace
