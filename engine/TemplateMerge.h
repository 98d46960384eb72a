#pragma once

#include "platform/TextFile.h"

#include <string>

namespace tavrel {

// Reads the rest of the open script (the template part) and merges the
// answers of answerTable() into it. The text comes back with plain line
// feeds; a TextWriter puts it on disk with carriage returns.
std::string mergedText(TextReader& script);

// The same, written to the document; false if a write failed.
bool mergeTemplate(TextReader& script, TextWriter& document);

}  // namespace tavrel
