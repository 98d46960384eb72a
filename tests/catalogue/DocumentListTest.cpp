/*
 * Checks that a document list file becomes two parallel lists, the texts shown in the tree and the
 * stored texts behind them, and that a stored text alone is enough to find the entry's description
 * again. A stored text is the entry's line, an "@" and the path of its list, so the later lookups
 * can split it and reopen the list. The list paths begin with a backslash and are looked up beside
 * the catalogue, here the one in the fixtures folder. Expected texts must therefore change
 * together with the fixture files.
 */
#include "catalogue/DocumentList.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using tavrel::documentDescription;
using tavrel::readDocumentList;
using Lines = std::vector<std::string>;

const std::string fixtures = TAVREL_SOURCE_DIR "/tests/catalogue/fixtures";
const std::string homes = "\\lists\\homes.lst";

class DocumentLists : public testing::Test {
protected:
    void SetUp() override { idxFileValue = fixtures + "/catalogue.cat"; }
    tavrel::CataloguePathText idxFileValue;
};

TEST_F(DocumentLists, GiveDisplayAndStoredTextsOfEveryEntry)
{
    const std::optional<tavrel::TreeLists> entries = readDocumentList(homes, idxFileValue.view());
    ASSERT_TRUE(entries);
    // A shown text is eight spaces and what follows the file name: "house.bld House lease" gives "
    // House lease". An entry without a blank has no title and is shown whole, as with noblank.bld.
    EXPECT_EQ(entries->visible, (Lines{"        House lease", "        Long tenancy", "        -----------------",
                                       "        Short tenancy", "        A", "        noblank.bld"}));
    // Index by index these belong to the shown texts above; the separator line has its stored text
    // too, so the two lists stay in step.
    EXPECT_EQ(entries->hidden, (Lines{"house.bld House lease@" + homes, "tenancy-long.bld Long tenancy@" + homes,
                                      "9999.xxx -----------------@" + homes, "tenancy-lo.bld Short tenancy@" + homes,
                                      "a.bld A@" + homes, "noblank.bld@" + homes}));
}

TEST_F(DocumentLists, AreFoundIgnoringLetterCaseAndFailWhenMissing)
{
    const std::optional<tavrel::TreeLists> shops = readDocumentList("\\lists\\shops.lst", idxFileValue.view());
    ASSERT_TRUE(shops);
    // The stored text repeats the path as the caller spelt it, whatever the letter case on disk.
    EXPECT_EQ(shops->hidden, (Lines{"shop.bld Shop lease@\\lists\\shops.lst"}));
    EXPECT_FALSE(readDocumentList("\\lists\\missing.lst", idxFileValue.view()));
}

TEST(DocumentListCapacity, FailsRatherThanCutAStoredText)
{
    const std::string folder = std::filesystem::temp_directory_path() / ("tavrel-list-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/l.lst";
    // The path and the "@" take their share of the capacity first. The sizes are unsigned, so the
    // temporary folder's path must be short enough to leave more than six characters.
    const std::size_t room = tavrel::storedTextCapacity - path.size() - 1;  // what is left for the entry line
    // "a.bld " is six characters, so room - 6 letters fill the capacity exactly. The unnamed
    // stream closes at the end of the statement, which puts the text on disk before it is read.
    std::ofstream(path) << "a.bld " << std::string(room - 6, 't') << "\n";
    EXPECT_TRUE(readDocumentList(path, ""));
    // One letter more than fits: the whole list is refused, not just this entry.
    std::ofstream(path) << "a.bld " << std::string(room - 5, 't') << "\n";
    EXPECT_FALSE(readDocumentList(path, ""));
    std::filesystem::remove_all(folder);
}

struct DescriptionCase {
    const char* name;
    // Makes GoogleTest print the case's name instead of the bytes of the struct.
    friend void PrintTo(const DescriptionCase& row, std::ostream* os) { *os << row.name; }
    std::string storedText;
    Lines lines;
};

class DocumentDescription : public testing::TestWithParam<DescriptionCase> {};

TEST_P(DocumentDescription, ComesFromTheFirstLineWithTheSameTenCharacters)
{
    EXPECT_EQ(documentDescription(GetParam().storedText, fixtures + "/catalogue.cat"), GetParam().lines);
}

// "tenancy-long.bld" and "tenancy-lo.bld" agree in their first ten characters, "tenancy-lo", so
// asking for the short tenancy gives the description of the long one, which stands first in the
// list. "a.bld A" has only seven characters and is still found. A missing path, list or entry
// gives the same empty result as an entry without a description.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentDescription, testing::Values(
    DescriptionCase{"empty_lines_kept", "house.bld House lease@" + homes,
                    {"A lease for a whole house.", "", "Furnished or not."}},
    DescriptionCase{"first_of_two_alike", "tenancy-lo.bld Short tenancy@" + homes, {"Let for a year or more."}},
    DescriptionCase{"entry_shorter_than_ten", "a.bld A@" + homes, {"Tiny."}},
    DescriptionCase{"no_description_lines", "9999.xxx -----------------@" + homes, {}},
    DescriptionCase{"last_line_of_file", "noblank.bld@" + homes, {}},
    DescriptionCase{"no_list_path", "house.bld House lease", {}},
    DescriptionCase{"list_missing", "house.bld House lease@\\lists\\missing.lst", {}},
    DescriptionCase{"entry_not_in_list", "other.bld Other@" + homes, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentListPath, RunsFromTheFirstBackslash)
{
    EXPECT_EQ(tavrel::documentListPath("1;1;D; 2 -<Homes>;\\lists\\homes.lst"), "\\lists\\homes.lst");
    EXPECT_EQ(tavrel::documentListPath("1;1;D; 2 -<Homes>"), "");
}

TEST(DocumentEntries, AreRecognisedByTheDotInTheirFirstWord)
{
    EXPECT_TRUE(tavrel::isDocumentEntry("a.bld A@\\l.lst"));
    // The dot in "homes.lst" does not count, because it comes after the first blank; the first
    // word is "1;1;D;".
    EXPECT_FALSE(tavrel::isDocumentEntry("1;1;D; 2 -<Homes>;\\lists\\homes.lst"));
}

}  // namespace
