/*
 * Walks the question part of a script with the interview's own reader and reports what would stop
 * the interview, be passed over or be cut. Conditions are answered as if they held, so the walk
 * enters their sections, while a second reading with the opposite answer finds where each section
 * ends. After each question its possible answers go into the interview's table, and the walk
 * yields the conditions met and the place where the template starts. All steps share the script's
 * one reading position, so a helper that looks elsewhere marks it first and puts it back.
 */
#include "tools/tavrel-check/QuestionPartCheck.h"

#include "engine/AnswerStore.h"
#include "engine/AnswerTable.h"
#include "engine/ScriptReader.h"
#include "tools/tavrel-check/DialogFit.h"
#include "tools/common/Quoted.h"

#include <array>
#include <string_view>

namespace tavrel::check {

namespace {

// The limits come from the engine's own types, so the checks follow when a capacity there changes.
// A text of exactly the capacity passes; only a longer one is reported.
constexpr std::size_t nameCapacity = AnswerEntry::Name::capacity;
constexpr std::size_t promptCapacity = QuestionText::capacity;
constexpr std::size_t labelCapacity = QuestionText::capacity;
constexpr std::size_t helpCapacity = HelpText::capacity;

// Stores every answer the question could leave, with the dialogs' own store
// rules, so that the table ends up naming all that the template may use.
void storeEveryAnswer(Interview& interview, QuestionKind kind)
{
    // Stands in for the user at a "KEY IN VALUE" choice: whatever the option, the typed value is
    // empty.
    const KeyInValueResolver typedNothing = [](int, std::string_view) { return std::string(); };
    const int options = optionCount(kind);
    if (kind == QK_TEXT) {
        if (isAmountQuestion(interview))
            storeAmount(interview, "0");
        else
            storeText(interview, "");
    } else if (kind == QK_YESNO) {
        storeYesNo(interview, true);
    } else if (kind == QK_CHECK_YESNO) {
        storeYesCheck(interview, true);
    } else if (kind == QK_DATE) {
        storeDate(interview, "");
    } else if (isCheckBoxes(kind)) {
        // The span below takes the first `options` flags of these five, so a kind with three boxes
        // passes three. A kind with more than five would read past the array.
        const std::array<bool, 5> allSet{true, true, true, true, true};
        const std::span<const bool> boxes(allSet.data(), static_cast<std::size_t>(options));
        storeCheckBoxes(interview, boxes, typedNothing);
    } else {
        // One call answers with one option, so each is stored in turn. Options count from 1: with
        // three of them k runs 1, 2, 3.
        for (int k = 1; k <= options; ++k)
            storeChoice(interview, options, k, typedNothing);
    }
}

// A conditional section entered as if its condition held.
struct OpenSection {
    TextReader::Position condition = 0;
    // Empty when no "#endif" follows. Such a section stays open until the walk ends, since run()
    // closes only sections with a known end.
    std::optional<TextReader::Position> end;  // after its "#endif"
};

// Serves for one walk. It holds references only, so the interview, script, file name and findings
// must outlive it.
class QuestionWalk {
public:
    QuestionWalk(Interview& interview, TextReader& script, const std::string& file, Findings& findings)
        : interview_(interview), script_(script), file_(file), findings_(findings) {}

    QuestionPart run();

private:
    std::size_t lineOf(TextReader::Position p) const { return script_.lineNumberAt(p); }
    std::string lineAt(TextReader::Position p);
    void enterSection(TextReader::Position condition);
    void warnNested(TextReader::Position condition, TextReader::Position end);
    bool endInsideSection(const StepTrace& trace);
    void reportStop(const StepTrace& trace);
    void reportIgnoredLines(const StepTrace& trace);
    void checkTexts(QuestionKind kind, const StepTrace& trace);

