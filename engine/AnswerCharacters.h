#pragma once

#include <string>
#include <string_view>

namespace tavrel {

// A question dialog's field holds one line: nobody can type a line feed, a
// carriage return or a Ctrl-Z into it, and an answers file could not keep
// one, since each ends a line or the file. An answer from a file or a table
// is held to the same. The name of the first such character in `value`, or
// nothing when there is none.
inline std::string_view lineBreakIn(std::string_view value)
{
    const std::size_t at = value.find_first_of("\n\r\x1a");
    if (at == std::string_view::npos)
        return {};
    return value[at] == '\n' ? "a line feed" : value[at] == '\r' ? "a carriage return" : "a Ctrl-Z";
}

// What an answer holding one of them is refused with, wherever it comes from.
inline std::string untypableAnswerText(std::string_view name, std::string_view character)
{
    return "the answer for \"" + std::string(name) + "\" holds " + std::string(character) +
           ", which no question dialog can take; an answer is one line";
}

}  // namespace tavrel
