#pragma once

#include "platform/TextFile.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrel {

// How the merge treats a template line (as read, with its line feed).
enum class TemplateLine {
    Comment,        // holds "/*" anywhere: dropped
    SectionMarker,  // begins with "#": includes or leaves out what follows
    Blank,          // blanks and a line feed: written unchanged, ends a paragraph
    Text,           // written after a blank, answer references replaced
};
TemplateLine templateLineKind(std::string_view line);

// The answer reference that begins at `at` in a text line: "@", "!" or "|"
// and every digit right after it; empty when no marker stands there.
std::string_view referenceAt(std::string_view text, std::size_t at);

// Reads the rest of the open script (the template part) and merges the
// answers of answerTable() into it. The text comes back with plain line
// feeds; a TextWriter puts it on disk with carriage returns.
std::string mergedText(TextReader& script);

// The same, written to the document; false if a write failed.
bool mergeTemplate(TextReader& script, TextWriter& document);

}  // namespace tavrel
