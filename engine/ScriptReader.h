#pragma once

#include "engine/QuestionKind.h"
#include "platform/TextFile.h"

namespace tavrel {

// Why a step ended in QK_STOP, for tools that explain it; the interview
// itself only sees QK_STOP.
enum class StopCause {
    None,
    EndOfFile,            // no "#end control" before the end of the file
    MalformedQuestion,    // a "#", "^" or "|" line with a marker count or prompt that fits no kind
    EndInSkippedSection,  // a false condition whose "#endif" never comes
    EndInQuestion,        // the file ends among a question's help lines or before all its labels
};

// Where a step was decided: the start of the question, condition, end-marker
// or declaration line, or of the line that opened what the file left
// unfinished; the end of the file for a plain end of file.
struct StepTrace {
    TextReader::Position line = 0;
    StopCause stopCause = StopCause::None;
};

// Reads the question part up to and including the next thing the interview
// acts on, leaves the question's texts in interviewState() and returns its
// kind. A declaration appends its entry to answerTable().
QuestionKind readNextStep(TextReader& script);
QuestionKind readNextStep(TextReader& script, StepTrace& trace);

}  // namespace tavrel
