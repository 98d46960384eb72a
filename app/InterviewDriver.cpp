#include "app/InterviewDriver.h"

#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "app/DocumentGeneration.h"
#include "catalogue/CategorySelectionDialog.h"
#include "engine/AnswerTable.h"
#include "engine/InterviewReplay.h"
#include "engine/InterviewState.h"
#include "engine/ScriptReader.h"
#include "library/SaveDocumentDialog.h"
#include "platform/Profile.h"
#include "platform/ProgramPath.h"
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
// "REVIEW=0" in the profile skips the review before the Save dialog. Any
// other value of a line's length shows it, without a message.
constexpr std::string_view reviewKey = "REVIEW";
constexpr std::size_t reviewCapacity = 131;

// Releases the answer table however the interview ends.
struct TableRelease {
    ~TableRelease() { answerTable().releaseAnswers(); }
};

}  // namespace

void InterviewDriver::run()
{
    mainMenu_.enableItem(res::IDC_CREATE, false);
    selectionDone = false;
    while (!selectionDone && runPass()) {
    }
    // A quit confirmed during the command has destroyed the main menu's
    // window: nothing of it may be touched any more.
    if (!ui::quitRequested())
        mainMenu_.enableItem(res::IDC_CREATE, true);
}

bool InterviewDriver::runPass()
{
    CategorySelectionDialog selection(session_, &mainMenu_, 0);
    const int result = selection.doModal();
    if (result == res::IDCANCEL) {
        selectionDone = true;
        return true;
    }
    // A dialog that could not be shown, or was cut short by a quit, would
    // fail the same way again.
    if (result != res::IDOK || interviewState().scriptPath.empty())
        return false;

    return runScript(GivenAnswers{});
}

void InterviewDriver::runFromAnswers(const GivenAnswers& answers)
{
    mainMenu_.enableItem(res::IDC_CREATE, false);
    runScript(answers);
    if (!ui::quitRequested())
        mainMenu_.enableItem(res::IDC_CREATE, true);
}

bool InterviewDriver::runScript(const GivenAnswers& kept)
{
    std::optional<TextReader> script =
        TextReader::openFile(nativePathForReading(interviewState().scriptPath, session_.idxFileValue.view()));
    if (!script) {
        tell(&mainMenu_, res::unableToOpenFileMessage);
        return false;
    }
    const TableRelease release;
    try {
        prepareTable();
    } catch (const std::bad_alloc&) {
        tell(&mainMenu_, unableToAllocate, ui::MessageIcon::Error);
        return false;
    }
    runInterview(*script, kept);
    return !ui::quitRequested();
}

void InterviewDriver::prepareTable() { answerTable().resetAnswers(); }

void InterviewDriver::runInterview(TextReader& script, GivenAnswers kept)
{
    InterviewState& state = interviewState();
    state.stopInterview = 0;
    int asked = 0;                        // questions answered before the one asked now
    std::optional<QuestionKind> replayed;  // the step a replay stopped at, read already
    while (!state.stopInterview) {
        const QuestionKind kind = replayed ? *replayed : readNextStep(script);
        replayed.reset();
        if (kind == QK_CONTINUE)
            continue;
        if (kind == QK_END) {
            const int back = review();
            if (back >= 0) {
                replayed = goBack(script, kept, back, asked);
                continue;
            }
            if (back == -1)
                saveAndGenerate(script);
            state.stopInterview = 1;
            continue;
        }
        // No dialog (QK_STOP or a code of no question) stops without a word.
        // Only Continue and Back go on: a question cut short by a quit, or one
        // that could not be shown, has no answer to build on.
        const std::unique_ptr<QuestionDialog> question =
            makeQuestionDialog(session_, kind, {kept.find(state.questionName.view(), kind), asked > 0});
        const int result = question ? question->doModal() : res::IDCANCEL;
        if (result == res::IDOK)
            ++asked;
        else if (result == res::IDC_QUESTION_BACK && asked > 0)
            replayed = goBack(script, kept, asked - 1, asked);
        else
            state.stopInterview = 1;
    }
}

QuestionKind InterviewDriver::goBack(TextReader& script, GivenAnswers& kept, int target, int& asked)
{
    kept = givenAnswers().keptOver(kept);
    const ReplayStop stop = replayInterview(script, kept, target);
    asked = stop.answered;
    return stop.kind;
}

int InterviewDriver::review()
{
    if (readSetting(reviewKey, reviewCapacity) == "0")
        return -1;
    ReviewAnswersDialog dialog(givenAnswers());
    const int result = dialog.doModal();
    if (result == res::IDOK)
        return -1;
    if (result == ReviewAnswersDialog::goBackResult)
        return dialog.chosenQuestion();
    return -2;
}

void InterviewDriver::saveAndGenerate(TextReader& script)
{
    std::optional<std::string> document = mergeDocument(script);
    if (!document) {
        tell(&mainMenu_, documentTooLarge, ui::MessageIcon::Error);
        return;
    }
    const InterviewState& state = interviewState();
    SaveDocumentDialog save(session_, std::move(*document), systemFileSystem(),
                            toDiskText(givenAnswers().answersText(state.scriptPath, state.dialogCaption)));
    if (save.doModal() == res::IDOK)
        openInWordProcessor(save.savedDocumentPath());
}

}  // namespace tavrel
