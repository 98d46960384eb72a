#include "app/InterviewDriver.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/DocumentGeneration.h"
#include "catalogue/CategorySelectionDialog.h"
#include "engine/AnswerFit.h"
#include "engine/InterviewReplay.h"
#include "engine/ScriptReader.h"
#include "library/SaveDocumentDialog.h"
#include "platform/Profile.h"
#include "platform/ProgramPath.h"
#include "platform/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "questions/QuestionDialogs.h"
#include "questions/ReviewAnswersDialog.h"
#include "resources/ResourceIds.h"
#include "resources/ProductMessage.h"
#include "resources/Messages.h"

namespace tavrel {

namespace {

constexpr const char unableToAllocate[] = "TAVREL: Unable to allocate Memory";

// Releases the answer table however the interview ends.
struct TableRelease {
    Interview& interview;
    ~TableRelease() { interview.releaseAnswers(); }
};

// The main menu's Create button stays disabled for as long as the command
// runs. A quit confirmed during the command has destroyed the main menu's
// window: nothing of it may be touched any more.
struct CreateDisabled {
    explicit CreateDisabled(ui::Dialog& mainMenu) : mainMenu(mainMenu) { mainMenu.enableItem(res::IDC_CREATE, false); }
    ~CreateDisabled()
    {
        if (!ui::quitRequested())
            mainMenu.enableItem(res::IDC_CREATE, true);
    }
    CreateDisabled(const CreateDisabled&) = delete;
    CreateDisabled& operator=(const CreateDisabled&) = delete;

