/*
 * Checks what the store functions write to the answer table when a question is answered, and what
 * outcome they give. A StoreCase row sets the question name, the prompt "P" and the labels, then
 * its press closure makes one store call. The outcome, the consumed slots and the options that
 * asked for a typed value are compared afterwards. Two tests at the end work without rows: one
 * counts characters in UTF-8, the other follows the renaming of an amount question.
 */
#include "FreshInterview.h"

#include "engine/AnswerStore.h"

#include <gtest/gtest.h>

#include <ostream>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tavrel;
using tavrel::test::FreshInterview;
using tavrel::test::slotsOf;
using Slots = std::vector<std::string>;

// The "KEY IN VALUE" dialog as a list of answers given in turn; nothing is
// a cancel. It notes which options asked.
struct KeyInScript {
    // Used strictly in order, one entry for each request. A request past the end gets nothing as
    // well, so a row that expects no dialog leaves this empty, and an unexpected one shows up in
    // asked.
    std::vector<std::optional<std::string>> typed;
    std::vector<int> asked;

    KeyInValueResolver resolver()
    {
        return [this](int k, std::string_view label) -> std::optional<std::string> {
            EXPECT_TRUE(label.starts_with("KEY IN VALUE"));
            asked.push_back(k);
            // The request is already counted, so the size is its number from 1: the first request
            // compares 1 with typed.size() and reads typed[0].
            if (asked.size() > typed.size())
                return std::nullopt;
            return typed[asked.size() - 1];
        };
    }
};

struct StoreCase {
    const char* name;
    std::string questionName;
    std::vector<std::string> labels;
    std::function<StoreOutcome(Interview&, KeyInScript&)> press;  // what the person did on Continue
    std::vector<std::optional<std::string>> typed;
    StoreOutcome outcome;
    // The whole table in slotsOf's form. An empty list means that no slot was consumed, which is
    // not the same as a consumed slot with empty fields, "||".
    Slots slots;
    std::vector<int> asked;

    friend void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }
};

// FreshInterview already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StoreRules : public FreshInterview, public testing::WithParamInterface<StoreCase> {};

TEST_P(StoreRules, WriteTheTableAsContinueDoes)
{
    const StoreCase& c = GetParam();
    InterviewState& state = interview.state;
    state.questionName = c.questionName;
    state.promptText = "P";
    // Labels are stored from index 0 while options are numbered from 1, so option 2 shows
    // choiceLabels[1].
    for (std::size_t k = 0; k < c.labels.size(); ++k)
        state.choiceLabels[k] = c.labels[k];
    KeyInScript keyIn{c.typed, {}};
    EXPECT_EQ(c.press(interview, keyIn), c.outcome);
    EXPECT_EQ(slotsOf(interview.answers), c.slots);
    EXPECT_EQ(keyIn.asked, c.asked);
}

// The helpers capture their arguments by value because a row's closure runs long after the helper
// has returned. Stored is supplied here and not by storeText, so the slots alone show whether a
// text row worked.
auto text(std::string typed)
{
    return [typed](Interview& interview, KeyInScript&) { storeText(interview, typed); return StoreOutcome::Stored; };
}
auto amount(std::string typed)
{
    return [typed](Interview& interview, KeyInScript&) { return storeAmount(interview, typed); };
}
auto yesNo(bool yes)
{
    return [yes](Interview& interview, KeyInScript&) { storeYesNo(interview, yes); return StoreOutcome::Stored; };
}
auto yesCheck(bool yes)
{
    return [yes](Interview& interview, KeyInScript&) { storeYesCheck(interview, yes); return StoreOutcome::Stored; };
}
auto choice(int count, int chosen)
{
    return [count, chosen](Interview& interview, KeyInScript& k) {
        return storeChoice(interview, count, chosen, k.resolver());
    };
}
auto boxes(std::vector<bool> set)
{
    return [set](Interview& interview, KeyInScript& k) {
        // std::vector<bool> packs its bits and can't be viewed as a span of bool, so the flags are
        // copied into plain ones. A row may give five at most.
        std::array<bool, 5> flags{};
        std::copy(set.begin(), set.end(), flags.begin());
        return storeCheckBoxes(interview, std::span<const bool>(flags.data(), set.size()), k.resolver());
    };
}
auto date(std::string shown)
{
    return [shown](Interview& interview, KeyInScript&) { storeDate(interview, shown); return StoreOutcome::Stored; };
}

const auto Stored = StoreOutcome::Stored;
const auto Invalid = StoreOutcome::Invalid;
const auto Cancelled = StoreOutcome::Cancelled;
const std::string long140(140, 't');
const std::string long200(200, 'k');
// 146 characters with the leading blank, 15 more than a typed text keeps, so its row fails if
// amounts in words are cut like texts.
const std::string words777 =
    " seven hundred seventy seven billion seven hundred seventy seven million seven hundred"
    " seventy seven thousand seven hundred seventy seven & 77/100";

