#pragma once

#include "engine/QuestionKind.h"
#include "platform/TextFile.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

struct Interview;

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
    // What buffers of fixed capacity hide, for tools that check a script: the
    // start of a choice's first label line, the help text's length before it
    // is cut, and the "@" and "!" lines with more than five markers that the
    // step passed over.
    TextReader::Position labels = 0;
    std::size_t helpLength = 0;
    std::vector<TextReader::Position> ignoredLines;
};

// A question line split as the reader splits it; the markers counted are
// those of its first character ("@" and "!" together), none for other lines.
struct QuestionLine {
    std::string name;  // the first word with every "/" turned into ","
    std::string_view prompt;
    int markers = 0;
};
QuestionLine splitQuestionLine(std::string_view line);

// Decides a condition line (its whole text, "#if#" included). The interview
// asks the answer table; a checker can follow either way through a script.
using ConditionJudge = std::function<bool(std::string_view condition)>;

// Reads the question part up to and including the next thing the interview
// acts on, leaves the question's texts in the interview's state and returns
// its kind. A declaration appends its entry to the interview's table; a
// condition holds, unless a judge is given, when the table answers it.
QuestionKind readNextStep(Interview& interview, TextReader& script);
QuestionKind readNextStep(Interview& interview, TextReader& script, StepTrace& trace);
QuestionKind readNextStep(Interview& interview, TextReader& script, StepTrace& trace, const ConditionJudge& judge);

}  // namespace tavrel
