/*
 * Turns what was chosen for the current question into entries of the answer table and one entry in
 * the record of given answers. The store functions read the question's name, prompt and labels
 * from the interview state, so that state must still describe the question when they run. They
 * validate first, where anything can be refused, and all but one build their record through the
 * same helper. The table gets what was chosen or typed, while the record also keeps the number,
 * form and labels by which the answer can be matched again.
 */
#include "engine/AnswerStore.h"

#include "engine/AmountWords.h"
#include "engine/Interview.h"
#include "engine/OptionNumbers.h"
#include "platform/FixedText.h"

#include <charconv>
#include <utility>
#include <vector>

namespace tavrel {

namespace {

// The first answerFieldCapacity characters of a typed text.
std::string fieldText(const Interview& interview, std::string_view typed)
{
    // The limit counts characters of the interview's set, not bytes.
    return std::string(firstCharacters(typed, answerFieldCapacity, interview.charset));
}

double amountValue(std::string_view text)
{
    // A failed conversion leaves the value untouched, so the zero set here is the result.
    double value = 0;
    // A lone "." holds no number and stands for zero.
    std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return value;
}

// The label of option k, or the value typed for it; nothing when cancelled.
std::optional<std::string> optionValue(Interview& interview, int k, const KeyInValueResolver& resolve)
{
    InterviewState& state = interview.state;
    // Options count from 1 and labels from 0, so k must already be in range; storeChoice and
    // storeCheckBoxes see to that.
    const std::string_view label = state.choiceLabels[static_cast<std::size_t>(k - 1)];
    if (!isKeyInValueLabel(label))
        return std::string(label);
    // An empty resolver counts as a cancelled dialog.
    std::optional<std::string> typed = resolve ? resolve(k, label) : std::nullopt;
    if (!typed)
        return std::nullopt;
    // The typed text is cut to its capacity and then read back from the state, so the answer and
    // the state hold the same text.
    state.keyedValue = firstCharacters(*typed, keyedValueCapacity, interview.charset);
    return state.keyedValue.str();
}

// The chosen options' or set boxes' numbers give their labels, kept with the answer.
void record(Interview& interview, QuestionKind kind, std::string value, std::string shown,
            std::vector<std::pair<int, std::string>> keyed = {}, std::span<const int> chosen = {})
{
    // Name, prompt, labels and the amount mark all come from the state, so this must run before a
    // caller alters the state.
    const InterviewState& state = interview.state;
    GivenAnswer answer;
    answer.name = state.questionName.str();
    answer.kind = kind;
    answer.value = std::move(value);
    answer.keyed = std::move(keyed);
    answer.prompt = state.promptText.str();
    answer.shown = std::move(shown);
    // For a "KEY IN VALUE" option the label itself is kept here; the typed text goes into keyed
    // and shown.
    for (const int k : chosen)
        answer.labels.emplace_back(k, state.choiceLabels[static_cast<std::size_t>(k - 1)].str());
    answer.form = formWord(kind, isAmountQuestion(interview));
    interview.givenAnswers.record(std::move(answer));
}

// "No" takes no slot in the table; it is found only in the record of given answers.
void storeYes(Interview& interview, bool yes)
{
    const InterviewState& state = interview.state;
    if (yes)
        interview.answers.appendAnswer(state.questionName, state.promptText, "Yes");
}

}  // namespace

bool isKeyInValueLabel(std::string_view label) { return label.starts_with("KEY IN VALUE"); }

bool isAmountQuestion(const Interview& interview) { return interview.state.questionName.view().starts_with('!'); }

void storeText(Interview& interview, std::string_view typed)
{
    const InterviewState& state = interview.state;
    const std::string text = fieldText(interview, typed);
    record(interview, QK_TEXT, text, text);
    interview.answers.appendAnswer(state.questionName, state.promptText, text);
}

StoreOutcome storeAmount(Interview& interview, std::string_view typed)
{
    const std::string figure = fieldText(interview, typed);
    // The check sees the text already cut to the field's capacity, the same text that is stored.
    if (!isValidAmount(figure))
        return StoreOutcome::Invalid;
    // Recording comes before the rename below: with "@" in front, isAmountQuestion would be false
    // and the form would be kept as "text" instead of "amount".
    record(interview, QK_TEXT, figure, figure);
    InterviewState& state = interview.state;
    std::string words;
    // An amount takes two slots: for "!Rent" the words go under "!Rent" and the figure under
    // "@Rent".
    amountInWords(amountValue(figure), words);
    interview.answers.appendAnswer(state.questionName, state.promptText, words);
    if (!state.questionName.empty())
        state.questionName.setAt(0, '@');
    interview.answers.appendAnswer(state.questionName, state.promptText, figure);
    return StoreOutcome::Stored;
}

void storeYesNo(Interview& interview, bool yes)
{
    record(interview, QK_YESNO, yes ? "Yes" : "No", yes ? "Yes" : "No");
    storeYes(interview, yes);
}

// The "No" box is shown but takes no part in the answer.
void storeYesCheck(Interview& interview, bool yesSet)
{
    record(interview, QK_CHECK_YESNO, yesSet ? "Yes" : "No", yesSet ? "Yes" : "No");
    storeYes(interview, yesSet);
}

StoreOutcome storeChoice(Interview& interview, int optionCount, int chosen, const KeyInValueResolver& resolve)
{
    // The count doubles as the question kind below, so three options are recorded as kind 3.
    if (optionCount < 2 || optionCount > 5 || chosen < 1 || chosen > optionCount)
        return StoreOutcome::Invalid;
    InterviewState& state = interview.state;
    AnswerTable& table = interview.answers;
    // Prompt and name go into a slot that is not counted until advanceSlot. After a cancel the
    // count is unchanged, so lookups pass over the half-filled slot and the next write reuses it.
    table.setSlotPrompt(state.promptText);
    table.setSlotName(choiceName(state.questionName, chosen));
    const std::optional<std::string> value = optionValue(interview, chosen, resolve);
    if (!value)
        return StoreOutcome::Cancelled;
    table.setSlotValue(*value);
    table.advanceSlot();
    std::vector<std::pair<int, std::string>> keyed;
    if (isKeyInValueLabel(state.choiceLabels[static_cast<std::size_t>(chosen - 1)]))
        keyed.emplace_back(chosen, *value);
    const int chosenOne[] = {chosen};
    // The value is the option's number and shown is its label or typed text: choosing option 2,
    // labelled "Red", records "2" and "Red".
    record(interview, static_cast<QuestionKind>(optionCount), std::to_string(chosen), *value, std::move(keyed),
           chosenOne);
    return StoreOutcome::Stored;
}

StoreOutcome storeCheckBoxes(Interview& interview, std::span<const bool> boxesSet, const KeyInValueResolver& resolve)
{
    if (boxesSet.size() < 2 || boxesSet.size() > 5)
        return StoreOutcome::Invalid;
    InterviewState& state = interview.state;
    AnswerTable& table = interview.answers;
    // Only the first box's slot gets the prompt, whether or not that box is set.
    table.setSlotPrompt(state.promptText);
    std::vector<std::pair<int, std::string>> keyed;
    std::vector<int> setBoxes;
    std::string shown;
    // With names "A,B,C" and boxes 1 and 3 set, three slots are used: the first named A, the
    // second left without name or value, the third named C.
    for (int k = 1; k <= static_cast<int>(boxesSet.size()); ++k) {
        if (boxesSet[static_cast<std::size_t>(k - 1)]) {
            table.setSlotName(choiceName(state.questionName, k));
            // A cancel leaves before the record call after the loop, so the given answers gain
            // nothing from this question.
            const std::optional<std::string> value = optionValue(interview, k, resolve);
            if (!value)
                return StoreOutcome::Cancelled;
            table.setSlotValue(*value);
            shown += (shown.empty() ? "" : ", ") + *value;
            setBoxes.push_back(k);
            if (isKeyInValueLabel(state.choiceLabels[static_cast<std::size_t>(k - 1)]))
                keyed.emplace_back(k, *value);
        }
        // This stands outside the test so that box k keeps the k-th slot of the question even when
        // earlier boxes are not set.
        table.advanceSlot();
    }
    // Three boxes are recorded as kind 1003, apart from the kind 3 of a choice with three options.
    record(interview, static_cast<QuestionKind>(1000 + boxesSet.size()), boxNumbers(boxesSet), std::move(shown),
           std::move(keyed), setBoxes);
    return StoreOutcome::Stored;
}

void storeDate(Interview& interview, std::string_view dateText)
{
    const InterviewState& state = interview.state;
    // The text is cut like a typed one and is not checked to be a date here.
    const std::string text = fieldText(interview, dateText);
    record(interview, QK_DATE, text, text);
    interview.answers.appendAnswer(state.questionName, state.promptText, text);
}

}  // namespace tavrel
