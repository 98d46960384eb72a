/*
 * Turns a document list on disk into display and stored texts for the tree, and later leads from
 * one stored text back to the description under its entry. The link between the two is the "@" and
 * list path that readDocumentList puts behind each entry line: documentDescription cuts the text
 * there, opens that list again and searches it for the entry.
 */
#include "catalogue/DocumentList.h"
#include "platform/ProgramPath.h"
#include "platform/TextFile.h"

namespace tavrel {

namespace {

constexpr std::size_t matchedPrefixLength = 10;
constexpr std::string_view entryIndent = "        ";

}  // namespace

std::string_view documentListPath(std::string_view nodeLine)
{
    const std::size_t backslash = nodeLine.find('\\');
    return backslash == std::string_view::npos ? std::string_view() : nodeLine.substr(backslash);
}

std::optional<TreeLists> readDocumentList(std::string_view programPath, std::string_view catalogue)
{
    std::optional<TextReader> reader = TextReader::openFile(nativePathForReading(programPath, catalogue));
    if (!reader)
        return std::nullopt;
    TreeLists entries;
    std::string raw;
    while (reader->readLine(raw)) {
        const std::string_view line = withoutLineFeed(raw);
        if (isDescriptionLine(line))
            continue;
        const std::size_t blank = line.find(' ');
        // A line without a blank shows whole, so its entry is not lost.
        const std::string_view title = blank == std::string_view::npos ? line : line.substr(blank + 1);
        // With a path of 20 characters a line of 110 still fits (110 + 1 + 20 = 131); one of 111
        // gives up the whole list, entries already read included.
        if (line.size() + 1 + programPath.size() > storedTextCapacity)
            return std::nullopt;
        std::string& shown = entries.visible.emplace_back();
        shown.reserve(entryIndent.size() + title.size());
        shown.append(entryIndent).append(title);
        std::string& stored = entries.hidden.emplace_back();
        stored.reserve(line.size() + 1 + programPath.size());
        stored.append(line).append("@").append(programPath);
    }
    return entries;
}

std::vector<std::string> documentDescription(std::string_view storedText, std::string_view catalogue)
{
    const std::size_t at = storedText.find('@');
    if (at == std::string_view::npos)
        return {};
    std::optional<TextReader> reader = TextReader::openFile(nativePathForReading(storedText.substr(at + 1), catalogue));
    if (!reader)
        return {};

    // The entry is compared without the "@" and its path, so that an entry
    // line shorter than the compared length still finds itself.
    const std::string_view wanted = storedText.substr(0, std::min(at, matchedPrefixLength));
    std::string raw;
    bool found = false;
    // Both sides are cut to ten characters, so of two entries that begin with the same ten the
    // earlier is taken.
    while (!found && reader->readLine(raw))
        found = withoutLineFeed(raw).substr(0, matchedPrefixLength) == wanted;

    std::vector<std::string> lines;
    // The search has left the reader just behind the entry, so the first line of another sort ends
    // the description.
    while (found && reader->readLine(raw) && isDescriptionLine(raw))
        lines.emplace_back(withoutLineFeed(raw).substr(1));
    return lines;
}

}  // namespace tavrel
