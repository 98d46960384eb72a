/*
 * Takes single catalogue lines apart, keeping no state between calls: the key at the front, the
 * level mark after the first blank, and the text shown in the tree. The first two give nothing
 * when the text doesn't fit, while nodeDisplayText() falls back to the whole line.
 */
#include "catalogue/CatalogueLine.h"

#include <string>

namespace tavrel {

// "1;2;I; 2-Leases" gives "2". The view looks into `line`, so the caller must keep that text
// alive.
std::optional<std::string_view> levelMark(std::string_view line)
{
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos || blank + 1 == line.size())
        return std::nullopt;
    const std::size_t dash = line.find('-', blank + 1);
    return line.substr(blank + 1, dash == std::string_view::npos ? line.npos : dash - blank - 1);
}

std::optional<NodeKey> parseNodeKey(std::string_view key)
{
    if (key.size() > nodeKeyCapacity)
        return std::nullopt;
    NodeKey parsed;
    std::size_t i = 0;
    while (i < key.size() && key[i] >= '0' && key[i] <= '9') {
        const std::size_t semicolon = key.find(';', i);
        const std::string_view digits = key.substr(i, semicolon - i);
        // The loop test has seen a digit at i, so digits[0] exists; the limit of two digits also
        // keeps stoi in range.
        if (semicolon == std::string_view::npos || digits.size() > 2 || digits[0] == '0'
            || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        parsed.numbers.push_back(std::stoi(std::string(digits)));
        i = semicolon + 1;
    }
    const std::string_view rest = key.substr(i);
    if (parsed.numbers.empty() || (rest != "I;" && rest != "D;"))
        return std::nullopt;
    parsed.marker = key[i];
    return parsed;
}

std::string nodeDisplayText(std::string_view line)
{
    const std::size_t open = line.find('<');
    if (open == std::string_view::npos)
        return std::string(line);
    const std::size_t x = line.find_last_not_of(' ', open == 0 ? std::string_view::npos : open - 1);
    if (open == 0 || x == std::string_view::npos)
        return std::string(line);  // nothing but blanks before the "<"

    // A depth digit right after the key: "1" and the key's second character
    // when it is a digit, then the rest of the line as it stands.
    if (x > 0 && line[x - 1] == ';') {
        std::string text = "1";
        if (line.size() > 1 && line[1] >= '0' && line[1] <= '9')
            text += line[1];
        text += line.substr(x + 1);
        return text;
    }

    // "1;1;I;   2 <Leases;x" shows as "   2 <Leases": the blanks before a single character ahead
    // of the "<" are kept, and the text ends at the first ";" that doesn't follow another.
    std::size_t begin = x;
    if (x > 0 && line[x - 1] == ' ') {
        std::size_t i = x - 1;
        while (i > 0 && line[i] == ' ')
            --i;
        begin = line[i] == ' ' ? i : i + 1;
    }
    std::string_view text = line.substr(begin);
    for (std::size_t j = 1; j < text.size(); ++j) {
        if (text[j] == ';' && text[j - 1] != ';') {
            text = text.substr(0, j);
            break;
        }
    }
    return std::string(text);
}

}  // namespace tavrel
