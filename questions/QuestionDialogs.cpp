#include "questions/QuestionDialogs.h"

#include "questions/CheckChoiceDialog.h"
#include "questions/ChoiceDialog.h"
#include "questions/DateQuestionDialog.h"
#include "questions/TextQuestionDialog.h"
#include "questions/YesCheckDialog.h"
#include "questions/YesNoDialog.h"

namespace tavrel {

namespace {

std::unique_ptr<QuestionDialog> dialogFor(QuestionKind kind)
{
    switch (kind) {
    case QK_TEXT:
        return std::make_unique<TextQuestionDialog>();
    case QK_YESNO:
        return std::make_unique<YesNoDialog>();
    case QK_CHECK_YESNO:
        return std::make_unique<YesCheckDialog>();
    case QK_DATE:
        return std::make_unique<DateQuestionDialog>();
    default:
        break;
    }
    if (isChoice(kind))
        return std::make_unique<ChoiceDialog>(optionCount(kind));
    if (isCheckBoxes(kind))
        return std::make_unique<CheckChoiceDialog>(optionCount(kind));
    return nullptr;
}

}  // namespace

std::unique_ptr<QuestionDialog> makeQuestionDialog(QuestionKind kind, const QuestionDialog::Offer& offer)
{
    std::unique_ptr<QuestionDialog> dialog = dialogFor(kind);
    if (dialog)
        dialog->offer(offer);
    return dialog;
}

}  // namespace tavrel
