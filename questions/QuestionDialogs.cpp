#include "questions/QuestionDialogs.h"

#include "questions/CheckChoiceDialog.h"
#include "questions/ChoiceDialog.h"
#include "questions/DateQuestionDialog.h"
#include "questions/TextQuestionDialog.h"
#include "questions/YesCheckDialog.h"
#include "questions/YesNoDialog.h"

namespace tavrel {

namespace {

std::unique_ptr<QuestionDialog> dialogFor(ProgramSession& session, QuestionKind kind)
{
    switch (kind) {
    case QK_TEXT:
        return std::make_unique<TextQuestionDialog>(session);
    case QK_YESNO:
        return std::make_unique<YesNoDialog>(session);
    case QK_CHECK_YESNO:
        return std::make_unique<YesCheckDialog>(session);
    case QK_DATE:
        return std::make_unique<DateQuestionDialog>(session);
    default:
        break;
    }
    if (isChoice(kind))
        return std::make_unique<ChoiceDialog>(session, optionCount(kind));
    if (isCheckBoxes(kind))
        return std::make_unique<CheckChoiceDialog>(session, optionCount(kind));
    return nullptr;
}

}  // namespace

std::unique_ptr<QuestionDialog> makeQuestionDialog(ProgramSession& session, QuestionKind kind,
                                                   const QuestionDialog::Offer& offer)
{
    std::unique_ptr<QuestionDialog> dialog = dialogFor(session, kind);
    if (dialog)
        dialog->offer(offer);
    return dialog;
}

}  // namespace tavrel
