#pragma once

#include "platform/TextFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel {

struct Interview;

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

class AnswerTable;

// Appends the text to `out` with every answer reference replaced by its
// answer, as in a template's text line; a reference without an answer leaves
// no trace, and an answer's own text is not scanned again.
void appendWithReferences(const AnswerTable& table, std::string_view text, std::string& out);

// The most characters a merged document may hold. A template's answer
// references multiply its size (a reference of two characters can stand for
// 146), so a large script of references would otherwise make a document of
// gigabytes; no real document comes near this.
inline constexpr std::size_t documentSizeLimit = std::size_t{64} << 20;
inline constexpr std::string_view documentTooLargeText = "the document would be larger than 64 MiB";

// Reads the rest of the open script (the template part) and merges the
// answers of the interview's table into it. The text comes back with plain line
// feeds; toDiskText gives it the carriage returns it has on disk. Nothing when the
// text would pass `limit`: the merge stops there, before its buffer grows past
// the limit, so a merge takes at most about the limit's bytes whatever the script.
std::optional<std::string> mergedText(const Interview& interview, TextReader& script,
                                      std::size_t limit = documentSizeLimit);

}  // namespace tavrel
