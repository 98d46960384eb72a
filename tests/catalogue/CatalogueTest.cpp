/*
 * Checks how a catalogue is opened, split into lines and walked from node to node. A walk starts
 * with the top-level nodes; the stored text of a node then leads to its first child, and a child's
 * line leads to its next sibling, while descriptions are looked up by key. Some tests read the
 * fixture file, and the rest build a Catalogue straight from a short text, so that the lines that
 * matter stand beside the expected result. Nothing is written, and each test makes its own
 * catalogue.
 */
#include "catalogue/Catalogue.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using tavrel::Catalogue;
using tavrel::FirstChild;
using Lines = std::vector<std::string>;

const std::string fixtures = TAVREL_SOURCE_DIR "/tests/catalogue/fixtures";

// ASSERT_TRUE cannot be used in a function that returns a value. A failed open is therefore
// recorded with EXPECT_TRUE, and an empty catalogue is returned so that the caller does not
// dereference an empty optional.
Catalogue fixtureCatalogue()
{
    std::optional<Catalogue> catalogue = Catalogue::open(fixtures + "/catalogue.cat");
    EXPECT_TRUE(catalogue);
    return catalogue ? *catalogue : Catalogue("");
}

// Failure shows as an empty optional, which a caller can tell from a catalogue that opened but has
// no nodes.
TEST(CatalogueOpen, FailsForAMissingFileOrAFolder)
{
    EXPECT_FALSE(Catalogue::open(fixtures + "/none.cat"));
    EXPECT_FALSE(Catalogue::open(fixtures));
    EXPECT_TRUE(Catalogue::open(fixtures + "/CATALOGUE.CAT"));  // as made on a case-insensitive system
}

// A profile written the old way names the catalogue with a drive letter.
TEST(CatalogueOpen, AnOldStyleSettingWithADriveLetterNamesTheCatalogueItself)
{
    // The result has the form "C:\...\fixtures\catalogue.cat". It can open here only if the letter
    // is dropped and the backslashes are taken as separators.
    std::string oldStyle = "C:" + fixtures + "/catalogue.cat";
    std::replace(oldStyle.begin(), oldStyle.end(), '/', '\\');
    EXPECT_TRUE(Catalogue::open(oldStyle));
}

// The two lists run in parallel: entry i of visible is what the user sees of the node whose whole
// line is entry i of hidden. The numbers may have gaps, as 3 is missing here.
TEST(TopLevelNodes, ShowTheFirstIndexNodeOfEachNumberInFileOrder)
{
    const tavrel::TreeLists nodes = fixtureCatalogue().topLevelNodes();
    EXPECT_EQ(nodes.visible, (Lines{" -<Leases>", " -<Wills>", " -<Loans>"}));
    EXPECT_EQ(nodes.hidden, (Lines{"1;I; 1 -<Leases>", "2;I; 1 -<Wills>", "4;I; 1 -<Loans>"}));
}

struct TopCase {
    const char* name;
    friend void PrintTo(const TopCase& row, std::ostream* os) { *os << row.name; }
    const char* catalogue;
    Lines hidden;
};

class TopLevelRules : public testing::TestWithParam<TopCase> {};

TEST_P(TopLevelRules, PickTheRightLines)
{
    EXPECT_EQ(Catalogue(GetParam().catalogue).topLevelNodes().hidden, GetParam().hidden);
}

