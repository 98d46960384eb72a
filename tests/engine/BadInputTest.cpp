// Scripts no author would write: NUL bytes and Ctrl-Z inside lines, lines of
// 10,000 characters, 100,000 lines, 1,000 questions, binary garbage. Each
// interview ends, and what it reads is what the line rules say.

#include "FreshInterview.h"

#include "engine/AnswerStore.h"
#include "engine/ScriptReader.h"
#include "engine/TemplateMerge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace tavrel;
using tavrel::test::FreshInterview;
using namespace std::string_literals;

struct Outcome {
    std::vector<QuestionKind> kinds;  // every step but QK_CONTINUE
    std::string document;             // the merged text after QK_END
    std::vector<std::string> prompts;
};

// Answers every text question with "v" and its number in the interview,
// every other question with its first option.
Outcome answerAll(Interview& interview, const std::string& script)
{
    TextReader reader(script);
    Outcome outcome;
    for (;;) {
        const QuestionKind kind = readNextStep(interview, reader);
        if (kind == QK_CONTINUE)
            continue;
        outcome.kinds.push_back(kind);
        if (kind == QK_END)
            outcome.document = mergedText(interview, reader).value_or("(too large)");
        if (kind == QK_END || kind == QK_STOP)
            return outcome;
        outcome.prompts.emplace_back(interview.state.promptText.view());
        if (kind == QK_TEXT)
            storeText(interview, "v" + std::to_string(outcome.kinds.size()));
        else if (kind == QK_YESNO || kind == QK_CHECK_YESNO || kind == QK_DATE)
            storeYesNo(interview, true);
        else if (isChoice(kind))
            storeChoice(interview, optionCount(kind), 1, nullptr);
        else {
            const bool first[5] = {true};
            const std::span<const bool> boxes(first, static_cast<std::size_t>(optionCount(kind)));
            storeCheckBoxes(interview, boxes, nullptr);
        }
    }
}

std::string repeated(const std::string& line, int times)
{
    std::string text;
    text.reserve(line.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

using BadInput = FreshInterview;

TEST_F(BadInput, AThousandQuestionsAreAllAskedAndMerged)
{
    std::string script;
    for (int i = 1; i <= 1000; ++i)
        script += "@" + std::to_string(i) + " Question " + std::to_string(i) + "?\n";
    script += "#end control\n@1 @500 @1000\n";
    const Outcome outcome = answerAll(interview, script);
    ASSERT_EQ(outcome.kinds.size(), 1001u);
    EXPECT_EQ(outcome.kinds.back(), QK_END);
    EXPECT_EQ(interview.answers.answerCount(), 1000);  // the table grows past its first 100 slots
    EXPECT_EQ(outcome.document, " v1 v500 v1000");
}

TEST_F(BadInput, HundredThousandLineScriptAndTemplate)
{
    const std::string script = repeated("comment line\n", 100000) + "@1 Name:\n#end control\n" +
                               repeated("@1\n", 100000);
    const Outcome outcome = answerAll(interview, script);
    EXPECT_EQ(outcome.kinds, (std::vector<QuestionKind>{QK_TEXT, QK_END}));
    EXPECT_EQ(outcome.document, repeated(" v1", 100000));
}

TEST_F(BadInput, TenThousandCharacterLinesAreReadInPiecesOf131)
{
    const std::string longPrompt(10000, 'p');
    const std::string longText(10000, 't');
    const Outcome outcome = answerAll(interview, "@1 " + longPrompt + "\n#end control\n" + longText + "\n");
    EXPECT_EQ(outcome.kinds, (std::vector<QuestionKind>{QK_TEXT, QK_END}));
    EXPECT_EQ(outcome.prompts[0], std::string(127, 'p'));  // the first piece, cut to the prompt's 127
    // 76 pieces of 131 characters and one of 44 with the line feed: each a text line.
    std::string expected;
    for (std::size_t at = 0; at < longText.size(); at += 131)
        expected += " " + longText.substr(at, 131);
    EXPECT_EQ(outcome.document, expected);
}

struct ControlCase {
    const char* name;
    friend void PrintTo(const ControlCase& row, std::ostream* os) { *os << row.name; }
    std::string script;
    std::vector<QuestionKind> kinds;
    std::vector<std::string> prompts;
    std::string document;
};

class ControlCharacters : public FreshInterview, public testing::WithParamInterface<ControlCase> {};

TEST_P(ControlCharacters, FollowTheLineRules)
{
    const Outcome outcome = answerAll(interview, GetParam().script);
    EXPECT_EQ(outcome.kinds, GetParam().kinds);
    EXPECT_EQ(outcome.prompts, GetParam().prompts);
    EXPECT_EQ(outcome.document, GetParam().document);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlCharacters, testing::Values(
    // A NUL is an ordinary byte: it neither ends a line nor a text.
    ControlCase{"nul_in_prompt_and_template", "@1 Na\0me?\n#end control\na\0b @1\n"s, {QK_TEXT, QK_END},
                {"Na\0me?"s}, " a\0b v1"s},
    ControlCase{"nul_in_name", "@1\0x Name?\n#end control\n@1\n"s, {QK_TEXT, QK_END}, {"Name?"}, " "},  // not "@1"
    ControlCase{"nul_starts_a_line", "\0@1 Name?\n#end control\nx\n"s, {QK_END}, {}, " x"},
    // A Ctrl-Z ends the file wherever it stands, also inside a line.
    ControlCase{"ctrl_z_in_question_part", "@1 Name?\nab\x1a\n#end control\nx\n", {QK_TEXT, QK_STOP}, {"Name?"}, ""},
    ControlCase{"ctrl_z_in_template", "@1 Name?\n#end control\nab\x1a" "cd @1\nmore\n", {QK_TEXT, QK_END},
                {"Name?"}, " ab"},
    ControlCase{"carriage_return_alone_is_kept", "@1 Name?\r\r\n#end control\na\rb\r\n", {QK_TEXT, QK_END},
                {"Name?\r"}, " a\rb"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BadInput, BinaryGarbageEndsTheInterview)
{
    std::uint32_t seed = 12345;
    for (int run = 0; run < 20; ++run) {
        std::string garbage(64 * 1024, '\0');
        for (char& c : garbage) {
            seed = seed * 1664525u + 1013904223u;  // the same bytes at every run
            c = static_cast<char>(seed >> 24);
        }
        interview.resetAnswers();
        const Outcome outcome = answerAll(interview, garbage);
        ASSERT_FALSE(outcome.kinds.empty());
        EXPECT_TRUE(outcome.kinds.back() == QK_STOP || outcome.kinds.back() == QK_END);
    }
}

}  // namespace
