/*
 * Asks for one of two to five options. Opening labels them, checks one and moves the focus to it;
 * OK finds the number of the checked option and passes it to storeChoice, whose outcome decides
 * whether the dialog ends as OK or as cancelled.
 */
#include "questions/ChoiceDialog.h"

#include "engine/AnswerStore.h"
#include "questions/KeyInValueDialog.h"
#include "resources/ProgramSettings.h"
#include "resources/ResourceIds.h"

namespace tavrel {

ChoiceDialog::ChoiceDialog(Interview& interview, ProgramSession& session, int optionCount)
    : QuestionDialog(optionTemplate(res::IDD_CHOICE2, optionCount), &messages, interview, session),
      optionCount_(optionCount)
{
    checkProgramSettings(session);
}

ChoiceDialog::~ChoiceDialog() = default;

void ChoiceDialog::onOpen()
{
    // No focus is set yet: it depends on which option is checked, known only after the next two
    // calls.
    openQuestion({ .focusId = 0 });
    labelOptions(res::IDC_OPTION1, optionCount_);
    checkShownOptions(res::IDC_OPTION1, optionCount_, true);
    // The focus is on the checked option, which Tab reaches as well.
    for (int k = 0; k < optionCount_; ++k) {
        if (isChecked(res::IDC_OPTION1 + k))
            setFocusTo(res::IDC_OPTION1 + k);
    }
}

void ChoiceDialog::onOK()
{
    // The search stops at the first checked option and does not test the last one. With three
    // options and none of them checked, chosen ends at 3, still within range.
    int chosen = 1;
    while (chosen < optionCount_ && !isChecked(res::IDC_OPTION1 + chosen - 1))
        ++chosen;
    const StoreOutcome outcome =
        storeChoice(interview(), optionCount_, chosen, keyInValueResolver(interview(), session()));
    endDialog(outcome == StoreOutcome::Cancelled ? res::IDCANCEL : res::IDOK);
}

const ui::MessageMap<ChoiceDialog> ChoiceDialog::messages = {
    { res::IDC_HELP, ui::Notify::Clicked, &ChoiceDialog::onHelp },
    { res::IDC_QUESTION_BACK, ui::Notify::Clicked, &ChoiceDialog::onBack },
};

}  // namespace tavrel
