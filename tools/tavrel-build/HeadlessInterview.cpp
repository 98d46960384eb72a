/*
 * Runs a script's interview without dialogs and merges the resulting document. run() takes steps
 * from readNextStep; for a question, ask() finds the value (a kept answer fitted to the question,
 * the file's answer by name, or the default), checks it and hands it to the engine's store
 * functions. A step that goes wrong calls fail(), which fills result_, and gives false or nothing
 * back up the chain until run() leaves its loop; the merge happens only while the status is still
 * exitDone. trace_ tells fail() where the script stands, and fitted_ carries a fitted answer from
 * ask() to keyedValue().
 */
#include "tools/tavrel-build/HeadlessInterview.h"

#include "engine/AnswerCharacters.h"
#include "engine/AnswerFit.h"
#include "engine/AnswerStore.h"
#include "engine/OptionNumbers.h"
#include "engine/ScriptReader.h"
#include "engine/TemplateMerge.h"
#include "tools/common/Quoted.h"
#include "tools/common/Findings.h"
#include "tools/common/StopCauseText.h"
#include "resources/Messages.h"

#include <vector>

namespace tavrel::build {

namespace {

// One interview answered from a file instead of dialogs.
class HeadlessRun {
public:
    HeadlessRun(Interview& interview, TextReader& script, const AnswersFile& answers, const InterviewOptions& options)
        : interview_(interview), script_(script), answers_(answers), options_(options) {}

    InterviewResult run();

private:
    bool ask(QuestionKind kind);
    std::string_view defaultAnswer(QuestionKind kind) const;
    bool takeText(const std::string& name, const std::string& typed);
    bool takeYesNo(QuestionKind kind, const std::string& name, const std::string& answer);
    bool takeChoice(const std::string& name, const std::string& answer, int count);
    bool takeCheckBoxes(const std::string& name, const std::string& answer, int count);
    bool finishStore(StoreOutcome outcome);

    // The answer the file gives for the name, or the default; nothing is an error already reported.
    // A copy, since the default is often a temporary of the caller's.
    std::optional<std::string> answerFor(const std::string& name, std::string_view fallback);
    // The answer in the document's set, or nothing (reported) when the set
    // cannot write one of its characters or it is longer than the question holds.
    std::optional<std::string> inDocumentSet(const std::string& name, const std::string& value, std::size_t capacity);
    // As above for a kept answer, which carries its own mark.
    std::optional<std::string> inDocumentSet(const std::string& name, const std::string& value, std::size_t capacity,
                                             std::optional<UnwritableCharacter> unwritable);
    bool fail(ExitStatus status, const std::string& text);
    std::optional<std::string> keyedValue(const std::string& questionName, int k);
    bool typable(const std::string& name, std::string_view value);

