/*
 * Runs the checks of one build script in the order they depend on each other. The walk through the
 * questions fills the answer table, and the conditions and the template are then judged against
 * that table.
 */
#include "tools/tavrel-check/ScriptCheck.h"

#include "engine/Interview.h"
#include "tools/tavrel-check/QuestionPartCheck.h"
#include "tools/tavrel-check/TemplateCheck.h"

namespace tavrel::check {

void checkLineLengths(TextReader& text, const std::string& file, Findings& findings)
{
    // A line of exactly this length passes, because the line feed is not counted.
    constexpr std::size_t longestLine = TextReader::lineCapacity - 1;  // and its line feed
    const TextReader::Position resume = text.mark();
    text.reset(0);
    std::string line;
    // The position is taken before each read, so a finding names the line just read and not the
    // next.
    for (TextReader::Position at = 0; text.readWholeLine(line); at = text.mark()) {
        const std::size_t length = withoutLineFeed(line).size();
        if (length > longestLine)
            findings.warning(file, text.lineNumberAt(at),
                             "this line has " + std::to_string(length)
                                 + " characters; the program reads at most " + std::to_string(longestLine)
                                 + " at a time, so the rest is read as a line of its own; break it into shorter "
                                   "lines");
    }
    text.reset(resume);
}

void checkScript(TextReader script, const std::string& file, Findings& findings)
{
    // An interview of its own: nothing of the script checked before is seen.
    Interview interview;
    interview.resetAnswers();
    checkLineLengths(script, file, findings);
    const QuestionPart part = checkQuestionPart(interview, script, file, findings);
    // Must follow the whole walk: a name stored further down also counts for a condition above it.
    checkConditions(interview.answers, part.conditions, file, findings);
    if (part.templateStart) {
        script.reset(*part.templateStart);
        checkTemplate(interview.answers, script, file, findings);
    }
}

}  // namespace tavrel::check
