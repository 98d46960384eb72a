#include "questions/QuestionDialogs.h"

#include "questions/CheckChoiceDialog.h"
#include "questions/ChoiceDialog.h"
#include "questions/DateQuestionDialog.h"
#include "questions/TextQuestionDialog.h"
#include "questions/YesCheckDialog.h"
#include "questions/YesNoDialog.h"

namespace tavrel {

namespace {

std::unique_ptr<QuestionDialog> dialogFor(QuestionKind kind, Interview& interview, std::string_view caption)
{
    switch (kind) {
    case QK_TEXT:
        return std::make_unique<TextQuestionDialog>(interview, caption);
    case QK_YESNO:
        return std::make_unique<YesNoDialog>(interview, caption);
    case QK_CHECK_YESNO:
        return std::make_unique<YesCheckDialog>(interview, caption);
    case QK_DATE:
        return std::make_unique<DateQuestionDialog>(interview, caption);
    default:
        break;
    }
    if (isChoice(kind))
        return std::make_unique<ChoiceDialog>(interview, caption, optionCount(kind));
    if (isCheckBoxes(kind))
        return std::make_unique<CheckChoiceDialog>(interview, caption, optionCount(kind));
    return nullptr;
}

}  // namespace

std::unique_ptr<QuestionDialog> makeQuestionDialog(QuestionKind kind, Interview& interview, std::string_view caption,
                                                   const QuestionDialog::Offer& offer)
{
    std::unique_ptr<QuestionDialog> dialog = dialogFor(kind, interview, caption);
    if (dialog)
        dialog->offer(offer);
    return dialog;
}

}  // namespace tavrel
