/*
 * Reads the question part of a script one step at a time, a step being a question, a declaration,
 * a condition or an end. Each step goes through a short-lived StepReader, which fills the
 * interview's state with the question's texts and the trace with where and why it ended. The
 * script's own position is what carries over from step to step, so a line read too far has to be
 * put back. Answers must be stored between steps, as conditions are judged by the table unless a
 * judge is given.
 */
#include "engine/ScriptReader.h"

#include "engine/Interview.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tavrel {

namespace {

std::string_view markerCharacters(char first)
{
    switch (first) {
    case '#': return "#";
    case '^': return "^";
    case '@':
    case '!': return "@!";
    case '|': return "|";
    default: return {};
    }
}

}  // namespace

// Only the space character separates the first word; a tab does not.
QuestionLine splitQuestionLine(std::string_view line)
{
    // Markers are counted through the whole first word: "#1#2 Which?" has two, the name "#1#2" and
    // the prompt "Which?".
    const std::string_view markers = markerCharacters(line.empty() ? '\0' : line[0]);
    QuestionLine split;
    const std::size_t blank = line.find(' ');
    const std::string_view word = line.substr(0, blank);
    split.name.assign(word);
    std::replace(split.name.begin(), split.name.end(), '/', ',');
    for (char c : word)
        if (markers.find(c) != std::string_view::npos)
            ++split.markers;
    if (blank != std::string_view::npos) {
        // One blank is taken off and further ones stay in the prompt. A rest of nothing but blanks
        // counts as no prompt, which makes a "#" line with one marker a declaration. The prompt is
        // a view into the line and must not outlive it.
        const std::string_view rest = line.substr(blank + 1);
        if (rest.find_first_not_of(' ') != std::string_view::npos)
            split.prompt = rest;
    }
    return split;
}

namespace {

// Serves one step; it holds references, the judge included, so all it is given must last until
// read returns.
class StepReader {
public:
    StepReader(Interview& interview, TextReader& script, StepTrace& trace, const ConditionJudge& judge)
        : script_(script), trace_(trace), judge_(judge), state_(interview.state), answers_(interview.answers) {}

    QuestionKind read();

private:
    QuestionKind stop(StopCause cause)
    {
        trace_.stopCause = cause;
        return QK_STOP;
    }
    void appendHelp(std::string_view text)
    {
        // Counted before the append, since the state's help text holds 255 characters and cuts the
        // rest.
        trace_.helpLength += text.size();
        state_.helpText.append(text);
    }
    bool readHelpLines();
    bool readLabels(int count);
    QuestionKind question(QuestionKind kind, int labels);
    QuestionKind condition(std::string_view line);

