/*
 * Holds a whole catalogue in memory and answers questions about its tree by looking, from the top,
 * for a line that begins with a given key. The constructor fills the buffer and its views, and the
 * other methods only read them. A child's key is the parent's with "1;" put in before the marker;
 * a sibling's has its last number raised by one. Either may turn out to be an "I" or a "D" node,
 * so both markers are tried.
 */
#include "catalogue/Catalogue.h"
#include "platform/ProgramPath.h"
#include "platform/TextFile.h"
#include "platform/AsciiText.h"

namespace tavrel {

namespace {

constexpr std::size_t descriptionCapacity = 511;

// The number at the start of the line's first ";" field, blanks allowed
// before it; 0 when there is no digit. Node numbers have two digits at most,
// so a longer run need only stay clear of overflow.
long leadingNumber(std::string_view field)
{
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t'))
        ++i;
    long n = 0;
    for (; i < field.size() && isDigit(field[i]) && n < 1000000; ++i)
        n = n * 10 + (field[i] - '0');
    return n;
}

}  // namespace

Catalogue::Catalogue(std::string_view bytes) : Catalogue(TextReader(bytes)) {}

Catalogue::Catalogue(TextReader reader)
{
    auto text = std::make_shared<std::string>();
    std::vector<std::size_t> ends;
    std::string line;
    while (reader.readLine(line)) {
        text->append(line);
        ends.push_back(text->size());
    }
    // The views are made only once the text is complete, since append() may move the buffer. They
    // stay valid when a Catalogue is copied or moved, because the string keeps its place on the
    // heap and only the pointer to it is passed on.
    text_ = std::move(text);
    lines_.reserve(ends.size());
    std::size_t start = 0;
    for (const std::size_t end : ends) {
        lines_.push_back(std::string_view(*text_).substr(start, end - start));
        start = end;
    }
}

std::optional<Catalogue> Catalogue::open(std::string_view idxFile)
{
    std::optional<TextReader> reader = TextReader::openFile(cataloguePathForReading(idxFile));
    if (!reader)
        return std::nullopt;
    return Catalogue(std::move(*reader));
}

// A top-level line has its marker in the second field: "1;I;" is taken, while "1;2;I;" has "2"
// there and is passed over. Only a line that was taken sets `previous`, so a passed-over line
// doesn't hide a later one with the same number.
TreeLists Catalogue::topLevelNodes() const
{
    TreeLists nodes;
    long previous = 0;
    for (const std::string_view raw : lines_) {
        const std::string_view line = withoutLineFeed(raw);
        if (isDescriptionLine(line))
            continue;
        const std::size_t first = line.find(';');
        if (first == std::string_view::npos)
            continue;  // fewer than two fields
        const std::string_view second = line.substr(first + 1, line.find(';', first + 1) - first - 1);
        const long n = leadingNumber(line.substr(0, first));
        if (n != previous && second.find('I') != std::string_view::npos) {
            nodes.visible.push_back(nodeDisplayText(line));
            nodes.hidden.emplace_back(line);
            previous = n;
        }
    }
    return nodes;
}

std::optional<std::size_t> Catalogue::findKey(std::string_view key) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // The ";" in the key keeps numbers apart: "1;2;I;" does not match a line beginning
        // "1;21;I;".
        if (withoutLineFeed(lines_[i]).starts_with(key))
            return i;
    }
    return std::nullopt;
}

// Looks for the key as it is and then with its marker swapped.
std::optional<std::string> Catalogue::lineWithKeyOrOtherMarker(std::string key, std::size_t marker) const
{
    std::optional<std::size_t> found = findKey(key);
    if (!found) {
        key[marker] = key[marker] == 'I' ? 'D' : 'I';
        found = findKey(key);
    }
    if (!found)
        return std::nullopt;
    return std::string(withoutLineFeed(lines_[*found]));
}

FirstChild Catalogue::firstChildLine(std::string_view storedText) const
{
    const std::string_view key = firstWord(storedText);
    if (key.find('D') != std::string_view::npos)
        return {FirstChild::Kind::documents, {}};
    const std::size_t marker = key.find('I');
    if (marker == std::string_view::npos)
        return {};
    // For "1;2;I;" the marker is at 4, so the child's key is "1;2;1;I;" with its marker at 6.
    std::string childKey(key);
    childKey.insert(marker, "1;");
    std::optional<std::string> line = lineWithKeyOrOtherMarker(childKey, marker + 2);
    if (!line)
        return {};
    return {FirstChild::Kind::node, std::move(*line)};
}

// Only the very next number is tried, so a gap in the numbering ends a row of siblings.
std::optional<std::string> Catalogue::nextSiblingLine(std::string_view line) const
{
    const std::string_view key = firstWord(line);
    const std::size_t marker = key.find_first_of("ID");
    if (marker == std::string_view::npos || marker < 2 || key[marker - 1] != ';')
        return std::nullopt;
    std::size_t start = marker - 1;
    while (start > 0 && isDigit(key[start - 1]))
        --start;
    const std::string_view digits = key.substr(start, marker - 1 - start);
    if (digits.empty() || digits.size() > 2)
        return std::nullopt;
    const int number = std::stoi(std::string(digits));
    if (number >= 99)
        return std::nullopt;

    const std::string next = std::to_string(number + 1);
    // From "1;9;I;" comes "1;10;I;": the marker moves from 4 to 5, so its place is worked out from
    // the new number's length.
    std::string siblingKey = std::string(key.substr(0, start)) + next + std::string(key.substr(marker - 1));
    return lineWithKeyOrOtherMarker(std::move(siblingKey), start + next.size() + 1);
}

std::vector<std::string> Catalogue::nodeDescription(std::string_view key) const
{
    const std::optional<std::size_t> found = findKey(key);
    if (!found)
        return {};
    std::string collected;
    for (std::size_t i = *found + 1; i < lines_.size() && isDescriptionLine(lines_[i]); ++i)
        collected += lines_[i].substr(1);
    // The limit counts line feeds too and is applied before the split, so the last piece may end
    // in mid-line.
    if (collected.size() > descriptionCapacity)
        collected.resize(descriptionCapacity);

    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < collected.size()) {
        std::size_t end = collected.find('\n', start);
        if (end == std::string::npos)
            end = collected.size();
        // Empty lines are dropped: "~ab", "~" and "~cd" were joined with their line feeds and give
        // "ab" and "cd".
        if (end > start)
            pieces.push_back(collected.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace tavrel
