// The variant walk on small scripts whose variants are known: which documents
// come out, which combinations of answers give each, and what the walk
// reports besides.

#include "engine/TemplateMerge.h"
#include "platform/TextFile.h"
#include "tools/tavrel-check/VariantReport.h"
#include "tools/tavrel-check/VariantWalk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace tavrel;
using namespace tavrel::check;

// Walks small scripts, following each possible answer to the questions that decide something, and
// compares the documents that come out with known ones. The table cases spell out each document
// and the combinations that give it, in the order the walk finds them. The limit tests then make
// the walk stop for each of its reasons: too many variants, too many combinations, too much work.
// The rest covers a document that grows too large, the file names of a report and the variant
// counts of the bundled scripts.
struct ExpectedVariant {
    std::string document;
    std::vector<std::string> combinations;
};

// The two last fields have defaults, so a case without stopped paths or unreached questions leaves
// them out and thereby expects none.
struct WalkCase {
    const char* name;
    std::string script;
    std::vector<ExpectedVariant> variants;
    std::vector<std::string> stops = {};       // "line: combination"
    // Script lines of questions that no combination of answers leads to.
    std::vector<std::size_t> neverAsked = {};

    friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
};

class Variants : public testing::TestWithParam<WalkCase> {};

// Order is part of the check, for variants as well as for the combinations under each. Yes comes
// before No and the first choice before the second, and a document takes its place when it is
// first met.
TEST_P(Variants, EachDistinctDocumentOnceWithTheAnswersThatGiveIt)
{
    const WalkCase& c = GetParam();
    const VariantWalk walk = walkVariants(TextReader(c.script), 256);
    ASSERT_EQ(walk.outcome, VariantWalk::Complete);
    // Turns the walk's result into plain text in the form of the table, so that a failure prints
    // combinations the way the cases write them.
    std::vector<ExpectedVariant> found;
    for (const Variant& v : walk.variants) {
        found.push_back({v.document, {}});
        for (const Combination& combination : v.combinations)
            found.back().combinations.push_back(combinationText(combination));
    }
    // The loop reads both lists by the same index, so unequal lengths must end the test first.
    ASSERT_EQ(found.size(), c.variants.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].document, c.variants[i].document) << "variant " << i + 1;
        EXPECT_EQ(found[i].combinations, c.variants[i].combinations) << "variant " << i + 1;
    }
    std::vector<std::string> stops;
    for (const StoppedPath& stop : walk.stops)
        stops.push_back(std::to_string(stop.line) + ": " + combinationText(stop.combination));
    EXPECT_EQ(stops, c.stops);
    EXPECT_EQ(walk.neverAsked, c.neverAsked);
}

// Each template line that prints is put after a blank, hence the space at the start of a document,
// and a document to which no line was added is empty. Box sets run like binary numbers with the
// first box lowest: none, 1, 2, then 1 and 2. A question that is not asked is missing from its
// combination, so question_asked_only_after_yes has three combinations and not four. A path that
// stops gives no variant, but the walk goes on to the other answers.
INSTANTIATE_TEST_SUITE_P(SmallScripts, Variants, testing::Values(
    WalkCase{"nothing_decides",
             "@1 Name:\n#end control\nTo @1.\n",
             {{" To [@1].", {"(no question decides anything)"}}}},
    WalkCase{"yes_no_decides_a_section",
             "#Pets Pets?\n#Always\n#end control\n#Pets\nPets allowed.\n#Always\nEnd.\n",
             {{" Pets allowed. End.", {"#Pets=Yes"}}, {" End.", {"#Pets=No"}}}},
    WalkCase{"answers_that_change_nothing_are_merged",
             "#Pets Pets?\n@1/@2 Term:\nshort\nlong\n#end control\nThe @1@2 term.\n",
             {{" The short term.", {"#Pets=Yes @1,@2=1", "#Pets=No @1,@2=1"}},
              {" The long term.", {"#Pets=Yes @1,@2=2", "#Pets=No @1,@2=2"}}}},
    WalkCase{"question_asked_only_after_yes",
             "#Pets Pets?\n#if# #Pets\n#Cat/#Dog Which?\ncat\ndog\n#endif\n#end control\n#Cat\nA cat.\n#Dog\nA dog.\n",
             {{" A cat.", {"#Pets=Yes #Cat,#Dog=1"}}, {" A dog.", {"#Pets=Yes #Cat,#Dog=2"}}, {"", {"#Pets=No"}}}},
    WalkCase{"every_set_of_boxes",
             "^a/^b Which?\nA\nB\n#Always\n#end control\n#a\nA\n#b\nB\n#Always\n.\n",
             {{" .", {"^a,^b="}}, {" A .", {"^a,^b=1"}}, {" B .", {"^a,^b=2"}}, {" A B .", {"^a,^b=1,2"}}}},
    WalkCase{"samples_of_amounts_dates_and_typed_values",
             "!3 Rent:\n|4 Date:\n@1/@2 Who?\nme\nKEY IN VALUE\n#end control\n!3 ($@3) from |4 by @1@2\n",
             {{"  one thousand two hundred thirty four & 56/100 ($1234.56) from [|4] by me", {"@1,@2=1"}},
              {"  one thousand two hundred thirty four & 56/100 ($1234.56) from [|4] by [@1,@2[2]]", {"@1,@2=2"}}}},
    WalkCase{"a_path_that_stops_is_reported_with_its_answers",
             "#Long Long form?\n#if# #Long\n#a/#b\n#endif\n#end control\nShort.\n",
             {{" Short.", {"#Long=No"}}},
             {"3: #Long=Yes"}},
    WalkCase{"a_question_no_path_reaches",
             "#Pets Pets?\n#if# #Never\n@5 Which pet?\n#endif\n#end control\n#Pets\nPets.\n",
             {{" Pets.", {"#Pets=Yes"}}, {"", {"#Pets=No"}}},
             {},
             {3}}),
    [](const auto& info) { return std::string(info.param.name); });

