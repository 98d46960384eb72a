#pragma once

#include "engine/GivenAnswers.h"
#include "engine/Interview.h"

#include <optional>
#include "engine/QuestionKind.h"
#include "platform/TextFile.h"
#include "platform/ui/Dialog.h"
#include "resources/ProgramSession.h"

namespace tavrel {

// The Create command. The user chooses a document in the category selection
// dialog, answers its build script's questions one dialog at a time and saves
// it; then the category selection dialog comes back for the next document,
// until the user cancels it. The main menu's Create button stays disabled for
// as long as the command runs. Each interview has its own open script and
// starts the command's Interview afresh; its answer table is gone before the
// next one begins. The document chosen is the session's scriptPath and
// dialogCaption, which outlive the command.
class InterviewDriver {
public:
    InterviewDriver(ui::Dialog& mainMenu, ProgramSession& session) : mainMenu_(mainMenu), session_(session) {}
    virtual ~InterviewDriver() = default;
    InterviewDriver(const InterviewDriver&) = delete;
    InterviewDriver& operator=(const InterviewDriver&) = delete;

    void run();
    // New from answers: one interview of the script the answers file names,
    // under its title, every question showing its answer in `answers`; then
    // the command ends.
    void runFromAnswers(const GivenAnswers& answers);

    // The command's interview: the one running, or the last one, whose table
    // is released.
    const Interview& interview() const { return interview_; }

protected:
    // Empties the interview's answer table and gives it its first slots;
    // throws std::bad_alloc when there is no memory for them.
    virtual void prepareTable(Interview& interview);

private:
    enum class Selection { DocumentChosen, CommandEnds };
    enum class ScriptEnd { NextDocument, CommandEnds };
    // Where the interview goes after a step: on to the next, back to the
    // question `backTo` (from 0), or to its end.
    enum class StepEnd { NextStep, GoBack, InterviewEnds };
    struct Step {
        StepEnd end = StepEnd::NextStep;
        int backTo = 0;
    };

    // One opening of the category dialog.
    Selection chooseDocument();
    // Opens the chosen script and runs its interview.
    ScriptEnd runScript(const GivenAnswers& kept);
    void runInterview(TextReader& script, GivenAnswers kept);
    // A step the reader gave, other than the end: its question dialog, if it
    // has one. `asked` counts the questions answered before it.
    Step ask(QuestionKind kind, const GivenAnswers& kept, int& asked);
    // The end of the question part: the review, when the profile asks for
    // it, then the Save dialog.
    Step finish(TextReader& script);
    // Goes back to question `target` (from 0): the kept answers take in those
    // given since, and the interview is replayed up to it. The step to show next.
    QuestionKind goBack(TextReader& script, GivenAnswers& kept, int target, int& asked);
    void saveAndGenerate(TextReader& script);
    // Before answers kept with a document meet its script: the list of what
    // changed since, when the script was edited; false when the person
    // chooses not to go on.
    bool acceptChanges(TextReader& script, const GivenAnswers& kept);

    ui::Dialog& mainMenu_;
    ProgramSession& session_;
    Interview interview_;
    // The kept answer the question asked now shows, fitted to it.
    std::optional<GivenAnswer> offered_;
};

}  // namespace tavrel
