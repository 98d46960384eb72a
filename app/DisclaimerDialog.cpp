#include "app/DisclaimerDialog.h"

#include "resources/ProgramSettings.h"
#include "resources/ResourceIds.h"

namespace tavrel {

DisclaimerDialog::DisclaimerDialog(ProgramSession& session) : ui::Dialog(res::IDD_DISCLAIMER, nullptr, &messages)
{
    checkProgramSettings(session);
}

DisclaimerDialog::~DisclaimerDialog() = default;

void DisclaimerDialog::onOpen()
{
    ui::centreOnScreen(*this);
    startTimer(closeTimerId, closePeriod);
}

void DisclaimerDialog::onOK() { endDialog(res::IDOK); }

void DisclaimerDialog::onTimer(int timerId)
{
    if (timerId != closeTimerId)
        return;
    stopTimer(closeTimerId);
    onOK();
}

// Every button of the disclaimer is handled by the dialog's own OK and Cancel.
const ui::MessageMap<DisclaimerDialog> DisclaimerDialog::messages = {};

}  // namespace tavrel