std::string yesNoQuestions(int count)
{
    std::string script;
    for (int i = 0; i < count; ++i)
        script += "#q" + std::to_string(i) + " Question " + std::to_string(i) + "?\n";
    return script + "#end control\n";
}

TEST(VariantLimit, StopsPastTheLimitAndNamesTheQuestionsThatMultiplyThem)
{
    // Nine yes/no questions, each with its own section: 512 documents.
    std::string script = yesNoQuestions(9);
    // Each section prints its own digit, so no two sets of answers give the same document.
    for (int i = 0; i < 9; ++i)
        script += "#q" + std::to_string(i) + "\n" + std::to_string(i) + "\n";
    const VariantWalk walk = walkVariants(TextReader(script), 256);
    EXPECT_EQ(walk.outcome, VariantWalk::TooManyVariants);
    // The walk has to find one variant more than allowed before it knows that the limit is passed.
    // A script with exactly as many as the limit is complete, as the second walk shows with 512.
    EXPECT_EQ(walk.variants.size(), 257u);
    ASSERT_EQ(walk.multipliers.size(), 9u);
    EXPECT_EQ(walk.multipliers.front().name, "#q0");
    EXPECT_EQ(walk.multipliers.front().line, 1u);
    EXPECT_EQ(walk.multipliers.front().answers, 2);

    EXPECT_EQ(walkVariants(TextReader(script), 512).outcome, VariantWalk::Complete);
    const std::string message = VariantReport(walk, "s.bld").limitMessage(256);
    EXPECT_NE(message.find("s.bld has more than 256 variants"), std::string::npos) << message;
    EXPECT_NE(message.find("s.bld:9: \"#q8\" has 2 answers"), std::string::npos) << message;
}

TEST(VariantLimit, ManyAnswersThatChangeNothingStopTheWalkToo)
{
    // One document, but 2^12 combinations: more than 64 for a limit of 1.
    const VariantWalk walk = walkVariants(TextReader(yesNoQuestions(12) + "Same.\n"), 1);
    // The twelve answers are never used in the template, so each combination gives the one
    // document and the variant limit alone would not end the walk.
    EXPECT_EQ(walk.outcome, VariantWalk::TooManyCombinations);
    EXPECT_EQ(walk.variants.size(), 1u);
    // The allowance is the limit times combinationsPerVariant, here once 64, and the walk stops
    // when it is used up, with 4,096 combinations possible.
    EXPECT_EQ(walk.combinations, combinationsPerVariant);
}

