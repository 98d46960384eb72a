/*
 * Asks a question with two to five check boxes. Opening labels the boxes and checks those of an
 * answer given before; OK hands the state of the boxes to the engine, whose outcome decides
 * whether the dialog ends as OK or as cancelled.
 */
#include "questions/CheckChoiceDialog.h"

#include "resources/ProgramSettings.h"
#include <array>
#include <span>

#include "engine/AnswerStore.h"
#include "questions/KeyInValueDialog.h"
#include "resources/ResourceIds.h"

namespace tavrel {

CheckChoiceDialog::CheckChoiceDialog(Interview& interview, ProgramSession& session, int boxCount)
    : QuestionDialog(optionTemplate(res::IDD_CHECKS2, boxCount), &messages, interview, session), boxCount_(boxCount)
{
    checkProgramSettings(session);
}

CheckChoiceDialog::~CheckChoiceDialog() = default;

void CheckChoiceDialog::onOpen()
{
    openQuestion({ .focusId = res::IDC_BOX1 });
    // labelOptions checks the first box, so the earlier answer has to come after it; without one
    // that fits, the first box stays checked.
    labelOptions(res::IDC_BOX1, boxCount_);
    checkShownOptions(res::IDC_BOX1, boxCount_, false);
}

void CheckChoiceDialog::onOK()
{
    // Room for the largest count, five; only the first boxCount_ entries go to the engine. Three
    // boxes with 1 and 3 checked give true, false, true.
    std::array<bool, 5> set{};
    for (int k = 1; k <= boxCount_; ++k)
        set[static_cast<std::size_t>(k - 1)] = isChecked(res::IDC_BOX1 + k - 1);
    const std::span<const bool> boxes(set.data(), static_cast<std::size_t>(boxCount_));
    const StoreOutcome outcome = storeCheckBoxes(interview(), boxes, keyInValueResolver(interview(), session()));
    endDialog(outcome == StoreOutcome::Cancelled ? res::IDCANCEL : res::IDOK);
}

const ui::MessageMap<CheckChoiceDialog> CheckChoiceDialog::messages = {
    { res::IDC_HELP, ui::Notify::Clicked, &CheckChoiceDialog::onHelp },
    { res::IDC_QUESTION_BACK, ui::Notify::Clicked, &CheckChoiceDialog::onBack },
};

}  // namespace tavrel
