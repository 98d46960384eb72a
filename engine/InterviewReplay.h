#pragma once

#include "engine/AnswerStore.h"
#include "engine/GivenAnswers.h"
#include "engine/Interview.h"
#include "engine/QuestionKind.h"
#include "platform/TextFile.h"

namespace tavrel {

// Stores a kept answer for the question the reader left in the interview's
// state, through the store rules, as Continue in its dialog would. Invalid, with
// nothing stored, when the answer does not fit the question (an answer read
// from a file names no kind).
StoreOutcome applyGivenAnswer(Interview& interview, QuestionKind kind, const GivenAnswer& answer);

// Where a replay stopped: the step the person must see next (a question,
// whose texts are in the interview's state, QK_END or QK_STOP) and how many
// questions it answered on the way.
struct ReplayStop {
    QuestionKind kind = QK_STOP;
    int answered = 0;
};

// Going back in an interview: the answer table is started again and the
// script read again from its start, every question answered from `kept`,
// until `questions` questions are answered, or a question has no kept answer
// that fits (fitKeptAnswer: an option is found again by its label). `kept`
// must not be the interview's own givenAnswers, which the replay starts again
// and records into.
ReplayStop replayInterview(Interview& interview, TextReader& script, const GivenAnswers& kept, int questions);

}  // namespace tavrel