// Each question of a deep nest asks the next: every combination is a long
// interview. The walk stops at its budget of work, not after hours.
TEST(VariantLimit, ADeepNestOfQuestionsStopsAtTheWalksBudget)
{
    std::string script;
    constexpr int depth = 3000;
    // A No ends the nest, so there is one combination for each question answered No and one for
    // Yes throughout: 3,001 in all. That is below the 256 times 64 the walk may try, so only the
    // count of steps can stop it.
    for (int i = 0; i < depth; ++i)
        script += "#q" + std::to_string(i) + " Q?\n#if# #q" + std::to_string(i) + "\n";
    for (int i = 0; i < depth; ++i)
        script += "#endif\n";
    script += "#end control\nSame.\n";
    const VariantWalk walk = walkVariants(TextReader(script), 256);
    EXPECT_EQ(walk.outcome, VariantWalk::TooMuchWork);
    // The extra one is the step that passed the budget.
    EXPECT_EQ(walk.steps, 256 * combinationsPerVariant * stepsPerCombination + 1);
    EXPECT_LT(walk.combinations, 256 * combinationsPerVariant);
    ASSERT_EQ(walk.multipliers.size(), static_cast<std::size_t>(depth));
    EXPECT_EQ(walk.multipliers.back().line, 2u * depth - 1);
    const std::string message = VariantReport(walk, "s.bld").limitMessage(256);
    EXPECT_NE(message.find("s.bld takes more work than the checker does for 256 variants"), std::string::npos)
        << message.substr(0, 400);
}

// A template whose document passes the merge's limit gives the user a
// message instead of a document: that combination is an error of the walk.
TEST(VariantLimit, ADocumentPastTheMergeLimitIsAnError)
{
    // The amount in words is about 24 times its reference.
    std::string line = "!1";
    while (line.size() + 2 <= 130)
        line += "!1";
    std::string script = "!1 Rent:\n#Big Big?\n#end control\n#Big\n";
    // A sixteenth of the limit is enough template, since each reference of two characters becomes
    // at least 45 of text. The 4 MiB written here would grow to about 90 MiB.
    for (std::size_t size = 0; size <= documentSizeLimit / 16; size += line.size())
        script += line + "\n";
    const VariantWalk walk = walkVariants(TextReader(script), 256);
    // Only Yes opens the section with the long lines. With No the document is empty and stays a
    // normal variant, so there is one error and not two.
    ASSERT_EQ(walk.tooLarge.size(), 1u);
    // The error is placed at the end marker, since the size comes from the template as a whole and
    // not from one question.
    EXPECT_EQ(walk.tooLarge.front().line, 3u);
    EXPECT_EQ(walk.tooLarge.front().combination.front().text(), "#Big=Yes");
    const std::string index = VariantReport(walk, "s.bld").index();
    EXPECT_NE(index.find("s.bld:3: error: the document would be larger than 64 MiB, so the user gets no document, "
                         "with #Big=Yes\n"),
              std::string::npos)
        << index;
}

TEST(VariantFiles, NumbersWidenPastNineHundredAndNinetyNine)
{
    // The report needs only the number of variants here, so empty ones will do. Indexes start at 0
    // and file names at 1.
    VariantWalk walk;
    walk.variants.resize(1200);
    const VariantReport report(walk, "s.bld");
    EXPECT_EQ(report.fileName(0), "variant-0001.txt");
    EXPECT_EQ(report.fileName(1199), "variant-1200.txt");
    // The report was made before this change and must still give three digits, so it has to read
    // the count from the walk when it is asked and not keep the old one. The walk must therefore
    // outlive its report.
    walk.variants.resize(12);
    EXPECT_EQ(report.fileName(11), "variant-012.txt");
}

const std::filesystem::path dataDir = std::filesystem::path(TAVREL_SOURCE_DIR) / "data";

// The bundled scripts' counts, so that a change to a script or to the engine
// that adds or loses a document shows here.
TEST(BundledProduct, VariantCounts)
{
    // A script's count goes up or down with its template as well as with its questions, because
    // answers that lead to the same document count once.
    const std::vector<std::pair<std::string, std::size_t>> counts = {
        {"examples/lease.bld", 4}, {"lists/attorney.bld", 512}, {"lists/demand.bld", 12},
        {"lists/lease.bld", 256},  {"lists/nda.bld", 32},       {"lists/promissory.bld", 12},
        {"lists/release.bld", 4},  {"lists/roommate.bld", 160}, {"lists/sublease.bld", 16},
        {"lists/vehicle.bld", 8},  {"lists/will.bld", 12},
    };
    for (const auto& [name, count] : counts) {
        const std::optional<TextReader> script = TextReader::openFile((dataDir / name).string());
        ASSERT_TRUE(script) << name;
        // The limit lies above the largest count, 512, so a walk that does not complete means that
        // a script has grown far beyond its number here.
        const VariantWalk walk = walkVariants(*script, 1000);
        EXPECT_EQ(walk.outcome, VariantWalk::Complete) << name;
        EXPECT_EQ(walk.variants.size(), count) << name;
        // A stopped path would be an interview that breaks off for the user, and a question that
        // is never asked would be dead text in the script.
        EXPECT_TRUE(walk.stops.empty()) << name;
        EXPECT_TRUE(walk.neverAsked.empty()) << name;
    }
}

}  // namespace
