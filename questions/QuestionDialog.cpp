#include "questions/QuestionDialog.h"

#include "engine/InterviewState.h"
#include "questions/HelpPopup.h"
#include "resources/ResourceIds.h"

#include <cstdint>

namespace tavrel {

QuestionDialog::QuestionDialog(int templateId, const ui::MessageMapBase* messages)
    : ui::Dialog(templateId, nullptr, messages)
{
}

void QuestionDialog::openQuestion(const Opening& opening)
{
    InterviewState& state = interviewState();
    if (opening.setCaption)
        setCaption(state.dialogCaption);
    // The prompt is the first static of every question template.
    setItemText(res::IDC_STATIC, state.promptText);
    if (opening.focusId != 0)
        setFocusTo(opening.focusId);
    const ui::Point at = ui::centreOnScreen(*this);
    if (opening.setHelpAnchor) {
        // The anchor is the new bottom left corner, kept in 16 bits like the
        // centring itself.
        state.helpAnchorX = static_cast<std::int16_t>(at.x);
        state.helpAnchorY = static_cast<std::int16_t>(at.y + windowRect().height());
    }
    enableItem(res::IDC_QUESTION_EXAMPLE, false);
    showItem(res::IDC_QUESTION_EXAMPLE, false);
}

int QuestionDialog::optionTemplate(int first, int count)
{
    return count >= 2 && count <= 5 ? first + count - 2 : 0;
}

void QuestionDialog::labelOptions(int firstId, int count)
{
    const InterviewState& state = interviewState();
    for (int k = 1; k <= count; ++k)
        setItemText(firstId + k - 1, state.choiceLabels[static_cast<std::size_t>(k - 1)]);
    setChecked(firstId, true);
}

void QuestionDialog::onHelp()
{
    HelpPopup popup;
    popup.doModal();
}

}  // namespace tavrel
