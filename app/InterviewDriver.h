#pragma once

#include "engine/GivenAnswers.h"
#include "engine/QuestionKind.h"
#include "platform/TextFile.h"
#include "platform/ui/Dialog.h"
#include "resources/ProgramSession.h"

namespace tavrel {

// The Create command. The user chooses a document in the category selection
// dialog, answers its build script's questions one dialog at a time and saves
// it; then the category selection dialog comes back for the next document,
// until the user cancels it. The main menu's Create button stays disabled for
// as long as the command runs. Each interview has its own open script and its
// own answer table, both gone before the next one begins.
class InterviewDriver {
public:
    InterviewDriver(ui::Dialog& mainMenu, ProgramSession& session) : mainMenu_(mainMenu), session_(session) {}
    virtual ~InterviewDriver() = default;
    InterviewDriver(const InterviewDriver&) = delete;
    InterviewDriver& operator=(const InterviewDriver&) = delete;

    void run();
    // New from answers: one interview of the script in scriptPath, every
    // question showing its answer in `answers`; then the command ends.
    void runFromAnswers(const GivenAnswers& answers);

protected:
    // Empties the answer table and gives it its first slots; throws
    // std::bad_alloc when there is no memory for them.
    virtual void prepareTable();

private:
    bool runPass();  // false when the command ends
    // Opens the chosen script and runs its interview; false when the command ends.
    bool runScript(const GivenAnswers& kept);
    void runInterview(TextReader& script, GivenAnswers kept);
    // Goes back to question `target` (from 0): the kept answers take in those
    // given since, and the interview is replayed up to it. The step to show next.
    QuestionKind goBack(TextReader& script, GivenAnswers& kept, int target, int& asked);
    // At the end: the review, when the profile asks for it. -1 goes on to the
    // Save dialog, -2 stops the interview, any other number goes back to that question.
    int review();
    void saveAndGenerate(TextReader& script);

    ui::Dialog& mainMenu_;
    ProgramSession& session_;
    bool selectionDone = false;
};

}  // namespace tavrel
