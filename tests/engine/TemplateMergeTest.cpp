/*
 * Merges small templates with a table of answers and compares the whole document, then checks on
 * their own the functions that class a line and find a reference. A text line is written behind
 * one blank and without its line feed; a blank line supplies the line feed that ends the
 * paragraph. Answers have to be in the table before the merge, which reads from the script's
 * position to its end. The result is empty when the document grows past its size limit.
 */
#include "FreshInterview.h"

#include "engine/TemplateMerge.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tavrel;
using tavrel::test::FreshInterview;

struct MergeCase {
    const char* name;
    // Name and value, appended in this order; of two equal names the earlier one is used.
    std::vector<std::pair<std::string, std::string>> answers;
    std::string templatePart;
    std::string document;  // with plain line feeds

    // Keeps failure messages to the case name in place of the bytes of the struct.
    friend void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }
};

class Merge : public FreshInterview, public testing::WithParamInterface<MergeCase> {};

TEST_P(Merge, WritesTheIncludedLinesWithTheirAnswers)
{
    for (const auto& [name, value] : GetParam().answers)
        interview.answers.appendAnswer(name, "", value);
    TextReader script(GetParam().templatePart);
    // A merge that gives no document fails here too, as an empty optional is unequal to any
    // string.
    EXPECT_EQ(mergedText(interview, script), GetParam().document);
}

// The longest line that is read together with its line feed has 130 characters; one more and the
// line feed becomes a piece of its own.
const std::string a130(130, 'a');
const std::string a131(131, 'a');
const std::string v146(146, 'v');

INSTANTIATE_TEST_SUITE_P(LineKinds, Merge, testing::Values(
    MergeCase{"no_blank_line_is_one_paragraph", {}, "first\nsecond\n", " first second"},
    MergeCase{"blank_line_ends_a_paragraph", {}, "first\n\nsecond", " first\n second"},
    MergeCase{"blanks_before_the_line_feed_are_kept", {}, "a\n   \nb\n", " a   \n b"},
    // A tab is not a blank here.
    MergeCase{"tab_line_is_text", {}, "a\n\t\n", " a \t"},
    MergeCase{"ends_with_a_blank_line", {}, "a\n\n", " a\n"},
    MergeCase{"comment_anywhere_drops_the_line", {}, "kept\ntext /* note\n/**/\n", " kept"},
    MergeCase{"comment_drops_markers_and_blank_lines", {}, "#Missing /*\n /* \nkept\n", " kept"},
    MergeCase{"tilde_line_is_text", {}, "~tilde\n", " ~tilde"},
    MergeCase{"crlf_lines", {{"@1", "one"}}, "A @1\r\n\r\nB\r\n", " A one\n B"},
    MergeCase{"ctrl_z_ends_the_template", {}, "A\n\x1a" "B\n", " A"},
    MergeCase{"line_of_130", {}, a130 + "\nb\n", " " + a130 + " b"},
    // The line feed after 131 characters comes back as a blank line.
    MergeCase{"line_of_131", {}, a131 + "\nb\n", " " + a131 + "\n b"},
    MergeCase{"long_line_in_pieces", {}, a131 + "tail\n", " " + a131 + " tail"},
    MergeCase{"long_line_piece_can_be_a_marker", {}, a131 + "#No\nskipped\n", " " + a131}),
    [](const auto& info) { return std::string(info.param.name); });

// A line starting with "#" is looked up whole among the answer names, and the value may be empty.
// Without a match everything is dropped, blank lines included, up to the next marker that does
// match. "#Pets " and "#if# #Pets" are not the name "#Pets", so both start a skip.
INSTANTIATE_TEST_SUITE_P(Sections, Merge, testing::Values(
    MergeCase{"matched_marker_is_dropped", {{"#Pets", "Yes"}}, "#Pets\nA\n", " A"},
    MergeCase{"unmatched_marker_skips_to_the_next", {{"#Always", ""}}, "#Pets\nA\n\n/* c\n#Always\nB\n", " B"},
    MergeCase{"trailing_blank_does_not_match", {{"#Pets", "Yes"}, {"#Always", ""}}, "#Pets \nA\n#Always\nB\n", " B"},
    MergeCase{"marker_right_after_is_judged_alone", {{"#Yes", ""}}, "#No\n#Yes\nA\n", " A"},
    MergeCase{"unmatched_marker_after_it_too", {{"#Yes", ""}}, "#Yes\nA\n#No\n#Nor\nB\n", " A"},
    MergeCase{"unmatched_marker_last_line", {}, "A\n#No\n", " A"},
    MergeCase{"skip_to_the_end_of_file", {}, "A\n#No\nB\n\nC\n", " A"},
    MergeCase{"if_line_is_looked_up_whole", {{"#Pets", "Yes"}}, "#if# #Pets\nA\n", ""},
    MergeCase{"caret_name_is_not_a_marker", {{"^Agree", "Yes"}}, "^Agree\n", " ^Agree"}),
    [](const auto& info) { return std::string(info.param.name); });

