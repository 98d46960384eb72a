#pragma once

#include "platform/TextFile.h"
#include "tools/common/Findings.h"

#include <string>

namespace tavrel::check {

// Checks one build script: every line's length, the question part as the
// interview reads it, both ways through every condition, and the template
// part against every answer the questions can store. `file` is the name the
// findings give it.
void checkScript(TextReader script, const std::string& file, Findings& findings);

// Checks that no line is longer than the program reads in one piece.
void checkLineLengths(TextReader& text, const std::string& file, Findings& findings);

}  // namespace tavrel::check
