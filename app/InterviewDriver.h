#pragma once

#include "platform/TextFile.h"
#include "platform/ui/Dialog.h"

namespace tavrel {

// The Create command. The user chooses a document in the category selection
// dialog, answers its build script's questions one dialog at a time and saves
// it; then the category selection dialog comes back for the next document,
// until the user cancels it. The main menu's Create button stays disabled for
// as long as the command runs. Each interview has its own open script and its
// own answer table, both gone before the next one begins.
class InterviewDriver {
public:
    explicit InterviewDriver(ui::Dialog& mainMenu) : mainMenu_(mainMenu) {}
    virtual ~InterviewDriver() = default;
    InterviewDriver(const InterviewDriver&) = delete;
    InterviewDriver& operator=(const InterviewDriver&) = delete;

    void run();

protected:
    // Empties the answer table and gives it its first slots; throws
    // std::bad_alloc when there is no memory for them.
    virtual void prepareTable();

private:
    bool runPass();  // false when the command ends
    void runInterview(TextReader& script);
    void saveAndGenerate(TextReader& script);

    ui::Dialog& mainMenu_;
    bool selectionDone = false;
};

}  // namespace tavrel