    ui::Dialog& mainMenu;
};

// The list New from answers shows before the interview, when the script was
// edited since the answers were kept or some answers cannot be written in
// the library's set. A long list is cut, saying how much is left. In UTF-8,
// since it may name a character the library's set cannot write.
std::string keptAnswerChangesText(const std::vector<AnswerChange>& changes, Charset charset)
{
    constexpr std::size_t shownAtMost = 12;
    const auto inUtf8 = [charset](std::string_view text) {
        return encodeText(decodeText(text, charset), Charset::utf8).value_or(std::string());
    };
    const bool edited = std::any_of(changes.begin(), changes.end(),
                                    [](const AnswerChange& c) { return c.kind != AnswerChangeKind::Unwritable; });
    std::string text = edited ? "TAVREL: The build script was changed since these answers were kept:\n"
                              : "TAVREL: Some of these answers cannot be written in this library:\n";
    for (std::size_t i = 0; i < changes.size() && i < shownAtMost; ++i) {
        // The refusal of an unwritable answer is in UTF-8 already.
        const bool unwritable = changes[i].kind == AnswerChangeKind::Unwritable;
        text += "\n" + inUtf8(changes[i].name) + ": " + (unwritable ? changes[i].text : inUtf8(changes[i].text)) + ".";
    }
    if (changes.size() > shownAtMost)
        text += "\n... and " + std::to_string(changes.size() - shownAtMost) + " more.";
    text += "\n\nA question whose earlier answer no longer fits is asked with nothing chosen. Go on?";
    return text;
}

}  // namespace

void InterviewDriver::run()
{
    const CreateDisabled disabled{mainMenu_};
    while (chooseDocument() == Selection::DocumentChosen && runScript(GivenAnswers{}) == ScriptEnd::NextDocument) {
    }
}

// Cancel ends the command; so does a dialog that could not be shown, or was
// cut short by a quit, which would fail the same way again.
InterviewDriver::Selection InterviewDriver::chooseDocument()
{
    CategorySelectionDialog selection(session_, &mainMenu_, 0);
    const int result = selection.doModal();
    return result == res::IDOK && !session_.scriptPath.empty() ? Selection::DocumentChosen : Selection::CommandEnds;
}

void InterviewDriver::runFromAnswers(const GivenAnswers& answers)
{
    session_.scriptPath = answers.script();
    session_.dialogCaption = answers.title();
    const CreateDisabled disabled{mainMenu_};
    runScript(answers);
}

InterviewDriver::ScriptEnd InterviewDriver::runScript(const GivenAnswers& kept)
{
    std::optional<TextReader> script =
        TextReader::openFile(nativePathForReading(session_.scriptPath, session_.idxFileValue.view()));
    if (!script) {
        tell(&mainMenu_, res::unableToOpenFileMessage);
        return ScriptEnd::CommandEnds;
    }
    const TableRelease release{interview_};
    // The document goes to the library whose set the dialogs take texts in,
    // and the script's texts go into it in that set.
    interview_.charset = ui::textCharset();
    script->convertTo(interview_.charset);
    try {
        prepareTable(interview_);
    } catch (const std::bad_alloc&) {
        tell(&mainMenu_, unableToAllocate, ui::MessageIcon::Error);
        return ScriptEnd::CommandEnds;
    }
    if (!acceptChanges(*script, kept))
        return ScriptEnd::NextDocument;
    runInterview(*script, kept);
    return ui::quitRequested() ? ScriptEnd::CommandEnds : ScriptEnd::NextDocument;
}

void InterviewDriver::prepareTable(Interview& interview) { interview.resetAnswers(); }

bool InterviewDriver::acceptChanges(TextReader& script, const GivenAnswers& kept)
{
    const std::vector<AnswerChange> changes = keptAnswerChanges(script, kept);
    if (changes.empty())
        return true;
    return tell(&mainMenu_, keptAnswerChangesText(changes, interview_.charset), ui::MessageIcon::Question,
                ui::MessageButtons::YesNo, Charset::utf8) == ui::Answer::Yes;
}

void InterviewDriver::runInterview(TextReader& script, GivenAnswers kept)
{
    int asked = 0;                        // questions answered before the one asked now
    std::optional<QuestionKind> replayed;  // the step a replay stopped at, read already
    for (;;) {
        const QuestionKind kind = replayed ? *replayed : readNextStep(interview_, script);
        replayed.reset();
        const Step step = kind == QK_END ? finish(script) : ask(kind, kept, asked);
        switch (step.end) {
        case StepEnd::NextStep:
            break;
        case StepEnd::GoBack:
            replayed = goBack(script, kept, step.backTo, asked);
            break;
        case StepEnd::InterviewEnds:
            return;
        }
    }
}

// No dialog (QK_STOP or a code of no question) stops without a word. Only
// Continue and Back go on: a question cut short by a quit, or one that could
// not be shown, has no answer to build on.
InterviewDriver::Step InterviewDriver::ask(QuestionKind kind, const GivenAnswers& kept, int& asked)
{
    if (kind == QK_CONTINUE)
        return {StepEnd::NextStep};
    QuestionDialog::Offer offer{nullptr, asked > 0};
    offered_.reset();
    if (const GivenAnswer* answer = keptAnswerFor(kept, interview_.state, kind)) {
        offered_ = fitKeptAnswer(interview_.state, kind, *answer).answer;
        offer.answer = offered_ ? &*offered_ : nullptr;
        offer.earlierAnswerUnfit = !offered_;
    }
    const std::unique_ptr<QuestionDialog> question = makeQuestionDialog(kind, interview_, session_, offer);
    const int result = question ? question->doModal() : res::IDCANCEL;
    if (result == res::IDOK) {
        ++asked;
        return {StepEnd::NextStep};
    }
    if (result == res::IDC_QUESTION_BACK && asked > 0)
        return {StepEnd::GoBack, asked - 1};
    return {StepEnd::InterviewEnds};
}

// However the review and the Save dialog end, the interview is over.
InterviewDriver::Step InterviewDriver::finish(TextReader& script)
{
    if (readSetting(settings::reviewKey, settings::reviewCapacity) != "0") {
        ReviewAnswersDialog dialog(interview_.givenAnswers);
        const int result = dialog.doModal();
        if (result == ReviewAnswersDialog::goBackResult)
            return {StepEnd::GoBack, dialog.chosenQuestion()};
        if (result != res::IDOK)
            return {StepEnd::InterviewEnds};
    }
    saveAndGenerate(script);
    return {StepEnd::InterviewEnds};
}

QuestionKind InterviewDriver::goBack(TextReader& script, GivenAnswers& kept, int target, int& asked)
{
    kept = interview_.givenAnswers.keptOver(kept);
    const ReplayStop stop = replayInterview(interview_, script, kept, target);
    asked = stop.answered;
    return stop.kind;
}

void InterviewDriver::saveAndGenerate(TextReader& script)
{
    std::optional<std::string> document = mergeDocument(interview_, script);
    if (!document) {
        tell(&mainMenu_, documentTooLarge, ui::MessageIcon::Error);
        return;
    }
    const std::string answers = interview_.givenAnswers.answersText(session_.scriptPath, session_.dialogCaption,
                                                                    readQuestionPart(script).fingerprint);
    SaveDocumentDialog save(session_, std::move(*document), systemFileSystem(), toDiskText(answers));
    if (save.doModal() == res::IDOK)
        openInWordProcessor(save.savedDocumentPath(), session_.idxFileValue.view());
}

}  // namespace tavrel
