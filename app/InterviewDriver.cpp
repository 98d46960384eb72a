#include "app/InterviewDriver.h"

#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "app/DocumentGeneration.h"
#include "catalogue/CategorySelectionDialog.h"
#include "engine/AnswerTable.h"
#include "engine/InterviewState.h"
#include "engine/ScriptReader.h"
#include "library/SaveDocumentDialog.h"
#include "platform/ProgramPath.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "questions/QuestionDialogs.h"
#include "resources/ResourceIds.h"
#include "resources/ProductMessage.h"
#include "resources/Messages.h"

namespace tavrel {

namespace {

constexpr const char unableToAllocate[] = "TAVREL: Unable to allocate Memory";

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
    CategorySelectionDialog selection(&mainMenu_, 0);
    const int result = selection.doModal();
    if (result == res::IDCANCEL) {
        selectionDone = true;
        return true;
    }
    // A dialog that could not be shown, or was cut short by a quit, would
    // fail the same way again.
    if (result != res::IDOK || interviewState().scriptPath.empty())
        return false;

    std::optional<TextReader> script = TextReader::openFile(nativePathForReading(interviewState().scriptPath));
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
    runInterview(*script);
    return !ui::quitRequested();
}

void InterviewDriver::prepareTable() { answerTable().resetAnswers(); }

void InterviewDriver::runInterview(TextReader& script)
{
    InterviewState& state = interviewState();
    state.stopInterview = 0;
    while (!state.stopInterview) {
        const QuestionKind kind = readNextStep(script);
        if (kind == QK_CONTINUE)
            continue;
        if (kind == QK_END) {
            saveAndGenerate(script);
            state.stopInterview = 1;
            continue;
        }
        // No dialog (QK_STOP or a code of no question) stops without a word.
        // Only Continue goes on: a question cut short by a quit, or one that
        // could not be shown, has no answer to build on.
        const std::unique_ptr<ui::Dialog> question = makeQuestionDialog(kind);
        if (!question || question->doModal() != res::IDOK)
            state.stopInterview = 1;
    }
}

void InterviewDriver::saveAndGenerate(TextReader& script)
{
    std::optional<std::string> document = mergeDocument(script);
    if (!document) {
        tell(&mainMenu_, documentTooLarge, ui::MessageIcon::Error);
        return;
    }
    SaveDocumentDialog save(std::move(*document));
    if (save.doModal() == res::IDOK)
        openInWordProcessor(save.savedDocumentPath());
}

}  // namespace tavrel
