#pragma once

#include "engine/GivenAnswers.h"
#include "engine/InterviewState.h"
#include "engine/QuestionKind.h"
#include "platform/TextFile.h"

#include <optional>
#include <string>
#include <vector>

namespace tavrel {

// How a kept answer and the question the script asks now differ, when the
// script was edited after the answer was kept.
enum class AnswerChangeKind {
    OptionMoved,    // the chosen option's label stands at another number: the answer follows it
    PromptChanged,  // the question reads otherwise: the answer is not taken
    FormChanged,    // the question is now of another form (text, choice ...): not taken
    LabelGone,      // a chosen option's label is offered no more: not taken
    Unwritable,     // the answer holds a character the library's set cannot write: not taken
    Added,          // the script asks a question no answer was kept for
    Removed,        // an answer to a question the script no longer has
};

struct AnswerChange {
    AnswerChangeKind kind = AnswerChangeKind::PromptChanged;
    std::string name;             // the question's name
    std::size_t scriptLine = 0;   // the question's line; 0 for a removed question
    std::size_t answersLine = 0;  // the answer's line in its file; 0 for an added question
    std::string text;             // what changed, for the person

    // Whether the kept answer still answers the question (its option moved).
    bool placed() const { return kind == AnswerChangeKind::OptionMoved; }
};

struct AnswerFit {
    // The kept answer as the question asks for it now; nothing when it no longer fits.
    std::optional<GivenAnswer> answer;
    std::optional<AnswerChange> change;
};

// The kept answer to the question the reader left in the state: the one of
// its name, or else of the same names listed in another order (a choice or
// boxes reordered with their names are the same question).
const GivenAnswer* keptAnswerFor(const GivenAnswers& kept, const InterviewState& state, QuestionKind kind);

// Fits a kept answer to the question the reader left in the state. An answer
// holding a character its set cannot write fits no question; one
// that keeps no form and prompt (from a file written before they were kept,
// or typed by hand) fits as it stands; otherwise the prompt and form must be
// the same, and each chosen option is found again by its label.
AnswerFit fitKeptAnswer(const InterviewState& state, QuestionKind kind, const GivenAnswer& kept);

// What the question part of a script holds as far as kept answers care: a
// fingerprint of its text (the lines up to "#end control", line ends and a
// Ctrl-Z as the reader takes them) and the name of every question in it,
// whatever the conditions. Leaves the script at its start.
struct QuestionPart {
    std::string fingerprint;  // 16 hexadecimal digits
    std::vector<std::string> names;
};
QuestionPart readQuestionPart(TextReader& script);

// Every change between the kept answers and the script, found by walking the
// interview with them as it would go (an answer that no longer fits is
// answered as Continue at once would, to go on): options moved, prompts and
// forms changed, labels gone, answers that cannot be written, questions
// added (when the script's fingerprint differs from the one kept) and
// removed. For answers that keep no prompts (an older file) only those that
// cannot be written. Leaves the script at its start.
std::vector<AnswerChange> keptAnswerChanges(TextReader& script, const GivenAnswers& kept);

}  // namespace tavrel
