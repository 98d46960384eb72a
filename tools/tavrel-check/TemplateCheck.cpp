/*
 * Judges conditions and template lines against the table of every name the questions can store,
 * and warns where text would be lost or a section could never appear. Template lines are sorted by
 * the program's own line kinds, and each kind has its own check. The table is only read, so it
 * must be complete before any of this runs. While the lines go by, the greatest size the document
 * could reach is added up as well.
 */
#include "tools/tavrel-check/TemplateCheck.h"

#include "engine/AnswerTable.h"
#include "engine/TemplateMerge.h"
#include "tools/common/Quoted.h"

#include <string_view>

namespace tavrel::check {

namespace {

bool isStored(const AnswerTable& stored, std::string_view name) { return stored.findAnswer(name) != nullptr; }

// "^X" when a box of a "^" list stores "#X" but nothing stores "^X" itself.
bool isListBoxWrittenWithCaret(const AnswerTable& stored, std::string_view word)
{
    // A word that is stored as written is no mistake, even when the "#" form is stored too. With
    // only "#Cat" in the table, "^Cat" is caught. A lone "^" names nothing and is left out.
    return word.size() > 1 && word[0] == '^' && !isStored(stored, word) &&
           isStored(stored, "#" + std::string(word.substr(1)));
}

// The first blank-separated word of the text that begins with "^" and could
// only match written with "#"; empty when there is none.
std::string_view caretWordMeaningHash(const AnswerTable& stored, std::string_view text)
{
    // Two blanks in a row give an empty word, which the test turns down, so the search simply goes
    // on.
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        if (isListBoxWrittenWithCaret(stored, word))
            return word;
        text = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
    }
    return {};
}

bool hasText(std::string_view text) { return text.find_first_not_of(" \t") != std::string_view::npos; }

void checkComment(std::string_view line, const std::string& file, std::size_t number, Findings& findings)
{
    const std::size_t open = line.find("/*");
    const std::size_t close = line.rfind("*/");
    const bool textAfter = close != std::string_view::npos && close > open && hasText(line.substr(close + 2));
    if (hasText(line.substr(0, open)) || textAfter)
        findings.warning(file, number,
                         "this line holds \"/*\" as well as text, so the whole line, text and all, is left out of "
                         "the document; put the comment on a line of its own");
}

// The cases go from the most exact advice to the most general, and the first that applies is the
// only one reported. The name must not be empty, since its first character is replaced further
// down.
void checkMarker(const AnswerTable& stored, std::string_view name, const std::string& file, std::size_t number,
                 Findings& findings)
{
    if (isStored(stored, name))
        return;
    // Blanks at the end belong to the name looked up, so "#Cat " is not found even when "#Cat" is
    // stored. Tested before the other cases because the blank alone explains the miss.
    if (name.ends_with(' ')) {
        findings.warning(file, number,
                         "the section marker " + quoted(name)
                             + " ends in blanks, which are part of the name it looks up, so no answer ever "
                               "matches and its section is always left out; remove the trailing blanks");
        return;
    }
    // The same name under the other sign: for "#Cat" this looks up "^Cat".
    const std::string caretName = "^" + std::string(name.substr(1));
    if (isStored(stored, caretName)) {
        findings.warning(file, number,
                         "nothing stores " + quoted(name) + ": " + quoted(caretName)
                             + " is a yes check box, whose name keeps its \"^\", so this section is always left "
                               "out; declare a \"#\" name inside \"#if# " + caretName
                             + "\" ... \"#endif\" and use that as the marker");
        return;
    }
    findings.warning(file, number,
                     "no question or declaration stores " + quoted(name)
                         + ", so this section is always left out of the document; use a name the questions store, "
                           "or declare it in the question part with a line that holds only " + quoted(name));
}

void checkText(const AnswerTable& stored, std::string_view line, const std::string& file, std::size_t number,
               Findings& findings)
{
    // Only the first word matters here, because a section marker would have to open the line.
    // Without a blank the whole line is that word.
    const std::string_view first = line.substr(0, line.find(' '));
    if (isListBoxWrittenWithCaret(stored, first))
        findings.warning(file, number,
                         "this line begins with " + quoted(first)
                             + " and is printed as text: a section marker begins with \"#\", and the box stores "
                               "its name with \"#\"; write " + quoted("#" + std::string(first.substr(1))));
    else if (first.size() > 1 && first[0] == '^' && isStored(stored, first))
        findings.warning(file, number,
                         "this line begins with the yes check box " + quoted(first)
                             + " and is printed as text: a section marker must begin with \"#\"; declare a \"#\" "
                               "name inside \"#if# " + std::string(first) + "\" ... \"#endif\" and use that");

    // The line is tried at every position, so a reference is also found in the middle of a word or
    // right behind punctuation.
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::string_view reference = referenceAt(line, i);
        if (reference.empty())
            continue;
        // A reference of one character is the bare sign. It gets its own advice, as there is no
        // name to look up.
        if (reference.size() == 1)
            findings.warning(file, number,
                             quoted(reference) + " with no digit after it is read as a reference to no answer and "
                                 "left out of the document; write a reference such as " + std::string(reference)
                                 + "1, or say it in words");
        else if (!isStored(stored, reference))
            findings.warning(file, number,
                             "no question stores " + quoted(reference)
                                 + ", so it always prints as nothing; refer to the name of a question that "
                                   "stores it (an amount !N stores its figure as @N too)");
        // Steps to the reference's last character, and the loop's own step then leaves it: three
        // characters found at 5 move i to 7, and the search resumes at 8.
        i += reference.size() - 1;
    }
}

}  // namespace

