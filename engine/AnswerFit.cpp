/*
 * Matches answers kept from an earlier run to a question script that may have been edited since.
 * keptAnswerFor finds the kept answer for the question the interview stands at, and fitKeptAnswer
 * decides whether it still applies, renumbering chosen options by their labels. readQuestionPart
 * walks the script once through all its sections for its question names and a fingerprint.
 * keptAnswerChanges joins these: it walks the script a second time, storing each fitted answer so
 * that later steps see it, and gathers a note for each difference. Both walks use an Interview of
 * their own and leave the reader at the start.
 */
#include "engine/AnswerFit.h"

#include "engine/AnswerStore.h"
#include "engine/Interview.h"
#include "engine/InterviewReplay.h"
#include "engine/OptionNumbers.h"
#include "engine/ScriptReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace tavrel {

namespace {

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The numbers of a choice's or the boxes' answer ("2", "1,3"), read by the
// one reader of option numbers; nothing when it is refused, which the store
// rules then do as well. They are read against the most options a question
// can have, since the option kept may now stand at a lower number.
std::optional<std::vector<int>> answerNumbers(QuestionKind kind, std::string_view value)
{
    // An answer kept as "4" must still be readable when the question now has three options,
    // because its label may have moved to option 2.
    constexpr int mostOptions = 5;
    if (!isCheckBoxes(kind)) {
        const int chosen = optionNumber(value, mostOptions);
        // optionNumber gives 0 for a refused text, so 0 can never be taken for an option.
        return chosen == 0 ? std::nullopt : std::optional<std::vector<int>>(std::vector<int>{chosen});
    }
    const BoxList boxes = readBoxNumbers(value, mostOptions);
    if (boxes.fault != BoxList::Fault::none)
        return std::nullopt;
    std::vector<int> numbers;
    // Box k is held at index k - 1, and the numbers come out in ascending order whatever order the
    // answer had.
    for (int k = 1; k <= mostOptions; ++k) {
        if (boxes.set[static_cast<std::size_t>(k - 1)])
            numbers.push_back(k);
    }
    return numbers;
}

// The number the label stands at now: the same number where it still stands
// there, else the first option that bears it; 0 when none does.
int optionNow(const InterviewState& state, int count, int was, std::string_view label)
{
    const auto labelOf = [&](int k) { return state.choiceLabels[static_cast<std::size_t>(k - 1)].view(); };
    // The count is checked first: an earlier number can lie past the options offered now, and its
    // label must not be read then. Trying the old number first also keeps a choice in place when
    // two options bear the same label.
    if (was <= count && labelOf(was) == label)
        return was;
    for (int k = 1; k <= count; ++k) {
        if (labelOf(k) == label)
            return k;
    }
    return 0;
}

AnswerFit refused(AnswerChangeKind kind, const GivenAnswer& kept, std::string text)
{
    // The missing answer means that nothing may be offered. The script line stays 0 here, and
    // keptAnswerChanges fills it in, since only the walk knows it.
    return {std::nullopt, AnswerChange{kind, kept.name, 0, kept.line, std::move(text)}};
}

// Moves the numbers of the chosen options, their labels and typed texts to
// where their labels stand now.
AnswerFit fitOptions(const InterviewState& state, QuestionKind kind, const GivenAnswer& kept)
{
    const std::optional<std::vector<int>> numbers = answerNumbers(kind, kept.value);
    // An unreadable value goes back unchanged and without a note, so that the refusal comes from
    // the store rules.
    if (!numbers)
        return {kept, std::nullopt};
    const int count = optionCount(kind);
    GivenAnswer fitted = kept;
    fitted.value.clear();
    fitted.labels.clear();
    fitted.keyed.clear();
    std::string moved;
    for (const int was : *numbers) {
        // A number without a kept label cannot be followed, so it stays as it was.
        const std::string* label = kept.labelFor(was);
        int now = was;
        if (label) {
            // For example, a kept "3" labelled "Monthly" becomes "2" when that label now stands
            // second, and the note says it is now option 2, not 3. One vanished label refuses the
            // whole answer, even if other boxes could still be matched.
            now = optionNow(state, count, was, *label);
            if (now == 0)
                return refused(AnswerChangeKind::LabelGone, kept,
                               "the option " + inQuotes(*label) + " chosen before is no longer offered");
            fitted.labels.emplace_back(now, *label);
            if (now != was)
                moved += (moved.empty() ? "" : "; ") + inQuotes(*label) + " is now option " + std::to_string(now) +
                         ", not " + std::to_string(was);
        }
        // The typed text is looked up by the old number and stored under the new one, so it stays
        // with its option.
        if (const std::string* typed = kept.keyedFor(was))
            fitted.keyed.emplace_back(now, *typed);
        fitted.value += (fitted.value.empty() ? "" : ",") + std::to_string(now);
    }
    if (isCheckBoxes(kind)) {
        // The boxes' answer lists its numbers in box order, as the dialog stores them.
        // A number past the boxes is left for the store rules to refuse.
        const BoxList boxes = readBoxNumbers(fitted.value, count);
        // Moved numbers can be out of order: "1,3" whose labels now stand at 2 and 1 gives "2,1"
        // in the loop and "1,2" here.
        if (boxes.fault == BoxList::Fault::none)
            fitted.value = boxNumbers(std::span<const bool>(boxes.set.data(), static_cast<std::size_t>(count)));
    }
    if (moved.empty())
        return {std::move(fitted), std::nullopt};
    return {std::move(fitted), AnswerChange{AnswerChangeKind::OptionMoved, kept.name, 0, kept.line,
                                            "the answer follows its option: " + moved}};
}

// 64-bit FNV-1a: a few lines, stable on every machine and compiler, which
// std::hash is not; it only tells an edited question part from the same one.
struct Fingerprint {
    std::uint64_t hash = 14695981039346656037ULL;
    void add(std::string_view bytes)
    {
        // The bytes are taken as unsigned, since a negative char would be widened with its upper
        // bits set and change the hash.
        for (const unsigned char c : bytes) {
            hash ^= c;
            hash *= 1099511628211ULL;
        }
    }
    std::string hex() const
    {
        // Sixteen hex digits, padded with zeros, and the terminating null.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }
};

// Answers a question as pressing Continue at once would, to walk on.
void answerAsContinue(Interview& interview, QuestionKind kind)
{
    GivenAnswer fallback;
    // Yes/no questions get "Yes", questions with options get the first one, and others an empty
    // text, except that an amount gets "0".
    fallback.value = kind == QK_YESNO || kind == QK_CHECK_YESNO ? "Yes" : optionCount(kind) > 0 ? "1" : "";
    if (kind == QK_TEXT && isAmountQuestion(interview))
        fallback.value = "0";
    applyGivenAnswer(interview, kind, fallback);
}

// The names of a list, in order of their bytes.
std::vector<std::string_view> sortedNames(std::string_view list)
{
    // The names are views into the caller's text and must not outlive it.
    std::vector<std::string_view> names;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        names.push_back(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool sameNames(std::string_view a, std::string_view b)
{
    // Order matters only in a list, so "A,B" matches "B,A", while a name without a comma must
    // match exactly.
    return a == b || (a.find(',') != std::string_view::npos && sortedNames(a) == sortedNames(b));
}

}  // namespace

// The result points into `kept`, or is null when nothing matches.
const GivenAnswer* keptAnswerFor(const GivenAnswers& kept, const InterviewState& state, QuestionKind kind)
{
    const std::string_view name = state.questionName.view();
    if (const GivenAnswer* answer = kept.find(name, kind))
        return answer;
    if (optionCount(kind) == 0)
        return nullptr;
    for (const GivenAnswer& answer : kept.inOrder()) {
        // An answer of another kind is still returned if its form was kept, so that fitKeptAnswer
        // can report the changed form instead of the answer seeming never to have been given.
        if (sameNames(answer.name, name) && (!answer.kind || *answer.kind == kind || !answer.form.empty()))
            return &answer;
    }
    return nullptr;
}

AnswerFit fitKeptAnswer(const InterviewState& state, QuestionKind kind, const GivenAnswer& kept)
{
    // Offered in another set's bytes, it would show other characters than the person typed.
    if (kept.unwritable)
        return refused(AnswerChangeKind::Unwritable, kept,
                       "the earlier answer cannot be offered: " +
                           unwritableNote(kept.unwritable->character, kept.unwritable->charset));
    // Without a kept form there is nothing to compare the question with, so the answer is offered
    // as it is.
    if (kept.form.empty())
        return {kept, std::nullopt};
    const std::string_view form = formWord(kind, state.questionName.view().starts_with('!'));
    if (kept.form != form)
        return refused(AnswerChangeKind::FormChanged, kept,
                       "the question was a " + kept.form + " question and is now a " + std::string(form) + " question");
    if (kept.prompt != state.promptText.view())
        return refused(AnswerChangeKind::PromptChanged, kept,
                       "the question was " + inQuotes(kept.prompt) + " and is now " + inQuotes(state.promptText.view()));
    // Labels are compared only once form and prompt agree.
    if (optionCount(kind) > 0)
        return fitOptions(state, kind, kept);
    return {kept, std::nullopt};
}

QuestionPart readQuestionPart(TextReader& script)
{
    QuestionPart part;
    Interview walk;
    walk.resetAnswers();
    script.reset(0);
    StepTrace trace;
    // Every condition counts as met, so questions in sections that the kept answers would skip are
    // listed too.
    const ConditionJudge everySection = [](std::string_view) { return true; };
    for (;;) {
        const QuestionKind kind = readNextStep(walk, script, trace, everySection);
        if (kind == QK_END || kind == QK_STOP)
            break;
        if (kind != QK_CONTINUE && std::find(part.names.begin(), part.names.end(), walk.state.questionName.str()) ==
                                       part.names.end())
            part.names.push_back(walk.state.questionName.str());
    }
    // The end must be marked before the reset. Only lines up to it are hashed, so an edit to the
    // text after the question part leaves the fingerprint the same.
    const TextReader::Position end = script.mark();
    script.reset(0);
    Fingerprint fingerprint;
    std::string line;
    while (script.mark() < end && script.readLine(line))
        fingerprint.add(line);
    script.reset(0);
    walk.releaseAnswers();
    part.fingerprint = fingerprint.hex();
    return part;
}

std::vector<AnswerChange> keptAnswerChanges(TextReader& script, const GivenAnswers& kept)
{
    std::vector<AnswerChange> changes;
    const auto& answers = kept.inOrder();
    const bool keepsPrompts =
        std::any_of(answers.begin(), answers.end(), [](const GivenAnswer& a) { return !a.form.empty(); });
    if (!keepsPrompts &&
        std::none_of(answers.begin(), answers.end(), [](const GivenAnswer& a) { return a.unwritable.has_value(); }))
        return changes;
    const QuestionPart part = readQuestionPart(script);
    // An unanswered question is reported as new only if the script has changed; in the same script
    // it may simply not have been reached before.
    const bool edited = keepsPrompts && kept.fingerprint() != part.fingerprint;
    Interview walk;
    walk.resetAnswers();
    StepTrace trace;
    for (;;) {
        // This walk judges conditions by the answers stored so far, so it meets only the questions
        // these answers lead to.
        const QuestionKind kind = readNextStep(walk, script, trace);
        if (kind == QK_END || kind == QK_STOP)
            break;
        if (kind == QK_CONTINUE)
            continue;
        const std::size_t line = script.lineNumberAt(trace.line);
        const GivenAnswer* answer = keptAnswerFor(kept, walk.state, kind);
        std::optional<GivenAnswer> use;
        if (answer) {
            AnswerFit fit = fitKeptAnswer(walk.state, kind, *answer);
            if (fit.change) {
                fit.change->scriptLine = line;
                changes.push_back(std::move(*fit.change));
            }
            use = std::move(fit.answer);
        } else if (edited) {
            changes.push_back({AnswerChangeKind::Added, walk.state.questionName.str(), line, 0,
                               "no answer was kept for the question " + inQuotes(walk.state.promptText.view()) +
                                   ": it is new in the script, or was renamed"});
        }
        // A question with no usable answer, or one the store refuses, still needs some answer for
        // the walk to go on.
        if (!use || applyGivenAnswer(walk, kind, *use) != StoreOutcome::Stored)
            answerAsContinue(walk, kind);
    }
    walk.releaseAnswers();
    script.reset(0);
    for (const GivenAnswer& answer : answers) {
        // The names come from the first walk through all sections, so a question merely skipped by
        // its condition is not reported as removed.
        const auto asked = [&](const std::string& name) { return sameNames(name, answer.name); };
        if (!answer.form.empty() && std::none_of(part.names.begin(), part.names.end(), asked))
            changes.push_back({AnswerChangeKind::Removed, answer.name, 0, answer.line,
                               "the script no longer asks the question " + inQuotes(answer.prompt) +
                                   ": it was removed or renamed, and its answer is not used"});
    }
    return changes;
}

}  // namespace tavrel