    Interview& interview_;
    TextReader& script_;
    const std::string& file_;
    Findings& findings_;
    // Gains its conditions as they are met; `templateStart` is set only when the walk reaches an
    // "#end control" that truly ends the questions.
    QuestionPart part_;
    // At most one section is open at a time; empty outside of sections.
    std::optional<OpenSection> section_;
};

// Reads the line that starts at `p` and returns to where the walk was; without the second reset
// the next step would be read from the wrong place.
std::string QuestionWalk::lineAt(TextReader::Position p)
{
    const TextReader::Position resume = script_.mark();
    script_.reset(p);
    std::string line;
    script_.readLine(line);
    script_.reset(resume);
    return std::string(withoutLineFeed(line));
}

// Sections do not nest, so a condition inside an open section ends with it.
void QuestionWalk::enterSection(TextReader::Position condition)
{
    const TextReader::Position resume = script_.mark();
    script_.reset(condition);
    StepTrace probe;
    // Answering false makes the reader skip the section. QK_CONTINUE means that it found the
    // "#endif", and the script then stands just after it.
    const QuestionKind skipped = readNextStep(interview_, script_, probe, [](std::string_view) { return false; });
    std::optional<TextReader::Position> end;
    if (skipped == QK_CONTINUE)
        end = script_.mark();
    else
        findings_.error(file_, lineOf(condition),
                        "no \"#endif\" follows this condition: when it does not hold, the rest of the file is "
                        "skipped and the interview stops without a document; end the section with a line \"#endif\"");
    // Back into the section, so that its questions are walked as if the condition held.
    script_.reset(resume);
    // Needs both ends: a section without one already has its error.
    if (section_ && section_->end && end)
        warnNested(condition, *end);
    // The outer section stays the open one. An inner condition ends at the same "#endif", so it
    // needs no record of its own.
    if (!section_)
        section_ = OpenSection{condition, end};
}

// An "#if#" inside an open section: the first "#endif" ends both, so the
// outer condition leaves out the lines up to it but not those after it.
void QuestionWalk::warnNested(TextReader::Position condition, TextReader::Position end)
{
    const std::size_t outer = lineOf(section_->condition);
    const std::size_t endif = lineOf(end - 1);
    findings_.warning(file_, lineOf(condition),
                      "this \"#if#\" opens inside the section of line " + std::to_string(outer)
                          + ", but sections do not nest: the \"#endif\" of line " + std::to_string(endif)
                          + " ends both, so the condition of line " + std::to_string(outer)
                          + " does not govern the questions after it, which are asked even when it does not hold; "
                            "end the first section before this line, and repeat its names in this condition "
                            "where both must hold");
}

// An "#end control" inside a section ends the questions only when the
// condition holds; otherwise the walk goes on after the "#endif".
bool QuestionWalk::endInsideSection(const StepTrace& trace)
{
    // A section without its "#endif" is reported at its condition already.
    if (!section_ || !section_->end)
        return false;
    findings_.warning(file_, lineOf(trace.line),
                      "\"#end control\" stands inside the conditional section of line "
                          + std::to_string(lineOf(section_->condition))
                          + ": when that condition does not hold it is skipped and the questions go on after the "
                            "\"#endif\"; move \"#end control\" after the section");
    // Goes on where the interview would if the condition did not hold, so the questions after the
    // section are checked too.
    script_.reset(*section_->end);
    section_.reset();
    return true;
}

// The first word as the author wrote it, with its "/" signs.
std::string quotedFirstWord(std::string_view line) { return quoted(line.substr(0, line.find(' '))); }

// Expects a line the reader has refused as malformed. The last return of each branch takes a
// missing prompt as the cause without testing for it, having ruled out a wrong number of markers.
std::string malformedText(std::string_view line)
{
    const QuestionLine split = splitQuestionLine(line);
    // An empty line has no first character to read, so it counts as "#".
    const char marker = line.empty() ? '#' : line[0];
    const std::string word = quotedFirstWord(line);
    const std::string stops = ", so the interview stops here without a document; ";
    if (marker == '|') {
        if (split.markers != 1)
            return "the date question " + word + " has " + std::to_string(split.markers)
                + " \"|\" markers but a date question has exactly one" + stops + "give it one name such as |4";
        return "the date question " + word + " has no prompt" + stops
            + "write the question after its name, separated by a blank";
    }
    const std::string markerText = quoted(std::string(1, marker));
    if (split.markers > 5)
        return word + " has " + std::to_string(split.markers) + " " + markerText
            + " markers but a question offers at most five choices" + stops + "give it at most five names";
    return word + " names " + std::to_string(split.markers) + " choices but has no prompt after them" + stops
        + "write the question after the names, separated by a blank";
}

void QuestionWalk::reportStop(const StepTrace& trace)
{
    const std::string noEnd = "the question part has no \"#end control\" line: the interview stops at the end of the "
                              "file without a document; end the questions with a line \"#end control\" and put "
                              "the document's text after it";
    switch (trace.stopCause) {
    case StopCause::MalformedQuestion:
        findings_.error(file_, lineOf(trace.line), malformedText(lineAt(trace.line)));
        return;
    case StopCause::EndInQuestion: {
        // With three markers the finding speaks of three missing labels; with none or one it
        // reports the missing "#end control" instead.
        const int labels = splitQuestionLine(lineAt(trace.line)).markers;
        if (labels >= 2)
            findings_.error(file_, lineOf(trace.line),
                            "the file ends before all " + std::to_string(labels)
                                + " labels of this question are read, so the interview stops here without a "
                                  "document; write one label line for each choice");
        else
            findings_.error(file_, lineOf(trace.line), noEnd);
        return;
    }
    case StopCause::EndOfFile:
        findings_.error(file_, std::max<std::size_t>(script_.lineCount(), 1), noEnd);
        return;
    case StopCause::EndInSkippedSection:
    case StopCause::None:
        return;  // only a probe skips, and it reports its own finding
    }
}

void QuestionWalk::reportIgnoredLines(const StepTrace& trace)
{
    // One step can pass over several such lines before it returns, so run() calls this whatever
    // the step turned out to be.
    for (const TextReader::Position p : trace.ignoredLines) {
        const std::string line = lineAt(p);
        findings_.warning(file_, lineOf(p),
                          quotedFirstWord(line) + " has " + std::to_string(splitQuestionLine(line).markers)
                              + " markers, more than the five a choice can have: the interview passes over this "
                                "question without asking it; give it at most five names");
    }
}

// The names a step stores: one per choice of a list, else the whole first word.
std::vector<std::string_view> storedNames(QuestionKind kind, std::string_view name)
{
    // The names are views into the caller's text, which must be kept while they are used.
    if (optionCount(kind) == 0)
        return {name};
    return choiceNames(name);
}

void QuestionWalk::checkTexts(QuestionKind kind, const StepTrace& trace)
{
    // The prompt is a view into the line, so the line is kept while it is used.
    const std::string questionLine = lineAt(trace.line);
    const QuestionLine split = splitQuestionLine(questionLine);
    for (const std::string_view name : storedNames(kind, split.name)) {
        if (name.size() > nameCapacity)
            findings_.warning(file_, lineOf(trace.line),
                              "the name " + quoted(name) + " has " + std::to_string(name.size())
                                  + " characters; only its first " + std::to_string(nameCapacity)
                                  + " are stored, so markers, references and conditions that use the whole name "
                                    "never find it; shorten it to " + std::to_string(nameCapacity)
                                  + " characters or fewer");
    }
    if (split.prompt.size() > promptCapacity)
        findings_.warning(file_, lineOf(trace.line),
                          "the prompt has " + std::to_string(split.prompt.size())
                              + " characters; the question shows only its first " + std::to_string(promptCapacity)
                              + "; shorten it and put the rest in a help line (\"~\")");
    // Separate from the count above, because width depends on the letters: by textWidth() ten "W"
    // take 110 pixels and ten "i" only 40.
    if (const std::optional<std::string> cut = promptDoesNotFit(kind, split.prompt))
        findings_.warning(file_, lineOf(trace.line), *cut);
    if (trace.helpLength > helpCapacity)
        findings_.warning(file_, lineOf(trace.line),
                          "the help text of this question has " + std::to_string(trace.helpLength)
                              + " characters, line breaks included; the help window shows only its first "
                              + std::to_string(helpCapacity) + "; shorten it");
    const TextReader::Position resume = script_.mark();
    // The reader has already gone past the labels, so they are read a second time from where they
    // began.
    script_.reset(trace.labels);
    std::string label;
    bool keyInValue = false;
    for (int k = 0; k < optionCount(kind); ++k) {
        // Taken before the label is read, so that findings name the label's line and not the one
        // after it.
        const TextReader::Position at = script_.mark();
        script_.readLine(label);
        const std::string_view text = withoutLineFeed(label);
        if (text.size() > labelCapacity)
            findings_.warning(file_, lineOf(at),
                              "this label has " + std::to_string(text.size())
                                  + " characters; the choice shows and stores only its first "
                                  + std::to_string(labelCapacity) + "; shorten it");
        // Options count from 1 here, while `k` starts at 0.
        if (const std::optional<std::string> cut = labelDoesNotFit(kind, k + 1, text))
            findings_.warning(file_, lineOf(at), *cut);
        // Stays true once a label has matched, so the prompt is checked once after the loop
        // however many labels match.
        keyInValue = keyInValue || text.starts_with("KEY IN VALUE");
    }
    script_.reset(resume);
    if (keyInValue) {
        if (const std::optional<std::string> cut = keyInValuePromptDoesNotFit(split.prompt))
            findings_.warning(file_, lineOf(trace.line), *cut);
    }
}

QuestionPart QuestionWalk::run()
{
    for (;;) {
        // Done before the next step is read; otherwise a condition after the "#endif" would be
        // taken for a nested one.
        if (section_ && section_->end && script_.mark() >= *section_->end)
            section_.reset();
        std::optional<std::string> condition;
        StepTrace trace;
        // The reader calls this only at a condition, so a filled `condition` tells the code below
        // what kind of step it was.
        const QuestionKind kind = readNextStep(interview_, script_, trace, [&](std::string_view text) {
            condition = std::string(text);
            return true;
        });
        reportIgnoredLines(trace);
        if (condition) {
            part_.conditions.push_back({lineOf(trace.line), std::move(*condition)});
            enterSection(trace.line);
            continue;
        }
        if (kind == QK_END) {
            if (endInsideSection(trace))
                continue;
            // The script now stands after "#end control", where the document's text begins.
            part_.templateStart = script_.mark();
            return part_;
        }
        if (kind == QK_STOP) {
            reportStop(trace);
            // The interview ends at a malformed line; the walk reads on so
            // that one run shows every mistake.
            if (trace.stopCause == StopCause::MalformedQuestion)
                continue;
            return part_;
        }
        checkTexts(kind, trace);
        // The store functions are given no name and work on the question the interview holds, so
        // this must come before the next step is read.
        if (kind != QK_CONTINUE)
            storeEveryAnswer(interview_, kind);  // a declaration is stored by the reader itself
    }
}

}  // namespace

// Starts at the script's current position. The stored answers stay in `interview` afterwards, for
// checking the template against them.
QuestionPart checkQuestionPart(Interview& interview, TextReader& script, const std::string& file, Findings& findings)
{
    return QuestionWalk(interview, script, file, findings).run();
}

}  // namespace tavrel::check
