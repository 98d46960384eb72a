/*
 * Asks a yes/no question through the Yes box: opening sets it from the earlier answer, and OK
 * stores its state before the dialog closes.
 */
#include "questions/YesCheckDialog.h"

#include "engine/AnswerStore.h"
#include "resources/ProgramSettings.h"
#include "resources/ResourceIds.h"

namespace tavrel {

YesCheckDialog::YesCheckDialog(Interview& interview, ProgramSession& session)
    : QuestionDialog(res::IDD_YES_CHECK, &messages, interview, session)
{
    checkProgramSettings(session);
}

YesCheckDialog::~YesCheckDialog() = default;

void YesCheckDialog::onOpen()
{
    openQuestion({ .focusId = res::IDC_YES_BOX });
    // Without an earlier answer the box starts set. Just the exact text "No" clears it, so any
    // other stored text sets it too.
    setChecked(res::IDC_YES_BOX, !(shownAnswer() && shownAnswer()->value == "No"));
}

void YesCheckDialog::onOK()
{
    storeYesCheck(interview(), isChecked(res::IDC_YES_BOX));
    endDialog(res::IDOK);
}

const ui::MessageMap<YesCheckDialog> YesCheckDialog::messages = {
    { res::IDC_YES_NO_HELP, ui::Notify::Clicked, &YesCheckDialog::onHelp },
    { res::IDC_QUESTION_BACK, ui::Notify::Clicked, &YesCheckDialog::onBack },
};

}  // namespace tavrel
