#include "formats/DocumentParagraphs.h"

#include <cstdio>

namespace tavrel::formats {

namespace {

// Windows-1252's bytes 0x80 to 0x9F; 0 for the five it leaves undefined.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool holdsNonBlank(std::string_view line) { return line.find_first_not_of(' ') != std::string_view::npos; }

}  // namespace

std::string documentTextToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b >= 0x80 && b < 0xA0)
            appendUtf8(out, windows1252High[b - 0x80] ? windows1252High[b - 0x80] : b);
        else
            appendUtf8(out, b);
    }
    return out;
}

namespace {

std::optional<std::vector<std::string>> paragraphsOf(std::string_view documentBytes, bool singleByte,
                                                     std::string& error)
{
    std::vector<std::string> paragraphs;
    std::size_t start = 0;
    for (std::size_t number = 1;; ++number) {
        std::size_t end = documentBytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        std::string_view line = documentBytes.substr(start, last ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r' && !last)
            line.remove_suffix(1);
        for (const char c : line) {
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
        paragraphs.push_back(singleByte ? documentTextToUtf8(line) : std::string(line));
        if (last)
            break;
        start = end + 1;
    }
    return paragraphs;
}

}  // namespace

std::optional<std::vector<std::string>> documentParagraphs(std::string_view documentBytes, std::string& error)
{
    return paragraphsOf(documentBytes, true, error);
}

std::optional<std::vector<std::string>> utf8TextParagraphs(std::string_view text, std::string& error)
{
    return paragraphsOf(text, false, error);
}

void appendEscaped(std::string& out, std::string_view text)
{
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
