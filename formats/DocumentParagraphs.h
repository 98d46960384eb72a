#pragma once

#include "platform/Charset.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::formats {

// The paragraphs of a document file as the word processor shows them: one a
// line of the file, empty lines included, in UTF-8. The blank that the merge
// puts before every text line is the start of the line, not an indent, and
// goes; every other character stays. Nothing, with the reason in `error`,
// when a line holds a control character no XML file can carry.
// The document's bytes are in `charset`, its library's.
std::optional<std::vector<std::string>> documentParagraphs(std::string_view documentBytes, Charset charset,
                                                           std::string& error);
// The same for text that is UTF-8 already, as the word processor holds it.
std::optional<std::vector<std::string>> utf8TextParagraphs(std::string_view text, std::string& error);

// Text for an XML element's content or a quoted attribute: &, <, > and " escaped.
void appendEscaped(std::string& out, std::string_view text);

}  // namespace tavrel::formats
