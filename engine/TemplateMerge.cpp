#include "engine/TemplateMerge.h"

#include "engine/AnswerTable.h"

namespace tavrel {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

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

// Answer references are a marker and the digits right after it; a
// reference without an answer leaves no trace.
void appendWithReferences(std::string_view line, std::string& out)
{
    const AnswerTable& table = answerTable();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c != '@' && c != '!' && c != '|') {
            out.push_back(c);
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < line.size() && isDigit(line[end]))
            ++end;
        if (const AnswerEntry* entry = table.findAnswer(line.substr(i, end - i)))
            out.append(entry->value.view());
        i = end;
    }
}

}  // namespace

std::string mergedText(TextReader& script)
{
    const AnswerTable& table = answerTable();
    std::string document;
    std::string line;
    while (script.readLine(line)) {
        if (line.find("/*") != std::string::npos)
            continue;
        if (line[0] == '#') {
            if (!table.findAnswer(withoutLineFeed(line)))
                skipSection(script, line);
            continue;
        }
        if (isBlankLine(line)) {
            document.append(line);
            continue;
        }
        // A replaced line is written whole, however long it grows.
        document.push_back(' ');
        appendWithReferences(withoutLineFeed(line), document);
    }
    return document;
}

bool mergeTemplate(TextReader& script, TextWriter& document)
{
    return document.write(mergedText(script));
}

}  // namespace tavrel
