#include "questions/QuestionDialog.h"

#include "engine/OptionNumbers.h"
#include "questions/HelpPopup.h"
#include "resources/ResourceIds.h"

#include <cstdint>

namespace tavrel {

namespace {

constexpr const char earlierAnswerUnfitNote[] = "The earlier answer no longer fits this question";

}  // namespace

QuestionDialog::QuestionDialog(int templateId, const ui::MessageMapBase* messages, Interview& interview,
                               ProgramSession& session)
    : ui::Dialog(templateId, nullptr, messages), interview_(interview), session_(session)
{
}

void QuestionDialog::openQuestion(const Opening& opening)
{
    InterviewState& state = interview_.state;
    if (opening.setCaption)
        setCaption(session_.dialogCaption);
    // The prompt is the first static of every question template.
    setItemText(res::IDC_STATIC, state.promptText);
    if (opening.focusId != 0)
        setFocusTo(opening.focusId);
    // The help a screen reader gives with the window, as Help and F1 show it.
    setAccessibleDescription(state.helpText);
    const ui::Point at = ui::centreOnScreen(*this);
    if (opening.setHelpAnchor) {
        // The anchor is the new bottom left corner, kept in 16 bits like the
        // centring itself.
        state.helpAnchorX = static_cast<std::int16_t>(at.x);
        state.helpAnchorY = static_cast<std::int16_t>(at.y + windowRect().height());
    }
    enableItem(res::IDC_QUESTION_EXAMPLE, false);
    showItem(res::IDC_QUESTION_EXAMPLE, false);
    enableItem(res::IDC_QUESTION_BACK, offer_.canGoBack);
    setItemText(res::IDC_QUESTION_NOTE, offer_.earlierAnswerUnfit ? earlierAnswerUnfitNote : "");
    showItem(res::IDC_QUESTION_NOTE, offer_.earlierAnswerUnfit);
}

void QuestionDialog::clearOptionsIfUnfit(int firstId, int count)
{
    if (!offer_.earlierAnswerUnfit)
        return;
    for (int k = 0; k < count; ++k)
        setChecked(firstId + k, false);
}

bool QuestionDialog::noneChosen(int firstId, int count) const
{
    for (int k = 0; k < count; ++k) {
        if (isChecked(firstId + k))
            return false;
    }
    return true;
}

void QuestionDialog::onBack() { endDialog(res::IDC_QUESTION_BACK); }

bool QuestionDialog::checkShownOptions(int firstId, int count, bool onlyOne)
{
    if (!offer_.answer)
        return false;
    BoxList shown;
    if (onlyOne) {
        const int chosen = optionNumber(offer_.answer->value, count);
        if (chosen == 0)
            return false;
        shown.set[static_cast<std::size_t>(chosen - 1)] = true;
    } else {
        shown = readBoxNumbers(offer_.answer->value, count);
        if (shown.fault != BoxList::Fault::none)
            return false;
    }
    for (int k = 1; k <= count; ++k)
        setChecked(firstId + k - 1, shown.set[static_cast<std::size_t>(k - 1)]);
    return true;
}

int QuestionDialog::optionTemplate(int first, int count)
{
    return count >= 2 && count <= 5 ? first + count - 2 : 0;
}

void QuestionDialog::labelOptions(int firstId, int count)
{
    const InterviewState& state = interview_.state;
    for (int k = 1; k <= count; ++k)
        setItemText(firstId + k - 1, state.choiceLabels[static_cast<std::size_t>(k - 1)]);
    setChecked(firstId, true);
}

void QuestionDialog::onHelp()
{
    HelpPopup popup(interview_.state, session_);
    popup.doModal();
}

}  // namespace tavrel