void checkConditions(const AnswerTable& stored, const std::vector<ConditionLine>& conditions, const std::string& file,
                     Findings& findings)
{
    for (const ConditionLine& condition : conditions) {
        // The wrong sign is looked for first and is reported even when another name in the
        // condition is stored. A condition gets one finding at most.
        const std::string_view caret = caretWordMeaningHash(stored, condition.text);
        if (!caret.empty())
            findings.warning(file, condition.line,
                             quoted(caret) + " never matches: a box of a \"^\" list stores its name with \"#\"; "
                                 "write " + quoted("#" + std::string(caret.substr(1))));
        else if (!stored.anyNameInText(condition.text))
            findings.warning(file, condition.line,
                             "no question or declaration stores any name in this condition, so it never holds and "
                             "its section is always skipped; name the answers it depends on, as in "
                             "\"#if# #Pets\"");
    }
}

// The most characters a text line can add to the document: every reference
// may stand for an answer of the longest kind.
std::size_t longestGrowth(std::string_view line)
{
    // A line of six plain characters and one reference therefore counts 1 + 6 + valueCapacity.
    std::size_t size = 1;  // the blank in front
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::string_view reference = referenceAt(line, i);
        if (reference.empty()) {
            ++size;
            continue;
        }
        // Whatever its own length, a reference counts as the longest value, so the sum is an upper
        // bound and not the size of any one document.
        size += AnswerEntry::valueCapacity;
        i += reference.size() - 1;
    }
    return size;
}

// Starts at the reader's present position, which the caller must have set to the template's first
// line, and reads to the end of the script.
void checkTemplate(const AnswerTable& stored, TextReader& script, const std::string& file, Findings& findings)
{
    // The document's size when every section is included and every answer is
    // as long as an answer can be; warned about once, where it passes.
    std::size_t longestDocument = 0;
    // The sum never shrinks, so without this flag every line after the one that passes the limit
    // would be reported too.
    bool warnedOfSize = false;
    std::string line;
    for (TextReader::Position at = script.mark(); script.readLine(line); at = script.mark()) {
        const std::size_t number = script.lineNumberAt(at);
        // Comments and section markers add nothing to the size; only blank lines and text lines
        // do.
        switch (templateLineKind(line)) {
        case TemplateLine::Comment:
            checkComment(withoutLineFeed(line), file, number, findings);
            break;
        case TemplateLine::SectionMarker:
            checkMarker(stored, withoutLineFeed(line), file, number, findings);
            break;
        case TemplateLine::Blank:
            longestDocument += line.size();
            break;
        case TemplateLine::Text:
            checkText(stored, withoutLineFeed(line), file, number, findings);
            longestDocument += longestGrowth(withoutLineFeed(line));
            break;
        }
        // Tested after each line's share is added, so the finding names the line that passes the
        // limit. A size equal to the limit is still accepted.
        if (!warnedOfSize && longestDocument > documentSizeLimit) {
            warnedOfSize = true;
            findings.warning(file, number,
                             "with answers of the longest kind the document grows past 64 MiB by this line, and "
                             "the program then refuses to write it: every answer reference can stand for "
                             + std::to_string(AnswerEntry::valueCapacity)
                             + " characters; use fewer references or a shorter template");
        }
    }
}

}  // namespace tavrel::check