// An accepted amount consumes two slots: the words under the "!" name, then the figure exactly as
// typed under the "@" name. "1200.50" gives " one thousand two hundred & 50/100" in !4 and
// "1200.50" in @4. A missing whole part gives no words, and missing cents read "no/100". A refused
// amount writes neither slot.
INSTANTIATE_TEST_SUITE_P(TextAndAmount, StoreRules, testing::Values(
    StoreCase{"text", "@5", {}, text("John Smith"), {}, Stored, {"@5|P|John Smith"}, {}},
    StoreCase{"empty_text", "@5", {}, text(""), {}, Stored, {"@5|P|"}, {}},
    StoreCase{"text_cut_to_the_field", "@5", {}, text(long140), {}, Stored, {"@5|P|" + long140.substr(0, 131)}, {}},
    StoreCase{"amount_twice", "!4", {}, amount("1200.50"), {}, Stored,
              {"!4|P| one thousand two hundred & 50/100", "@4|P|1200.50"}, {}},
    StoreCase{"amount_lone_point_is_zero", "!4", {}, amount("."), {}, Stored, {"!4|P| & no/100", "@4|P|."}, {}},
    StoreCase{"amount_point_last", "!4", {}, amount("5."), {}, Stored, {"!4|P| five & no/100", "@4|P|5."}, {}},
    StoreCase{"amount_point_first", "!4", {}, amount(".5"), {}, Stored, {"!4|P| & 50/100", "@4|P|.5"}, {}},
    StoreCase{"amount_whole", "!4", {}, amount("1234"), {}, Stored,
              {"!4|P| one thousand two hundred thirty four & no/100", "@4|P|1234"}, {}},
    StoreCase{"amount_words_never_cut", "!7", {}, amount("777777777777.77"), {}, Stored,
              {"!7|P|" + words777, "@7|P|777777777777.77"}, {}},
    StoreCase{"amount_largest", "!4", {}, amount("999999999999.99"), {}, Stored,
              {"!4|P| nine hundred ninety nine billion nine hundred ninety nine million nine hundred"
               " ninety nine thousand nine hundred ninety nine & 99/100",
               "@4|P|999999999999.99"}, {}},
    StoreCase{"amount_three_decimals", "!4", {}, amount("12.345"), {}, Invalid, {}, {}},
    StoreCase{"amount_two_points", "!4", {}, amount("1.2.3"), {}, Invalid, {}, {}},
    StoreCase{"amount_empty", "!4", {}, amount(""), {}, Invalid, {}, {}},
    // Pasted text: the words would not match the figure.
    StoreCase{"amount_with_comma", "!4", {}, amount("1,200.50"), {}, Invalid, {}, {}},
    // Its words would be empty in the document.
    StoreCase{"amount_too_large", "!4", {}, amount("1000000000000"), {}, Invalid, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A No and a clear box count as stored but consume no slot, so their names can't be found in the
// table afterwards.
INSTANTIATE_TEST_SUITE_P(YesNo, StoreRules, testing::Values(
    StoreCase{"yes", "#Pets", {}, yesNo(true), {}, Stored, {"#Pets|P|Yes"}, {}},
    StoreCase{"no_writes_nothing", "#Pets", {}, yesNo(false), {}, Stored, {}, {}},
    StoreCase{"yes_box_set", "^Agree", {}, yesCheck(true), {}, Stored, {"^Agree|P|Yes"}, {}},
    StoreCase{"yes_box_clear", "^Agree", {}, yesCheck(false), {}, Stored, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The chosen number picks the label and also the name from the comma list; with "#a" and option 2
// the name is empty, yet the label is stored. "KEY IN VALUE" is matched at the start of a label,
// and case counts. The last row has three labels but a count of 2, so option 3 is refused: the
// count sets the limit.
INSTANTIATE_TEST_SUITE_P(Choice, StoreRules, testing::Values(
    StoreCase{"second_option", "#a,#b,#c", {"A", "B", "C"}, choice(3, 2), {}, Stored, {"#b|P|B"}, {}},
    StoreCase{"first_option", "#a,#b,#c", {"A", "B", "C"}, choice(3, 1), {}, Stored, {"#a|P|A"}, {}},
    StoreCase{"fewer_names_than_options", "#a", {"A", "B"}, choice(2, 2), {}, Stored, {"|P|B"}, {}},
    StoreCase{"caret_name_becomes_hash", "^x,^y", {"X", "Y"}, choice(2, 2), {}, Stored, {"#y|P|Y"}, {}},
    StoreCase{"key_in_value", "#a,#b", {"A", "KEY IN VALUE (other)"}, choice(2, 2), {"typed"}, Stored,
              {"#b|P|typed"}, {2}},
    StoreCase{"key_in_value_kept_to_127", "#a,#b", {"KEY IN VALUE"}, choice(2, 1), {long200}, Stored,
              {"#a|P|" + long200.substr(0, 127)}, {1}},
    StoreCase{"key_in_value_other_case_is_a_label", "#a,#b", {"key in value", "B"}, choice(2, 1), {}, Stored,
              {"#a|P|key in value"}, {}},
    StoreCase{"key_in_value_cancelled", "#a,#b", {"KEY IN VALUE", "B"}, choice(2, 1), {std::nullopt}, Cancelled,
              {}, {1}},
    StoreCase{"option_zero", "#a,#b", {"A", "B"}, choice(2, 0), {}, Invalid, {}, {}},
    StoreCase{"option_past_the_last", "#a,#b", {"A", "B", "C"}, choice(2, 3), {}, Invalid, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

const std::string utilities = "^Heat,^Water,^Power";

// When no dialog is cancelled, each box consumes one slot in order, set or not, and the prompt
// goes into the first slot alone. {false, true, false} gives "|P|", "#Water||water" and "||": an
// unset box keeps its place without name or value. A cancel at the third box leaves two slots. The
// last row has three names but a single flag, and the flags decide.
INSTANTIATE_TEST_SUITE_P(CheckBoxes, StoreRules, testing::Values(
    StoreCase{"only_the_second_set", utilities, {"heat", "water", "power"}, boxes({false, true, false}), {}, Stored,
              {"|P|", "#Water||water", "||"}, {}},
    StoreCase{"none_set_still_consumes", utilities, {"heat", "water", "power"}, boxes({false, false, false}), {},
              Stored, {"|P|", "||", "||"}, {}},
    StoreCase{"all_set", utilities, {"heat", "water", "power"}, boxes({true, true, true}), {}, Stored,
              {"#Heat|P|heat", "#Water||water", "#Power||power"}, {}},
    StoreCase{"unset_key_in_value_asks_nothing", utilities, {"heat", "water", "KEY IN VALUE"},
              boxes({true, false, false}), {}, Stored, {"#Heat|P|heat", "||", "||"}, {}},
    StoreCase{"two_key_in_values_top_to_bottom", utilities, {"KEY IN VALUE", "water", "KEY IN VALUE"},
              boxes({true, true, true}), {"gas", "power"}, Stored,
              {"#Heat|P|gas", "#Water||water", "#Power||power"}, {1, 3}},
    // The boxes before the cancelled one stay consumed.
    StoreCase{"second_key_in_value_cancelled", utilities, {"KEY IN VALUE", "water", "KEY IN VALUE"},
              boxes({true, true, true}), {"gas", std::nullopt}, Cancelled, {"#Heat|P|gas", "#Water||water"}, {1, 3}},
    StoreCase{"five_boxes", "#a,#b,#c,#d,#e", {"A", "B", "C", "D", "E"}, boxes({false, false, false, false, true}),
              {}, Stored, {"|P|", "||", "||", "||", "#e||E"}, {}},
    StoreCase{"five_boxes_none_set", "#a,#b,#c,#d,#e", {"A", "B", "C", "D", "E"},
              boxes({false, false, false, false, false}), {}, Stored, {"|P|", "||", "||", "||", "||"}, {}},
    StoreCase{"one_box_is_no_question", utilities, {"heat"}, boxes({true}), {}, Invalid, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Date, StoreRules, testing::Values(
    StoreCase{"date_text", "|4", {}, date("March 1, 1995"), {}, Stored, {"|4|P|March 1, 1995"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

using TypedTexts = FreshInterview;

// In a UTF-8 library the capacities count characters, and no character is cut in two.
TEST_F(TypedTexts, CountCharactersInTheLibrarysSet)
{
    const std::string polishL = "\xC5\x81";  // "Ł"
    std::string long140;
    for (int i = 0; i < 140; ++i)
        long140 += polishL;
    interview.charset = Charset::utf8;
    interview.state.questionName = "@5";
    storeText(interview, "x" + long140);
    // 131 characters are the "x" and 130 letters of two bytes, 261 bytes in all.
    EXPECT_EQ(interview.answers.findAnswer("@5")->value, "x" + long140.substr(0, 130 * 2));
    interview.state.questionName = "#a,#b";
    interview.state.choiceLabels[0] = "KEY IN VALUE";
    const KeyInValueResolver typed = [&](int, std::string_view) { return std::optional<std::string>(long140); };
    EXPECT_EQ(storeChoice(interview, 2, 1, typed), StoreOutcome::Stored);
    // 127 letters make 254 bytes; a cut at 127 bytes would end in the middle of the 64th letter.
    EXPECT_EQ(interview.answers.findAnswer("#a")->value, long140.substr(0, 127 * 2));
}

using AmountQuestion = FreshInterview;

TEST_F(AmountQuestion, IsTheTextQuestionWhoseNameBeginsWithBang)
{
    interview.state.questionName = "!3";
    EXPECT_TRUE(isAmountQuestion(interview));
    // isAmountQuestion has to be asked before this call, because storing changes the name it looks
    // at.
    EXPECT_EQ(storeAmount(interview, "750.00"), StoreOutcome::Stored);
    EXPECT_EQ(interview.state.questionName, "@3");  // the name itself is changed
    EXPECT_FALSE(isAmountQuestion(interview));
}

}  // namespace
