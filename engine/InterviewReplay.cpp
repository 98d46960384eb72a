/*
 * Turns kept answers back into stored ones by handing each to the store rule for its question's
 * kind. The replay empties the table and the record, rewinds the script, then reads a step and
 * stores its answer by turns. The turns can't be reordered: readNextStep judges conditions by the
 * answers stored so far, and storing works on the question the last read left in the interview.
 */
#include "engine/InterviewReplay.h"

#include "engine/AnswerFit.h"
#include "engine/OptionNumbers.h"
#include "engine/ScriptReader.h"

#include <span>

namespace tavrel {

namespace {

// An empty list is a valid answer that sets no box, while "1," is refused. A refused list may have
// some boxes set already, so the fault is checked before the set is used.
StoreOutcome applyBoxes(Interview& interview, int count, const GivenAnswer& answer, const KeyInValueResolver& typed)
{
    const BoxList boxes = readBoxNumbers(answer.value, count);
    if (boxes.fault != BoxList::Fault::none)
        return StoreOutcome::Invalid;
    return storeCheckBoxes(interview, std::span<const bool>(boxes.set.data(), static_cast<std::size_t>(count)), typed);
}

}  // namespace

StoreOutcome applyGivenAnswer(Interview& interview, QuestionKind kind, const GivenAnswer& answer)
{
    // A "KEY IN VALUE" option whose text was never kept is taken as typed empty.
    const KeyInValueResolver typed = [&](int k, std::string_view) -> std::optional<std::string> {
        const std::string* text = answer.keyedFor(k);
        return text ? *text : std::string();
    };
    switch (kind) {
    case QK_TEXT:
        if (isAmountQuestion(interview))
            return storeAmount(interview, answer.value);
        storeText(interview, answer.value);
        return StoreOutcome::Stored;
    case QK_YESNO:
    case QK_CHECK_YESNO:
        // The spelling must match exactly: "yes" or an empty text is Invalid rather than counted
        // as "No".
        if (answer.value != "Yes" && answer.value != "No")
            return StoreOutcome::Invalid;
        if (kind == QK_YESNO)
            storeYesNo(interview, answer.value == "Yes");
        else
            storeYesCheck(interview, answer.value == "Yes");
        return StoreOutcome::Stored;
    case QK_DATE:
        storeDate(interview, answer.value);
        return StoreOutcome::Stored;
    default:
        break;
    }
    // Choices and check boxes get here, and so do steps that ask nothing, such as QK_END; their
    // count of 0 makes them Invalid.
    const int count = optionCount(kind);
    if (kind >= QK_CHECKS2 && kind <= QK_CHECKS5)
        return applyBoxes(interview, count, answer, typed);
    if (count == 0)
        return StoreOutcome::Invalid;
    const int chosen = optionNumber(answer.value, count);
    return chosen == 0 ? StoreOutcome::Invalid : storeChoice(interview, count, chosen, typed);
}

ReplayStop replayInterview(Interview& interview, TextReader& script, const GivenAnswers& kept, int questions)
{
    script.reset(0);
    interview.resetAnswers();
    ReplayStop stop;
    for (;;) {
        stop.kind = readNextStep(interview, script);
        if (stop.kind == QK_CONTINUE)
            continue;
        // The limit is tested after the read: with questions at 2, two answers are stored and the
        // third question's texts are already in the state when the replay stops there.
        if (stop.kind == QK_END || stop.kind == QK_STOP || stop.answered >= questions)
            return stop;
        const GivenAnswer* answer = keptAnswerFor(kept, interview.state, stop.kind);
        const std::optional<GivenAnswer> fitted =
            answer ? fitKeptAnswer(interview.state, stop.kind, *answer).answer : std::nullopt;
        // An invalid answer stored nothing, so the question can be asked as it stands.
        if (!fitted || applyGivenAnswer(interview, stop.kind, *fitted) != StoreOutcome::Stored)
            return stop;
        ++stop.answered;
    }
}

}  // namespace tavrel
