/*
 * Turns a question kind into the dialog that asks it. dialogFor tries the four kinds with a dialog
 * of their own, then the choice and the check-box kinds, whose option count comes from the kind
 * itself. makeQuestionDialog adds the offer, which the dialog reads when it opens, and the caller
 * owns the result.
 */
#include "questions/QuestionDialogs.h"

#include "questions/CheckChoiceDialog.h"
#include "questions/ChoiceDialog.h"
#include "questions/DateQuestionDialog.h"
#include "questions/TextQuestionDialog.h"
#include "questions/YesCheckDialog.h"
#include "questions/YesNoDialog.h"

namespace tavrel {

namespace {

std::unique_ptr<QuestionDialog> dialogFor(QuestionKind kind, Interview& interview, ProgramSession& session)
{
    switch (kind) {
    case QK_TEXT:
        return std::make_unique<TextQuestionDialog>(interview, session);
    case QK_YESNO:
        return std::make_unique<YesNoDialog>(interview, session);
    case QK_CHECK_YESNO:
        return std::make_unique<YesCheckDialog>(interview, session);
    case QK_DATE:
        return std::make_unique<DateQuestionDialog>(interview, session);
    // Not yet a failure: the choice and check-box kinds leave the switch here for the tests below,
    // which cover several kinds each.
    default:
        break;
    }
    if (isChoice(kind))
        return std::make_unique<ChoiceDialog>(interview, session, optionCount(kind));
    if (isCheckBoxes(kind))
        return std::make_unique<CheckChoiceDialog>(interview, session, optionCount(kind));
    return nullptr;
}

}  // namespace

std::unique_ptr<QuestionDialog> makeQuestionDialog(QuestionKind kind, Interview& interview, ProgramSession& session,
                                                   const QuestionDialog::Offer& offer)
{
    std::unique_ptr<QuestionDialog> dialog = dialogFor(kind, interview, session);
    // A kind that asks nothing has no dialog to take the offer, and the null goes on to the
    // caller.
    if (dialog)
        dialog->offer(offer);
    return dialog;
}

}  // namespace tavrel
