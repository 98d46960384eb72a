/*
 * Asks a yes/no question with two radio buttons: opening marks one from the earlier answer, and OK
 * stores the state of Yes before the dialog closes.
 */
#include "questions/YesNoDialog.h"

#include "engine/AnswerStore.h"
#include "resources/ProgramSettings.h"
#include "resources/ResourceIds.h"

namespace tavrel {

YesNoDialog::YesNoDialog(Interview& interview, ProgramSession& session)
    : QuestionDialog(res::IDD_YES_NO, &messages, interview, session)
{
    checkProgramSettings(session);
}

YesNoDialog::~YesNoDialog() = default;

void YesNoDialog::onOpen()
{
    // False without an earlier answer, so a new question opens on Yes. The one flag picks both
    // focus and mark, which keeps them on the same button.
    const bool no = shownAnswer() && shownAnswer()->value == "No";
    openQuestion({ .focusId = no ? res::IDC_NO : res::IDC_YES });
    setChecked(no ? res::IDC_NO : res::IDC_YES, true);
}

void YesNoDialog::onOK()
{
    storeYesNo(interview(), isChecked(res::IDC_YES));
    endDialog(res::IDOK);
}

const ui::MessageMap<YesNoDialog> YesNoDialog::messages = {
    { res::IDC_YES_NO_HELP, ui::Notify::Clicked, &YesNoDialog::onHelp },
    { res::IDC_QUESTION_BACK, ui::Notify::Clicked, &YesNoDialog::onBack },
};

}  // namespace tavrel