// Lines next to each other with the same first number form a run, and a run gives at most one
// node. In "1;1;D; a", "1;I; b" the first line is passed over without using up number 1, so the
// second is shown. The comparison looks back only to the previous number, which is why 1 appears
// twice in the row with 1, 2, 1.
INSTANTIATE_TEST_SUITE_P(Cases, TopLevelRules, testing::Values(
    TopCase{"child_between_two_tops", "1;I;\n1;1;D;\n2;I;\n", {"1;I;", "2;I;"}},
    // A line without "I" leaves the previous number, so the next line of the run is looked at.
    TopCase{"run_starting_with_document_node", "1;1;D; a\n1;I; b\n", {"1;I; b"}},
    TopCase{"top_level_document_node_hidden", "3;D; x\n", {}},
    TopCase{"number_zero_never_shown", "0;I; z\n1;I; a\n", {"1;I; a"}},
    TopCase{"leading_blanks_before_number", " 5;I; a\n", {" 5;I; a"}},
    TopCase{"descriptions_and_fieldless_lines_passed", "~7;I; d\nplain line\n8;I; e\n", {"8;I; e"}},
    TopCase{"same_number_again_later_is_new_run", "1;I; a\n2;I; b\n1;I; c\n", {"1;I; a", "2;I; b", "1;I; c"}},
    TopCase{"crlf_removed", "1;I; a\r\n", {"1;I; a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A default FirstChild, written {} in the rows, stands for a node without a child.
struct ChildCase {
    const char* name;
    friend void PrintTo(const ChildCase& row, std::ostream* os) { *os << row.name; }
    const char* storedText;
    FirstChild child;
};

class FirstChildLine : public testing::TestWithParam<ChildCase> {};

TEST_P(FirstChildLine, TriesTheIndexMarkerThenTheDocumentMarker)
{
    EXPECT_EQ(fixtureCatalogue().firstChildLine(GetParam().storedText), GetParam().child);
}

// For "1;I;" the search is for "1;1;I;" and then "1;1;D;"; the fixture has the second. Children
// are looked for from number 1 on, so a node whose children start higher counts as having none. A
// document node gives the kind documents and an empty line, since its entries come from a list
// file and not from the catalogue.
INSTANTIATE_TEST_SUITE_P(Cases, FirstChildLine, testing::Values(
    ChildCase{"document_child", "1;I; 1 -<Leases>", {FirstChild::Kind::node, "1;1;D; 2   -<Homes>;\\lists\\homes.lst"}},
    ChildCase{"second_level", "1;3;I; 2   -<Offices>", {FirstChild::Kind::node, "1;3;1;D; 3      -<Small offices>;\\lists\\missing.lst"}},
    ChildCase{"no_children", "2;I; 1 -<Wills>", {}},
    ChildCase{"children_not_starting_at_one", "4;I;", {}},
    ChildCase{"document_node", "1;1;D; 2   -<Homes>;\\lists\\homes.lst", {FirstChild::Kind::documents, {}}},
    ChildCase{"no_marker", "notakey", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstChildLineOrder, PrefersTheIndexNodeWhereverItStands)
{
    // The document line comes first in the text, so a search that took whichever marker turned up
    // first would return the wrong node.
    const Catalogue catalogue("4;I;\n4;1;D; d\n4;1;I; i\n");
    EXPECT_EQ(catalogue.firstChildLine("4;I;"), (FirstChild{FirstChild::Kind::node, "4;1;I; i"}));
}

struct SiblingCase {
    const char* name;
    friend void PrintTo(const SiblingCase& row, std::ostream* os) { *os << row.name; }
    const char* line;
    std::optional<std::string> sibling;
};

class NextSiblingLine : public testing::TestWithParam<SiblingCase> {};

TEST_P(NextSiblingLine, CountsUpTheLastNumber)
{
    const Catalogue catalogue(
        "1;1;D; a\n1;2;D; b\n1;3;I; c\n4;9;D; nine\n4;10;I; ten\n6;98;I; x\n6;99;D; y\n6;100;D; z\n"
        "7;8;D; p\n7;9;I; q\n");
    EXPECT_EQ(catalogue.nextSiblingLine(GetParam().line), GetParam().sibling);
}

// The last number goes up by one and either marker is accepted, so "1;2;D;" leads to "1;3;I;". The
// steps from 8 to 9 and from 9 to 10 check that the number gains a digit exactly when it has to.
INSTANTIATE_TEST_SUITE_P(Cases, NextSiblingLine, testing::Values(
    SiblingCase{"same_marker", "1;1;D; a", "1;2;D; b"},
    SiblingCase{"other_marker", "1;2;D; b", "1;3;I; c"},
    SiblingCase{"end_of_children", "1;3;I; c", std::nullopt},
    SiblingCase{"nine_becomes_ten", "4;9;D; nine", "4;10;I; ten"},
    SiblingCase{"one_digit_stays_one_digit", "7;8;D; p", "7;9;I; q"},
    SiblingCase{"ninety_eight_to_ninety_nine", "6;98;I; x", "6;99;D; y"},
    SiblingCase{"ninety_nine_is_last", "6;99;D; y", std::nullopt},
    SiblingCase{"no_number_before_marker", "I; x", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct DescriptionCase {
    const char* name;
    friend void PrintTo(const DescriptionCase& row, std::ostream* os) { *os << row.name; }
    const char* key;
    Lines lines;
};

class NodeDescription : public testing::TestWithParam<DescriptionCase> {};

TEST_P(NodeDescription, CollectsTheDescriptionLinesBelowTheKey)
{
    // Below "4;I;" the collecting stops at "4;1;D;", the first line without "~". The line with
    // nothing but "~" adds no entry, so two lines are expected and not three.
    const Catalogue catalogue(
        "1;4;I; wrong\n~Not this.\n4;I; top\n~First,\n~\n~second.\n4;1;D; d\n~Other.\n5;I; none\n6;I;\n");
    EXPECT_EQ(catalogue.nodeDescription(GetParam().key), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeDescription, testing::Values(
    // Found by prefix from the start: 1;4;I; does not begin with 4;I;.
    DescriptionCase{"top_level_key", "4;I;", {"First,", "second."}},
    DescriptionCase{"child_key", "4;1;D;", {"Other."}},
    DescriptionCase{"no_description_lines", "5;I;", {}},
    DescriptionCase{"description_at_end_of_file", "6;I;", {}},
    DescriptionCase{"missing_key", "9;I;", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit falls inside the fifth line, which is cut to what still fits and not left out.
TEST(NodeDescriptionLimit, KeepsAtMost511CollectedCharacters)
{
    std::string text = "1;I;\n";
    for (int i = 0; i < 5; ++i)
        text += "~" + std::string(120, 'a' + i) + "\n";
    // Four lines of 120 and their line breaks are 484; 27 more fit.
    const Lines expected{std::string(120, 'a'), std::string(120, 'b'), std::string(120, 'c'),
                         std::string(120, 'd'), std::string(27, 'e')};
    EXPECT_EQ(Catalogue(text).nodeDescription("1;I;"), expected);
}

TEST(CatalogueLines, LongLinesAreReadInPiecesAsTheOldReaderDid)
{
    // A 140-character line is a 131-character line and a second line.
    const std::string line = "1;I; " + std::string(126, 'x') + "2;I; rest";
    // The key and its blank are 5 characters, so with 126 more the cut falls right before "2;I;".
    // The second piece is then read like any other line and becomes a top-level node.
    EXPECT_EQ(Catalogue(line + "\n").topLevelNodes().hidden, (Lines{line.substr(0, 131), "2;I; rest"}));
}

}  // namespace
