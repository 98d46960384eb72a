#include "questions/ChoiceDialog.h"

#include "engine/AnswerStore.h"
#include "engine/InterviewState.h"
#include "questions/KeyInValueDialog.h"
#include "resources/ResourceIds.h"

namespace tavrel {

namespace {

// A count without a template of its own gives a dialog that cannot be shown.
int templateFor(int optionCount) { return optionCount >= 2 && optionCount <= 5 ? res::IDD_CHOICE2 + optionCount - 2 : 0; }

}  // namespace

ChoiceDialog::ChoiceDialog(int optionCount)
    : QuestionDialog(templateFor(optionCount), &messages), optionCount_(optionCount)
{
}

ChoiceDialog::~ChoiceDialog() = default;

void ChoiceDialog::onOpen()
{
    openQuestion({ .focusId = res::IDOK });
    setChecked(res::IDC_OPTION1, true);
    const InterviewState& state = interviewState();
    for (int k = 1; k <= optionCount_; ++k)
        setItemText(res::IDC_OPTION1 + k - 1, state.choiceLabels[static_cast<std::size_t>(k - 1)]);
}

void ChoiceDialog::onOK()
{
    int chosen = 1;
    while (chosen < optionCount_ && !isChecked(res::IDC_OPTION1 + chosen - 1))
        ++chosen;
    const StoreOutcome outcome = storeChoice(optionCount_, chosen, resolveKeyInValueFor);
    endDialog(outcome == StoreOutcome::Cancelled ? res::IDCANCEL : res::IDOK);
}

const ui::MessageMap<ChoiceDialog> ChoiceDialog::messages = {
    { res::IDC_HELP, ui::Notify::Clicked, &ChoiceDialog::onHelp },
};

}  // namespace tavrel
