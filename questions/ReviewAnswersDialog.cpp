/*
 * Lists the answers given and lets one be picked to be asked again. Lines are added in the order
 * of answers_.inOrder(), so that a line's index serves as the question's number; onChange leaves
 * it in chosen_, to be read once the dialog has ended with goBackResult.
 */
#include "questions/ReviewAnswersDialog.h"

#include "resources/ResourceIds.h"

namespace tavrel {

ReviewAnswersDialog::ReviewAnswersDialog(const GivenAnswers& answers)
    : ui::Dialog(res::IDD_REVIEW_ANSWERS, nullptr, &messages), answers_(answers)
{
}

ReviewAnswersDialog::~ReviewAnswersDialog() = default;

void ReviewAnswersDialog::onOpen()
{
    // A question without a prompt is shown by its name.
    for (const GivenAnswer& answer : answers_.inOrder())
        addListItem(res::IDC_REVIEW_LIST, (answer.prompt.empty() ? answer.name : answer.prompt) + "  " +
                                              (answer.shown.empty() ? "(no answer)" : answer.shown));
    enableItem(res::IDC_REVIEW_CHANGE, answers_.size() > 0);
    setListSelection(res::IDC_REVIEW_LIST, 0);
    setFocusTo(res::IDOK);
    ui::centreOnScreen(*this);
}

void ReviewAnswersDialog::onChange()
{
    // The double click has its own row in the message map and does not depend on the Change
    // button, so the selection is checked here; without a valid line the dialog stays open.
    const int line = listSelection(res::IDC_REVIEW_LIST);
    if (line < 0 || line >= static_cast<int>(answers_.size()))
        return;
    chosen_ = line;
    endDialog(goBackResult);
}

const ui::MessageMap<ReviewAnswersDialog> ReviewAnswersDialog::messages = {
    { res::IDC_REVIEW_LIST, ui::Notify::DoubleClicked, &ReviewAnswersDialog::onChange },
    { res::IDC_REVIEW_CHANGE, ui::Notify::Clicked, &ReviewAnswersDialog::onChange },
};

}  // namespace tavrel
