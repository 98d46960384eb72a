/*
 * Finds the distinct documents of a script by running its interview again for each combination of
 * answers. Walker::run repeats interview(), which reads steps, has ask() store an answer to each
 * question and merges the template at the end; between two runs the Odometer moves to the next
 * combination. Results, budget counts and the names and lines already seen are shared by all the
 * runs, while the stored answers start afresh in each. This relies on equal answers bringing equal
 * questions in the same order. After a complete walk, a pass with every condition held true shows
 * which questions were never asked.
 */
#include "tools/tavrel-check/VariantWalk.h"

#include "engine/AnswerStore.h"
#include "engine/Interview.h"
#include "engine/ScriptReader.h"
#include "engine/TemplateMerge.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <span>
#include <unordered_map>

namespace tavrel::check {

namespace {

// An amount needs a figure the store rule accepts; this one shows in words
// and in figures wherever the template writes it.
constexpr const char* sampleAmount = "1234.56";

std::string sampleText(std::string_view name) { return "[" + std::string(name) + "]"; }

// Which answer to give at each deciding question of one interview, in the
// order the interview asks them. The walk counts through these like an
// odometer whose wheels are only known once the interview reaches them.
class Odometer {
public:
    // The answer (from 0) for the next deciding question, which has `answers`.
    int next(int answers)
    {
        if (used_ == chosen_.size())
            chosen_.push_back(0);
        // The resize also drops the counts of later wheels, which belong to the path of the
        // combination before.
        counts_.resize(used_ + 1);
        counts_[used_] = answers;
        return chosen_[used_++];
    }
    // Moves to the next combination; false when every one has been given.
    bool advance()
    {
        // With two yes/no questions, 0,0 becomes 0,1. Then the last wheel is full (1 + 1 >= 2) and
        // is dropped, and the first goes up, leaving just 1; next() adds the second wheel again at
        // 0 if the new path meets a question there.
        chosen_.resize(used_);
        while (!chosen_.empty() && chosen_.back() + 1 >= counts_[chosen_.size() - 1])
            chosen_.pop_back();
        if (chosen_.empty())
            return false;
        ++chosen_.back();
        used_ = 0;
        return true;
    }

private:
    std::vector<int> chosen_;
    std::vector<int> counts_;
    std::size_t used_ = 0;
};

std::string boxList(unsigned mask, int boxes)
{
    // Bit 0 stands for box 1, so mask 5 of three boxes gives "1,3"; mask 0 gives an empty list.
    std::string list;
    for (int k = 0; k < boxes; ++k)
        if (mask & (1u << k))
            list += (list.empty() ? "" : ",") + std::to_string(k + 1);
    return list;
}

// The lines of every question the reader can reach with every condition held.
std::set<TextReader::Position> everyQuestion(TextReader script)
{
    std::set<TextReader::Position> lines;
    const ConditionJudge always = [](std::string_view) { return true; };
    Interview interview;
    interview.resetAnswers();
    StepTrace trace;
    for (;;) {
        const QuestionKind kind = readNextStep(interview, script, trace, always);
        if (kind == QK_END || kind == QK_STOP)
            break;
        if (kind != QK_CONTINUE)
            lines.insert(trace.line);
    }
    return lines;
}

class Walker {
public:
    Walker(const TextReader& script, std::size_t limit) : script_(script), limit_(limit) {}
    VariantWalk run();

private:
    bool interview();
    bool overBudget() const { return walk_.steps > mostSteps_ || walk_.bytes > mostBytes_; }
    void ask(Interview& interview, QuestionKind kind, TextReader::Position line);
    void sample(const std::string& name, const std::string& value);
    int decide(const std::string& name, TextReader::Position line, int answers);

