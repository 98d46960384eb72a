#pragma once

#include "engine/AnswerTable.h"
#include "platform/TextFile.h"
#include "tools/common/Findings.h"
#include "tools/tavrel-check/QuestionPartCheck.h"

#include <string>
#include <vector>

namespace tavrel::check {

// Judges the condition lines of the question part against every name the
// questions can store (`stored`, as the walk of the question part left it).
void checkConditions(const AnswerTable& stored, const std::vector<ConditionLine>& conditions, const std::string& file,
                     Findings& findings);

// Checks the template part, from the script's position to its end, against
// every name the questions can store.
void checkTemplate(const AnswerTable& stored, TextReader& script, const std::string& file, Findings& findings);

}  // namespace tavrel::check
