/*
 * Splits a document's text at its line feeds into UTF-8 paragraphs, and refuses the whole text at
 * the first control character other than a tab. Both public readers run the same splitter and
 * differ only in the character set they decode from. The escaping is a separate step, for code
 * that writes the paragraphs into XML.
 */
#include "formats/DocumentParagraphs.h"

#include <cstdio>

namespace tavrel::formats {

namespace {

bool holdsNonBlank(std::string_view line) { return line.find_first_not_of(' ') != std::string_view::npos; }

// The lines of text in `charset` (UTF-8 for the word processor's own text).
std::optional<std::vector<std::string>> paragraphsOf(std::string_view documentBytes, Charset charset,
                                                     std::string& error)
{
    std::vector<std::string> paragraphs;
    std::size_t start = 0;
    // Runs at least once, so empty input gives one empty paragraph, and a text ending in a line
    // feed gives an empty paragraph after its last line.
    for (std::size_t number = 1;; ++number) {
        std::size_t end = documentBytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        std::string_view line = documentBytes.substr(start, last ? std::string_view::npos : end - start);
        // Only the one carriage return of a CR LF goes; any other, also at the end of an
        // unfinished last line, is refused below as 0x0D.
        if (!line.empty() && line.back() == '\r' && !last)
            line.remove_suffix(1);
        for (const char c : line) {
            // Without the cast a byte from 0x80 up could be negative and pass for a control
            // character.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                char code[8];
                std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(c));
                error = "line " + std::to_string(number) + " holds the control character " + code +
                        ", which a Word or OpenDocument file cannot hold";
                return std::nullopt;
            }
        }
        // A line of blanks only is the blank line of the template, kept whole.
        if (!line.empty() && line.front() == ' ' && holdsNonBlank(line))
            line.remove_prefix(1);
        // Every character of the document's set has its UTF-8 form.
        paragraphs.push_back(*encodeText(decodeText(line, charset), Charset::utf8));
        if (last)
            break;
        start = end + 1;
    }
    return paragraphs;
}

}  // namespace

std::optional<std::vector<std::string>> documentParagraphs(std::string_view documentBytes, Charset charset,
                                                           std::string& error)
{
    return paragraphsOf(documentBytes, charset, error);
}

std::optional<std::vector<std::string>> utf8TextParagraphs(std::string_view text, std::string& error)
{
    return paragraphsOf(text, Charset::utf8, error);
}

void appendEscaped(std::string& out, std::string_view text)
{
    // The bytes of a multi-byte UTF-8 character are all 0x80 or above and match no case, so text
    // may come in byte by byte. An apostrophe is left as it is, so attributes need double quotes
    // around them.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

}  // namespace tavrel::formats
