/*
 * Turns the index's raw bytes into entries, and a new document's number and description into the
 * line that is added. completeLines first settles how much of the file counts, then indexLines
 * cuts that part up, and nextDocumentNumber works from the result. The entries are views into the
 * caller's bytes, so those bytes must outlive them and stay unchanged; the functions that build
 * text return strings of their own.
 */
#include "library/IndexLines.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tavrel {

namespace {

constexpr char endOfText = 26;  // Ctrl-Z

// "12.wri" gives 12; "x.wri", "-3.wri" and an empty name give nothing. The largest 64-bit value is
// refused so that callers can add one without overflow.
std::optional<std::int64_t> leadingNumber(std::string_view fileName)
{
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(fileName.data(), fileName.data() + fileName.size(), n);
    if (error != std::errc() || end == fileName.data() || fileName.front() == '-' ||
        n == std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return n;
}

}  // namespace

std::string_view IndexLine::description() const
{
    // Only the first blank separates, so a description may hold more of them.
    const std::size_t blank = text.find(' ');
    return blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
}

std::string_view completeLines(std::string_view fileBytes)
{
    const std::size_t end = fileBytes.find(endOfText);
    if (end != std::string_view::npos)
        return fileBytes.substr(0, end);  // a Ctrl-Z ends the last line as well; the program never appends after one
    // "a\nb" keeps "a\n"; with no line feed at all, nothing is kept.
    const std::size_t lastFeed = fileBytes.rfind('\n');
    return fileBytes.substr(0, lastFeed == std::string_view::npos ? 0 : lastFeed + 1);
}

std::vector<IndexLine> indexLines(std::string_view fileBytes)
{
    fileBytes = completeLines(fileBytes);
    std::vector<IndexLine> lines;
    while (!fileBytes.empty()) {
        const std::size_t feed = fileBytes.find('\n');
        // Only a last line ended by a Ctrl-Z can lack its feed here.
        const std::size_t length = feed == std::string_view::npos ? fileBytes.size() : feed + 1;
        IndexLine line{fileBytes.substr(0, length), fileBytes.substr(0, length)};
        if (line.text.ends_with('\n')) {
            line.text.remove_suffix(1);
            if (line.text.ends_with('\r'))
                line.text.remove_suffix(1);
        }
        lines.push_back(line);
        fileBytes.remove_prefix(length);
    }
    return lines;
}

bool isPlainFileName(std::string_view name)
{
    // The length is given because the literal alone would be read only up to its zero byte.
    constexpr std::string_view separators("/\\\0", 3);  // a zero byte would end the path early
    return !name.empty() && name != "." && name != ".." && name.find_first_of(separators) == name.npos;
}

std::int64_t nextDocumentNumber(const std::vector<IndexLine>& lines)
{
    if (lines.empty())
        return 1;
    // Only the last line is asked first: after 9 and then 4, the next number is 5.
    if (const std::optional<std::int64_t> newest = leadingNumber(lines.back().fileName()))
        return *newest + 1;
    // With 3.wri, 9.wri and then notes.wri, this gives 10.
    std::int64_t largest = 0;
    for (const IndexLine& line : lines)
        largest = std::max(largest, leadingNumber(line.fileName()).value_or(0));
    return largest + 1;
}

std::string asOneLine(std::string_view description)
{
    std::string text(description);
    for (char& c : text) {
        // Each byte is swapped for one blank, so the length stays the same and "\r\n" becomes two
        // blanks.
        if (c == '\r' || c == '\n' || c == '\x1a' || c == '\0')
            c = ' ';
    }
    return text;
}

std::string entryLine(std::int64_t number, std::string_view description)
{
    return std::to_string(number) + ".wri " + asOneLine(description) + "\n";
}

std::string withLineEnd(std::string_view text)
{
    std::string ended(text);
    // Empty text stays empty, or the index would begin with a blank line that reads as an entry.
    if (!ended.empty() && ended.back() != '\n')
        ended += "\r\n";
    return ended;
}

std::string temporaryIndexPath(std::string_view indexPath)
{
    // With no slash, rfind gives npos, and adding 1 wraps it to 0.
    const std::size_t nameStart = indexPath.rfind('/') + 1;  // 0 when there is no folder
    // "/a.b/list.sys" becomes "/a.b/list.tmp"; without a dot, substr takes the whole path.
    const std::size_t dot = indexPath.find('.', nameStart);
    std::string temporary = std::string(indexPath.substr(0, dot)) + ".tmp";
    if (temporary == indexPath)
        temporary = std::string(indexPath) + ".tmp";
    return temporary;
}

}  // namespace tavrel