    Interview& interview_;
    TextReader& script_;
    const AnswersFile& answers_;
    const InterviewOptions& options_;
    InterviewResult result_;
    StepTrace trace_;
    // The kept answer to the question asked now, fitted to it, when the file
    // keeps its prompt; its option numbers and typed texts count then.
    std::optional<GivenAnswer> fitted_;
};

// Returns false in every case, so that a caller can record a failure and leave in one statement.
// The line is that of the step trace_ holds, so this must run before the next step is read.
bool HeadlessRun::fail(ExitStatus status, const std::string& text)
{
    result_.status = status;
    result_.line = script_.lineNumberAt(trace_.line);
    result_.reason = text;
    result_.message = locatedMessage(options_.scriptName, result_.line, Severity::Error, text);
    return false;
}

std::optional<std::string> HeadlessRun::inDocumentSet(const std::string& name, const std::string& value,
                                                      std::size_t capacity)
{
    return inDocumentSet(name, value, capacity, answers_.unwritableIn(name));
}

std::optional<std::string> HeadlessRun::inDocumentSet(const std::string& name, const std::string& value,
                                                      std::size_t capacity,
                                                      std::optional<UnwritableCharacter> unwritable)
{
    // An answers file that names its set was converted as it was read; a
    // table's cells and a file that names none are converted here.
    ConvertedText converted;
    // A mark means the value is known to hold a character the set cannot write: converted.text
    // then stays unset, and the first branch below reports the marked character without converting
    // again.
    if (unwritable)
        converted.unwritable = unwritable->character;
    else
        converted = convertToSet(value, options_.charset, answers_.kept().charset());
    // The capacity counts characters in the document's set and is inclusive: where it is 131, an
    // answer of 131 characters passes and one of 132 is refused.
    std::string fault;
    if (!converted.text) {
        fault = "the answer for " + quoted(name) + " holds " + quoted(utf8Character(converted.unwritable)) +
                ", which cannot be written in this document (" + std::string(charsetTitle(options_.charset)) + ")";
    } else if (const std::size_t length = characterCount(*converted.text, options_.charset); length > capacity) {
        fault = "the answer for " + quoted(name) + " has " + std::to_string(length) + " characters; the question holds " +
                std::to_string(capacity);
    } else {
        return converted.text;
    }
    // fail() places the failure at the script's question. result_.line and result_.reason keep
    // that even when the message is then moved to the answers file; where lineOf gives 0, the
    // message stays with the script too.
    fail(exitFailed, fault);
    // The fault is in the answers, so the message names their line.
    if (const std::size_t line = answers_.lineOf(name); line != 0)
        result_.message = locatedMessage(options_.answersName, line, Severity::Error, fault);
    return std::nullopt;
}

// A value in the file wins over --defaults, even an invalid one: when typable() or the conversion
// refuses it, the run ends and the default does not step in. The default itself goes back as it
// is, past both checks.
std::optional<std::string> HeadlessRun::answerFor(const std::string& name, std::string_view fallback)
{
    if (const std::string* value = answers_.find(name))
        return typable(name, *value) ? inDocumentSet(name, *value, answerFieldCapacity) : std::nullopt;
    if (options_.defaults)
        return std::string(fallback);
    fail(exitFailed, "no answer for the question " + quoted(name) + " (" +
                         quoted(interview_.state.promptText.view()) + ") in " + options_.answersName);
    return std::nullopt;
}

// The name is built from the option's number in the script: option 3 of "#Pets" is looked up as
// "#Pets[3]". With a fitted answer only its own texts count, and the file is not searched by that
// name; the name then serves the messages.
std::optional<std::string> HeadlessRun::keyedValue(const std::string& questionName, int k)
{
    static const std::string nothingTyped;
    const std::string name = questionName + "[" + std::to_string(k) + "]";
    const std::string* value = fitted_ ? fitted_->keyedFor(k) : answers_.find(name);
    if (!value && !options_.defaults) {
        fail(exitFailed, "option " + std::to_string(k) + " of " + quoted(questionName) +
                             " is a \"KEY IN VALUE\" option and needs the line " + name + "=TEXT in " +
                             options_.answersName);
        return std::nullopt;
    }
    if (value && !typable(name, *value))
        return std::nullopt;
    // Still no value here means --defaults is on, as the check above has returned otherwise.
    if (!value)
        return nothingTyped;
    // A fitted answer's texts were converted with it, and it holds no character the set cannot write.
    return fitted_ ? inDocumentSet(name, *value, keyedValueCapacity, std::nullopt)
                   : inDocumentSet(name, *value, keyedValueCapacity);
}

bool HeadlessRun::typable(const std::string& name, std::string_view value)
{
    if (const std::string_view character = lineBreakIn(value); !character.empty())
        return fail(exitFailed, untypableAnswerText(name, character));
    return true;
}

bool HeadlessRun::finishStore(StoreOutcome outcome)
{
    // A cancel here is a missing "KEY IN VALUE" answer, already reported.
    return outcome == StoreOutcome::Stored;
}

bool HeadlessRun::takeText(const std::string& name, const std::string& typed)
{
    // Amount questions arrive as QK_TEXT too, so the default for one is the empty text, which goes
    // through storeAmount like a typed figure and is refused there as no amount.
    if (!isAmountQuestion(interview_)) {
        storeText(interview_, typed);
        return true;
    }
    if (storeAmount(interview_, typed) == StoreOutcome::Invalid)
        return fail(exitFailed, std::string(res::invalidAmountMessage) + " (" + name + "=" + typed + ")");
    return true;
}

bool HeadlessRun::takeYesNo(QuestionKind kind, const std::string& name, const std::string& answer)
{
    // The match is exact: "yes", or "Yes" with a blank after it, is refused.
    if (answer != "Yes" && answer != "No")
        return fail(exitFailed, "the answer for " + quoted(name) + " must be Yes or No, not " + quoted(answer));
    if (kind == QK_YESNO)
        storeYesNo(interview_, answer == "Yes");
    else
        storeYesCheck(interview_, answer == "Yes");
    return true;
}

bool HeadlessRun::takeChoice(const std::string& name, const std::string& answer, int count)
{
    const int chosen = optionNumber(answer, count);
    if (chosen == 0)
        return fail(exitFailed, "the answer for " + quoted(name) + " must be an option number from 1 to " +
                                    std::to_string(count) + ", not " + quoted(answer));
    // Gives storeChoice the text typed for a "KEY IN VALUE" option. When keyedValue has none to
    // give it has already called fail(), and finishStore turns the cancelled store into false.
    const KeyInValueResolver typed = [&](int k, std::string_view) { return keyedValue(name, k); };
    return finishStore(storeChoice(interview_, count, chosen, typed));
}

bool HeadlessRun::takeCheckBoxes(const std::string& name, const std::string& answer, int count)
{
    const BoxList list = readBoxNumbers(answer, count);
    if (list.fault == BoxList::Fault::notABoxNumber)
        return fail(exitFailed, "the answer for " + quoted(name) + " must list box numbers from 1 to " +
                                    std::to_string(count) + " separated by commas, not " + quoted(answer));
    if (list.fault == BoxList::Fault::endsWithAComma)
        return fail(exitFailed, "the answer for " + quoted(name) + " ends with a comma");
    const std::span<const bool> boxes(list.set.data(), static_cast<std::size_t>(count));
    const KeyInValueResolver typed = [&](int k, std::string_view) { return keyedValue(name, k); };
    return finishStore(storeCheckBoxes(interview_, boxes, typed));
}

// What --defaults answers for a question of this kind.
std::string_view HeadlessRun::defaultAnswer(QuestionKind kind) const
{
    // The result may be a view of options_.today, valid only as long as the options are. A "1" is
    // read as option 1 by takeChoice and as box 1 alone by takeCheckBoxes.
    switch (kind) {
    case QK_TEXT:
        return "";
    case QK_YESNO:
    case QK_CHECK_YESNO:
        return "Yes";
    case QK_DATE:
        return options_.today;
    default:
        return "1";
    }
}

bool HeadlessRun::ask(QuestionKind kind)
{
    const std::string name = interview_.state.questionName.str();
    // A fitted answer left from the question before would give keyedValue the wrong texts.
    fitted_.reset();
    std::optional<std::string> answer;
    const GivenAnswer* kept = keptAnswerFor(answers_.kept(), interview_.state, kind);
    // Refused as an invalid answer, as any value the document's set cannot write is, --defaults or not.
    if (kept && kept->unwritable) {
        inDocumentSet(name, kept->value, answerFieldCapacity, kept->unwritable);
        return false;
    }
    // Only a kept answer that carries a form is fitted; one without is looked up by name like any
    // other. When the fit gives no answer, --defaults answers the question, else the run fails
    // with the text of fit.change.
    if (kept && !kept->form.empty()) {
        AnswerFit fit = fitKeptAnswer(interview_.state, kind, *kept);
        fitted_ = std::move(fit.answer);
        // Held to what its question takes, as any answer of a file is.
        if (fitted_)
            answer = inDocumentSet(name, fitted_->value, answerFieldCapacity);
        else if (options_.defaults)
            answer = std::string(defaultAnswer(kind));
        else
            return fail(exitFailed, "the answer for " + quoted(name) + " no longer fits: " + fit.change->text);
    } else {
        answer = answerFor(name, defaultAnswer(kind));
    }
    if (!answer)
        return false;
    switch (kind) {
    case QK_TEXT:
        return takeText(name, *answer);
    case QK_YESNO:
    case QK_CHECK_YESNO:
        return takeYesNo(kind, name, *answer);
    case QK_DATE:
        storeDate(interview_, *answer);
        return true;
    default:
        break;
    }
    if (isCheckBoxes(kind))
        return takeCheckBoxes(name, *answer, optionCount(kind));
    return takeChoice(name, *answer, optionCount(kind));
}

InterviewResult HeadlessRun::run()
{
    interview_.charset = options_.charset;
    // An interview used before may still hold answers; they must not reach this document.
    interview_.resetAnswers();
    for (;;) {
        const QuestionKind kind = readNextStep(interview_, script_, trace_);
        if (kind == QK_END)
            break;
        if (kind == QK_CONTINUE)
            continue;
        if (kind == QK_STOP) {
            if (trace_.stopCause == StopCause::EndOfFile) {
                // Name the last line rather than the one after it.
                const std::size_t last = script_.lineCount();
                result_.status = exitStopped;
                result_.line = last == 0 ? 1 : last;
                result_.reason = "the interview stops: " + describe(trace_.stopCause);
                result_.message = locatedMessage(options_.scriptName, result_.line, Severity::Error, result_.reason);
            } else {
                fail(exitStopped, "the interview stops: " + describe(trace_.stopCause));
            }
            break;
        }
        if (!ask(kind))
            break;
    }
    if (result_.status == exitDone) {
        if (std::optional<std::string> document = mergedText(interview_, script_, options_.documentLimit)) {
            result_.document = std::move(*document);
        } else {
            // No text from mergedText means the document passed documentLimit. passedLimit lets a
            // caller tell this from a bad answer, which has the same status.
            fail(exitFailed, std::string(documentTooLargeText));
            result_.passedLimit = true;
        }
        // Must come before releaseAnswers below, as it reads the interview's answers. It also runs
        // when the merge has just failed for its size.
        appendWithReferences(interview_.answers, options_.descriptionTemplate, result_.description);
    }
    interview_.releaseAnswers();
    return result_;
}

}  // namespace

std::string scriptOwnTitle(TextReader& script, const std::string& path)
{
    // Set to the start before and after the read, so the title does not depend on how far the
    // script was read. The line is held in a string of its own, so the second reset does not
    // disturb it.
    script.reset(0);
    std::string line;
    const bool read = script.readLine(line);
    script.reset(0);
    const std::string_view first = withoutLineFeed(line);
    // The reader's own line kinds, and the "/*" comments of the bundled scripts, are no title.
    if (read && !first.empty() && std::string_view("~#^@!|").find(first.front()) == std::string_view::npos &&
        !first.starts_with("/*") && first.find_first_not_of(' ') != std::string_view::npos)
        return std::string(first);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name:
    // "forms/lease.txt" and "lease.txt" both give "lease.txt".
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    // Cuts at the last dot: "lease.old.txt" gives "lease.old". A name with no dot stays whole, and
    // so does one whose only dot comes first, such as ".lease".
    return std::string(name.substr(0, name.rfind('.') == 0 ? name.size() : name.rfind('.')));
}

InterviewResult runHeadlessInterview(Interview& interview, TextReader& script, const AnswersFile& answers,
                                     const InterviewOptions& options)
{
    return HeadlessRun(interview, script, answers, options).run();
}

}  // namespace tavrel::build
