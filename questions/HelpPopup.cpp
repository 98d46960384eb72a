#include "questions/HelpPopup.h"

#include "resources/ProgramSettings.h"
#include "resources/ResourceIds.h"

namespace tavrel {

HelpPopup::HelpPopup(const InterviewState& question, ProgramSession& session)
    : ui::Dialog(res::IDD_HELP_POPUP, nullptr, &messages), question_(question)
{
    checkProgramSettings(session);
}

HelpPopup::~HelpPopup() = default;

void HelpPopup::onOpen()
{
    setItemText(res::IDC_STATIC, question_.helpText);
    setAccessibleName("Help");
    setAccessibleDescription(question_.helpText);
    // Not centred and not kept on the screen: the pop-up belongs right below
    // its question, even where that runs past the screen's edge.
    moveTo(question_.helpAnchorX, question_.helpAnchorY);
}

void HelpPopup::onLeftButtonUp(ui::Point /*at*/) { onOK(); }

// OK, Enter and Escape close the pop-up through the dialog's own OK and Cancel.
const ui::MessageMap<HelpPopup> HelpPopup::messages = {};

}  // namespace tavrel
