#include "engine/TemplateMerge.h"

#include "engine/Interview.h"
#include "platform/AsciiText.h"

namespace tavrel {

namespace {

// The line feed is required: a last line of blanks without one is Text, as is a line holding a
// tab.
bool isBlankLine(std::string_view line)
{
    return !line.empty() && line.back() == '\n' && line.find_first_not_of(' ') == line.size() - 1;
}

// Drops lines up to the next section marker and leaves that marker to be
// read again, so that it is judged on its own.
void skipSection(TextReader& script, std::string& line)
{
    for (;;) {
        const TextReader::Position next = script.mark();
        if (!script.readLine(line))
            return;
        if (line[0] == '#') {
            script.reset(next);
            return;
        }
    }
}

// Makes room in the document for `more` bytes, or says that they would
// take it past `limit`. A document grows by doubling up to a sixty-fourth of
// the limit, then moves once into a buffer of the limit itself, whose pages
// the system gives only as they are written. So no buffer passes the limit,
// and the buffers left behind by the doubling (which the allocator keeps for
// the next document) come to a thirty-second of it, not half.
bool roomFor(std::string& document, std::size_t more, std::size_t limit)
{
    const std::size_t needed = document.size() + more;
    if (needed > limit)
        return false;
    if (needed > document.capacity() && needed > limit / 64)
        document.reserve(limit);
    return true;
}

}  // namespace

void appendWithReferences(const AnswerTable& table, std::string_view text, std::string& out)
{
    std::size_t i = 0;
    while (i < text.size()) {
        // The reference takes all digits it can, so "@12" is looked up as "@12" and not as "@1"
        // followed by a 2. A marker without digits is a reference as well and vanishes when it has
        // no answer.
        const std::string_view reference = referenceAt(text, i);
        if (reference.empty()) {
            out.push_back(text[i]);
            ++i;
            continue;
        }
        if (const AnswerEntry* entry = table.findAnswer(reference))
            out.append(entry->value.view());
        i += reference.size();
    }
}

TemplateLine templateLineKind(std::string_view line)
{
    if (line.find("/*") != std::string_view::npos)
        return TemplateLine::Comment;
    if (!line.empty() && line[0] == '#')
        return TemplateLine::SectionMarker;
    if (isBlankLine(line))
        return TemplateLine::Blank;
    return TemplateLine::Text;
}

std::string_view referenceAt(std::string_view text, std::size_t at)
{
    const char c = text[at];
    if (c != '@' && c != '!' && c != '|')
        return {};
    std::size_t end = at + 1;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return text.substr(at, end - at);
}

std::optional<std::string> mergedText(const Interview& interview, TextReader& script, std::size_t limit)
{
    const AnswerTable& table = interview.answers;
    std::string document;
    std::string line;
    std::string replaced;  // a text line with its references replaced, before it joins the document
    while (script.readLine(line)) {
        switch (templateLineKind(line)) {
        case TemplateLine::Comment:
            break;
        case TemplateLine::SectionMarker:
            if (!table.findAnswer(withoutLineFeed(line)))
                skipSection(script, line);
            break;
        case TemplateLine::Blank:
            if (!roomFor(document, line.size(), limit))
                return std::nullopt;
            document.append(line);
            break;
        case TemplateLine::Text:
            // A replaced line is written whole, however long it grows.
            replaced.assign(1, ' ');
            appendWithReferences(table, withoutLineFeed(line), replaced);
            if (!roomFor(document, replaced.size(), limit))
                return std::nullopt;
            document.append(replaced);
            break;
        }
    }
    return document;
}

}  // namespace tavrel
