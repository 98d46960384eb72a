#pragma once

#include "engine/Interview.h"
#include "platform/TextFile.h"
#include "tools/common/Findings.h"

#include <optional>
#include <string>
#include <vector>

namespace tavrel::check {

// A condition line met on the way, judged once every name is known.
struct ConditionLine {
    std::size_t line = 0;
    std::string text;
};

struct QuestionPart {
    // Where the template part begins; nothing when no "#end control" ends
    // the walk.
    std::optional<TextReader::Position> templateStart;
    std::vector<ConditionLine> conditions;
};

// Walks the question part with the reader, taking every condition as true
// and probing where it would skip to when false. Every answer a question or
// declaration can store is left in the interview's table.
QuestionPart checkQuestionPart(Interview& interview, TextReader& script, const std::string& file, Findings& findings);

}  // namespace tavrel::check