    const TextReader& script_;
    std::size_t limit_;
    // These initializers use the members above them, so the order of declaration matters. A limit
    // of 256 variants allows 256 * 64 = 16384 combinations, 262144 steps and 128 MiB of bytes.
    std::size_t mostCombinations_ = std::max<std::size_t>(limit_, 1) * combinationsPerVariant;
    std::size_t mostSteps_ = mostCombinations_ * stepsPerCombination;
    std::size_t mostBytes_ = mostCombinations_ * bytesPerCombination;
    VariantWalk walk_;
    Odometer odometer_;
    Combination combination_;
    // From a document's text to its index in walk_.variants; an index stays valid when that vector
    // grows.
    std::unordered_map<std::string, std::size_t> variantOf_;
    std::set<TextReader::Position> asked_;
    std::map<TextReader::Position, Multiplier> multipliers_;
    std::set<std::string> sampled_;
};

void Walker::sample(const std::string& name, const std::string& value)
{
    if (sampled_.insert(name).second)
        walk_.samples.push_back({name, value});
}

int Walker::decide(const std::string& name, TextReader::Position line, int answers)
{
    // Keyed by line, so a question met in many combinations is listed once.
    if (!multipliers_.contains(line))
        multipliers_.emplace(line, Multiplier{script_.lineNumberAt(line), name, answers});
    return odometer_.next(answers);
}

void Walker::ask(Interview& interview, QuestionKind kind, TextReader::Position line)
{
    asked_.insert(line);
    const std::string name = interview.state.questionName.str();
    const KeyInValueResolver typed = [&](int k, std::string_view) {
        const std::string keyed = name + "[" + std::to_string(k) + "]";
        sample(keyed, sampleText(keyed));
        return std::optional<std::string>(sampleText(keyed));
    };
    const int options = optionCount(kind);
    // An amount question is of kind QK_TEXT too, so it has to be tested before the plain texts.
    if (kind == QK_TEXT && isAmountQuestion(interview)) {
        sample(name, sampleAmount);
        storeAmount(interview, sampleAmount);
    } else if (kind == QK_TEXT || kind == QK_DATE) {
        sample(name, sampleText(name));
        kind == QK_TEXT ? storeText(interview, sampleText(name)) : storeDate(interview, sampleText(name));
    } else if (kind == QK_YESNO || kind == QK_CHECK_YESNO) {
        // Answer 0 is Yes, so the first combination says Yes to every such question.
        const bool yes = decide(name, line, 2) == 0;
        combination_.push_back({name, yes ? "Yes" : "No"});
        kind == QK_YESNO ? storeYesNo(interview, yes) : storeYesCheck(interview, yes);
    } else if (isCheckBoxes(kind)) {
        // Each set of ticked boxes is one answer: three boxes give 8 masks, 0 to 7. The array
        // below has room for five boxes.
        const auto mask = static_cast<unsigned>(decide(name, line, 1 << options));
        std::array<bool, 5> set{};
        for (int k = 0; k < options; ++k)
            set[static_cast<std::size_t>(k)] = (mask & (1u << k)) != 0;
        combination_.push_back({name, boxList(mask, options)});
        storeCheckBoxes(interview, std::span<const bool>(set.data(), static_cast<std::size_t>(options)), typed);
    } else {
        const int chosen = decide(name, line, options) + 1;
        combination_.push_back({name, std::to_string(chosen)});
        storeChoice(interview, options, chosen, typed);
    }
}

// One interview; false when the walk's budget ran out during it.
bool Walker::interview()
{
    TextReader script = script_;
    script.reset(0);
    combination_.clear();
    Interview interview;
    interview.resetAnswers();
    StepTrace trace;
    for (;;) {
        const TextReader::Position before = script.mark();
        const QuestionKind kind = readNextStep(interview, script, trace);
        ++walk_.steps;
        walk_.bytes += script.mark() - before;
        // Tested at every step, so that one very long interview cannot run past the budget
        // unnoticed.
        if (overBudget())
            return false;
        if (kind == QK_CONTINUE)
            continue;
        if (kind == QK_STOP) {
            walk_.stops.push_back({combination_, script_.lineNumberAt(trace.line)});
            break;
        }
        if (kind == QK_END) {
            // A document past the size limit is one the user never gets: it
            // stands as the message they see instead.
            const TextReader::Position templateStart = script.mark();
            std::optional<std::string> merged = mergedText(interview, script);
            // A document that was too large counts as the full size limit, since there is no text
            // to measure.
            walk_.bytes += script.mark() - templateStart + (merged ? merged->size() : documentSizeLimit);
            if (!merged)
                walk_.tooLarge.push_back({combination_, script_.lineNumberAt(trace.line)});
            std::string document = merged ? std::move(*merged) : "[" + std::string(documentTooLargeText) + "]\n";
            // try_emplace copies the text as its key, so the document can still be moved into the
            // list below. The first document gets index 0 and a second, different one index 1; a
            // repeat of the first finds 0 again and adds just its combination.
            const auto [it, fresh] = variantOf_.try_emplace(document, walk_.variants.size());
            if (fresh)
                walk_.variants.push_back({std::move(document), {}});
            walk_.variants[it->second].combinations.push_back(combination_);
            break;
        }
        ask(interview, kind, trace.line);
    }
    // The merge adds bytes after the last test in the loop, so the budget is tested once more.
    return !overBudget();
}

VariantWalk Walker::run()
{
    do {
        // Tested before a run, so a script with exactly this many combinations still completes:
        // advance() ends the loop first.
        if (walk_.combinations == mostCombinations_) {
            walk_.outcome = VariantWalk::TooManyCombinations;
            break;
        }
        ++walk_.combinations;
        if (!interview()) {
            walk_.outcome = VariantWalk::TooMuchWork;
            break;
        }
        if (walk_.variants.size() > limit_) {
            walk_.outcome = VariantWalk::TooManyVariants;
            break;
        }
    } while (odometer_.advance());

    for (const auto& [line, multiplier] : multipliers_)
        walk_.multipliers.push_back(multiplier);
    // The map gives the questions in script order, and the stable sort keeps that order among
    // equal counts.
    std::stable_sort(walk_.multipliers.begin(), walk_.multipliers.end(),
                     [](const Multiplier& a, const Multiplier& b) { return a.answers > b.answers; });
    // A walk that stopped early has not tried every path, so a question missing from asked_ would
    // prove nothing.
    if (walk_.outcome == VariantWalk::Complete)
        for (const TextReader::Position line : everyQuestion(script_))
            if (!asked_.contains(line))
                walk_.neverAsked.push_back(script_.lineNumberAt(line));
    return std::move(walk_);
}

}  // namespace

VariantWalk walkVariants(const TextReader& script, std::size_t limit) { return Walker(script, limit).run(); }

}  // namespace tavrel::check
