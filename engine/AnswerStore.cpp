#include "engine/AnswerStore.h"

#include "engine/AmountWords.h"
#include "engine/AnswerTable.h"
#include "engine/GivenAnswers.h"
#include "engine/InterviewState.h"
#include "platform/FixedText.h"

#include <charconv>
#include <utility>
#include <vector>

namespace tavrel {

namespace {

using FieldText = FixedText<answerFieldCapacity>;

double amountValue(std::string_view text)
{
    double value = 0;
    // A lone "." holds no number and stands for zero.
    std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return value;
}

// The label of option k, or the value typed for it; nothing when cancelled.
std::optional<std::string> optionValue(int k, const KeyInValueResolver& resolve)
{
    InterviewState& state = interviewState();
    const std::string_view label = state.choiceLabels[static_cast<std::size_t>(k - 1)];
    if (!isKeyInValueLabel(label))
        return std::string(label);
    std::optional<std::string> typed = resolve ? resolve(k, label) : std::nullopt;
    if (!typed)
        return std::nullopt;
    state.keyedValue = *typed;
    return state.keyedValue.str();
}

void record(QuestionKind kind, std::string value, std::string shown,
            std::vector<std::pair<int, std::string>> keyed = {})
{
    const InterviewState& state = interviewState();
    givenAnswers().record(
        {state.questionName.str(), kind, std::move(value), std::move(keyed), state.promptText.str(), std::move(shown)});
}

void storeYes(bool yes)
{
    const InterviewState& state = interviewState();
    if (yes)
        answerTable().appendAnswer(state.questionName, state.promptText, "Yes");
}

// The number of option k, or the set boxes' numbers, as an answers file writes them.
std::string boxNumbers(std::span<const bool> boxesSet)
{
    std::string numbers;
    for (std::size_t k = 0; k < boxesSet.size(); ++k) {
        if (boxesSet[k])
            numbers += (numbers.empty() ? "" : ",") + std::to_string(k + 1);
    }
    return numbers;
}

}  // namespace

bool isKeyInValueLabel(std::string_view label) { return label.starts_with("KEY IN VALUE"); }

bool isAmountQuestion() { return interviewState().questionName.view().starts_with('!'); }

void storeText(std::string_view typed)
{
    const InterviewState& state = interviewState();
    record(QK_TEXT, FieldText(typed).str(), FieldText(typed).str());
    answerTable().appendAnswer(state.questionName, state.promptText, FieldText(typed));
}

StoreOutcome storeAmount(std::string_view typed)
{
    const FieldText figure(typed);
    if (!isValidAmount(figure))
        return StoreOutcome::Invalid;
    record(QK_TEXT, figure.str(), figure.str());
    InterviewState& state = interviewState();
    std::string words;
    amountInWords(amountValue(figure), words);
    answerTable().appendAnswer(state.questionName, state.promptText, words);
    if (!state.questionName.empty())
        state.questionName.setAt(0, '@');
    answerTable().appendAnswer(state.questionName, state.promptText, figure);
    return StoreOutcome::Stored;
}

void storeYesNo(bool yes)
{
    record(QK_YESNO, yes ? "Yes" : "No", yes ? "Yes" : "No");
    storeYes(yes);
}

// The "No" box is shown but takes no part in the answer.
void storeYesCheck(bool yesSet)
{
    record(QK_CHECK_YESNO, yesSet ? "Yes" : "No", yesSet ? "Yes" : "No");
    storeYes(yesSet);
}

StoreOutcome storeChoice(int optionCount, int chosen, const KeyInValueResolver& resolve)
{
    if (optionCount < 2 || optionCount > 5 || chosen < 1 || chosen > optionCount)
        return StoreOutcome::Invalid;
    const InterviewState& state = interviewState();
    AnswerTable& table = answerTable();
    table.setSlotPrompt(state.promptText);
    table.setSlotName(choiceName(state.questionName, chosen));
    const std::optional<std::string> value = optionValue(chosen, resolve);
    if (!value)
        return StoreOutcome::Cancelled;
    table.setSlotValue(*value);
    table.advanceSlot();
    std::vector<std::pair<int, std::string>> keyed;
    if (isKeyInValueLabel(state.choiceLabels[static_cast<std::size_t>(chosen - 1)]))
        keyed.emplace_back(chosen, *value);
    record(static_cast<QuestionKind>(optionCount), std::to_string(chosen), *value, std::move(keyed));
    return StoreOutcome::Stored;
}

StoreOutcome storeCheckBoxes(std::span<const bool> boxesSet, const KeyInValueResolver& resolve)
{
    if (boxesSet.size() < 2 || boxesSet.size() > 5)
        return StoreOutcome::Invalid;
    const InterviewState& state = interviewState();
    AnswerTable& table = answerTable();
    table.setSlotPrompt(state.promptText);
    std::vector<std::pair<int, std::string>> keyed;
    std::string shown;
    for (int k = 1; k <= static_cast<int>(boxesSet.size()); ++k) {
        if (boxesSet[static_cast<std::size_t>(k - 1)]) {
            table.setSlotName(choiceName(state.questionName, k));
            const std::optional<std::string> value = optionValue(k, resolve);
            if (!value)
                return StoreOutcome::Cancelled;
            table.setSlotValue(*value);
            shown += (shown.empty() ? "" : ", ") + *value;
            if (isKeyInValueLabel(state.choiceLabels[static_cast<std::size_t>(k - 1)]))
                keyed.emplace_back(k, *value);
        }
        table.advanceSlot();
    }
    record(static_cast<QuestionKind>(1000 + boxesSet.size()), boxNumbers(boxesSet), std::move(shown), std::move(keyed));
    return StoreOutcome::Stored;
}

void storeDate(std::string_view dateText)
{
    const InterviewState& state = interviewState();
    record(QK_DATE, FieldText(dateText).str(), FieldText(dateText).str());
    answerTable().appendAnswer(state.questionName, state.promptText, FieldText(dateText));
}

}  // namespace tavrel