// A reference is "@", "!" or "|" with all the digits that follow, and is replaced by the answer or
// by nothing. "@12" does not fall back on "@1", so its line comes out as the leading blank alone.
INSTANTIATE_TEST_SUITE_P(References, Merge, testing::Values(
    MergeCase{"all_three_markers", {{"@1", "A"}, {"!3", " three"}, {"|4", "May 1, 1995"}}, "@1!3 on |4.\n",
              " A three on May 1, 1995."},
    MergeCase{"digits_end_at_a_letter", {{"@15", "V"}}, "@15x\n", " Vx"},
    MergeCase{"marker_without_digits", {{"@1", "no"}}, "@x and @\n", " x and "},
    MergeCase{"marker_alone_can_match", {{"@", "at"}}, "mail@x\n", " mailatx"},
    MergeCase{"missing_answer_leaves_no_trace", {}, "a @9 b\n", " a  b"},
    MergeCase{"longer_reference_is_another_name", {{"@1", "one"}}, "@12\n", " "},
    MergeCase{"hash_is_not_a_reference", {{"#1", "no"}}, "Item #1 here\n", " Item #1 here"},
    MergeCase{"lower_slot_wins", {{"@2", "first"}, {"@2", "second"}}, "@2\n", " first"},
    // A replaced line is written whole, past 255 characters.
    MergeCase{"replaced_line_is_not_cut", {{"@1", v146}}, "@1 @1\n", " " + v146 + " " + v146},
    MergeCase{"value_text_is_not_scanned_again", {{"@1", "@2"}, {"@2", "no"}}, "@1\n", " @2"}),
    [](const auto& info) { return std::string(info.param.name); });

using MergeOutput = FreshInterview;

// The merged text goes on disk with a carriage return before each line feed,
// as every caller writes it.
TEST_F(MergeOutput, GoesOnDiskWithCarriageReturns)
{
    interview.answers.appendAnswer("@1", "", "one");
    TextReader script("A @1\n\nB\n");
    EXPECT_EQ(toDiskText(mergedText(interview, script).value()), " A one\r\n B");
}

// A template of `lines` lines, each 65 references to an answer of 146
// characters: 130 characters a line that each grow to 9,491 (the blank in
// front and 9,490 of answers).
std::string templateOfReferences(std::size_t lines)
{
    std::string line;
    // 65 references fill the 130 characters that are read in one piece. One more would split the
    // line, and the second piece would get a blank of its own, upsetting the sizes counted on
    // below.
    for (int i = 0; i < 65; ++i)
        line += "@1";
    std::string text;
    text.reserve(lines * (line.size() + 1));
    for (std::size_t i = 0; i < lines; ++i)
        text.append(line).append("\n");
    return text;
}

// A 16 MiB script of references would make a document of over a gigabyte:
// the merge stops once the text passes 64 MiB.
TEST_F(MergeOutput, StopsPastTheDocumentSizeLimit)
{
    interview.answers.appendAnswer("@1", "", std::string(146, 'v'));
    constexpr std::size_t grownLine = 9491;
    // Pins the limit between the two line counts: 7070 lines make 67,101,370 characters, 7071 make
    // 67,110,861, and 64 MiB is 67,108,864. A change to the limit breaks the build here until the
    // counts are adjusted.
    static_assert(7070 * grownLine <= documentSizeLimit && 7071 * grownLine > documentSizeLimit);

    TextReader atTheLimit(templateOfReferences(7070));
    const std::optional<std::string> whole = mergedText(interview, atTheLimit);
    ASSERT_TRUE(whole);
    // There are no blank lines in the template, so no line feeds add to the product.
    EXPECT_EQ(whole->size(), 7070 * grownLine);

    TextReader past(templateOfReferences(7071));
    EXPECT_EQ(mergedText(interview, past), std::nullopt);

    // 131 is a template line with its line feed, which gives 128,070 lines.
    TextReader sixteenMiB(templateOfReferences((std::size_t{16} << 20) / 131));
    EXPECT_EQ(mergedText(interview, sixteenMiB), std::nullopt);
}

// The kinds a checker visits are the ones the merge acts on.
TEST(TemplateLineKind, IsDecidedInTheMergesOrder)
{
    // The comment test comes before the marker test, so this line starts no section.
    EXPECT_EQ(templateLineKind("#Pets /* a marker with a comment */\n"), TemplateLine::Comment);
    EXPECT_EQ(templateLineKind("The rent /* is due */\n"), TemplateLine::Comment);
    // Classed by its first character alone; whether an answer matches is not asked here.
    EXPECT_EQ(templateLineKind("#Pets \n"), TemplateLine::SectionMarker);
    EXPECT_EQ(templateLineKind("#if# #Pets\n"), TemplateLine::SectionMarker);
    EXPECT_EQ(templateLineKind("   \n"), TemplateLine::Blank);
    EXPECT_EQ(templateLineKind("\n"), TemplateLine::Blank);
    EXPECT_EQ(templateLineKind("   "), TemplateLine::Text);  // no line feed: the file's last piece
    EXPECT_EQ(templateLineKind("\t\n"), TemplateLine::Text);
    EXPECT_EQ(templateLineKind("~help\n"), TemplateLine::Text);
}

TEST(ReferenceAt, IsTheMarkerAndTheDigitsRightAfterIt)
{
    EXPECT_EQ(referenceAt("Rent @15x", 5), "@15");
    // The second argument is the index of the marker itself. The function looks only there, which
    // is why "a@1" at 0 gives nothing.
    EXPECT_EQ(referenceAt("!3.", 0), "!3");
    EXPECT_EQ(referenceAt("|", 0), "|");
    EXPECT_EQ(referenceAt("@ home", 0), "@");
    EXPECT_EQ(referenceAt("#12", 0), "");  // "#" is no reference in text
    EXPECT_EQ(referenceAt("a@1", 0), "");
}

}  // namespace