    TextReader& script_;
    StepTrace& trace_;
    const ConditionJudge& judge_;
    InterviewState& state_;
    AnswerTable& answers_;
    std::string line_;
};

// Help lines right after a question line belong to it; the first other line
// is left for the next read.
bool StepReader::readHelpLines()
{
    for (;;) {
        // The position is taken before each read so that the first line without "~" can be put
        // back, to be read as a label or as the next step.
        const TextReader::Position next = script_.mark();
        if (!script_.readLine(line_))
            return false;
        if (line_[0] != '~') {
            script_.reset(next);
            return true;
        }
        appendHelp(std::string_view(line_).substr(1));
    }
}

// A label line is taken as it stands: it may begin with "#" or "~".
bool StepReader::readLabels(int count)
{
    trace_.labels = script_.mark();
    for (int k = 0; k < count; ++k) {
        if (!script_.readLine(line_))
            return false;
        state_.choiceLabels[static_cast<std::size_t>(k)] = withoutLineFeed(line_);
    }
    return true;
}

QuestionKind StepReader::question(QuestionKind kind, int labels)
{
    // Even a question without labels needs a line after it: when the file ends right behind it,
    // readHelpLines fails and the step is a stop.
    if (!readHelpLines() || !readLabels(labels))
        return stop(StopCause::EndInQuestion);
    return kind;
}

QuestionKind StepReader::condition(std::string_view line)
{
    // When the condition holds, nothing is skipped and the section's lines are read by the
    // following steps.
    if (judge_(line))
        return QK_CONTINUE;
    // Sections do not nest: the first "#endif" ends the skip.
    while (script_.readLine(line_))
        if (line_.starts_with("#endif"))
            return QK_CONTINUE;
    return stop(StopCause::EndInSkippedSection);
}

QuestionKind StepReader::read()
{
    // Prompt and labels are not cleared, so after a step that asks nothing they may still be those
    // of an earlier question.
    state_.helpText.clear();
    state_.questionName.clear();
    trace_ = StepTrace{};
    for (;;) {
        // Marked anew for every line, so the trace ends up at the line that decided the step, not
        // at help lines or passed-over lines before it.
        trace_.line = script_.mark();
        if (!script_.readLine(line_))
            return stop(StopCause::EndOfFile);
        if (line_[0] == '~') {
            // Help lines ahead of a question are gathered too, and those right after it are
            // appended to them.
            appendHelp(std::string_view(line_).substr(1));
            continue;
        }
        const std::string_view line = withoutLineFeed(line_);
        if (line.starts_with("#end control"))
            return QK_END;
        // Must come before the marker count, which would find two "#" in "#if#" and take the line
        // for a choice. The condition gets a copy because skipping the section reads new lines
        // into line_, which the view points into.
        if (line.starts_with("#if#"))
            return condition(std::string(line));

        const char first = line.empty() ? '\0' : line[0];
        if (markerCharacters(first).empty())
            continue;
        const QuestionLine split = splitQuestionLine(line);
        // The texts are copied into the state here, before question() reads on into line_ and
        // spoils the prompt's view.
        state_.questionName = split.name;
        state_.promptText = split.prompt;
        const int n = split.markers;
        const bool prompted = !split.prompt.empty();

        if (first == '#' || first == '^') {
            // Check-box kinds lie 1000 above the choices of the same count: "^1^2^3 Which?" has
            // three markers, giving 1003, QK_CHECKS3, and three labels to read.
            const int base = first == '#' ? 0 : 1000;
            if (n == 1 && !prompted) {
                // An "#endif" reached after a condition that held has one marker and no prompt, so
                // it also ends up here as an entry.
                answers_.appendAnswer(state_.questionName, "", "");
                return QK_CONTINUE;
            }
            if (n == 1)
                return question(QuestionKind(first == '#' ? QK_YESNO : QK_CHECK_YESNO), 0);
            if (n >= 2 && n <= 5 && prompted)
                return question(QuestionKind(base + n), n);
            return stop(StopCause::MalformedQuestion);
        }
        if (first == '|') {
            if (n == 1 && prompted)
                return question(QK_DATE, 0);
            return stop(StopCause::MalformedQuestion);
        }
        // "@" and "!" lines with more than five markers are passed over.
        if (n == 1)
            return question(QK_TEXT, 0);
        if (n >= 2 && n <= 5)
            return question(QuestionKind(n), n);
        trace_.ignoredLines.push_back(trace_.line);
    }
}

}  // namespace

QuestionKind readNextStep(Interview& interview, TextReader& script, StepTrace& trace, const ConditionJudge& judge)
{
    return StepReader(interview, script, trace, judge).read();
}

QuestionKind readNextStep(Interview& interview, TextReader& script, StepTrace& trace)
{
    const ConditionJudge byAnswers = [&interview](std::string_view condition) {
        return interview.answers.anyNameInText(condition);
    };
    return readNextStep(interview, script, trace, byAnswers);
}

QuestionKind readNextStep(Interview& interview, TextReader& script)
{
    StepTrace trace;
    return readNextStep(interview, script, trace);
}

}  // namespace tavrel
