#include "questions/QuestionDialogs.h"

#include "questions/CheckChoiceDialog.h"
#include "questions/ChoiceDialog.h"
#include "questions/DateQuestionDialog.h"
#include "questions/TextQuestionDialog.h"
#include "questions/YesCheckDialog.h"
#include "questions/YesNoDialog.h"

namespace tavrel {

std::unique_ptr<ui::Dialog> makeQuestionDialog(QuestionKind kind)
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
    if (kind >= QK_CHOICE2 && kind <= QK_CHOICE5)
        return std::make_unique<ChoiceDialog>(optionCount(kind));
    if (kind >= QK_CHECKS2 && kind <= QK_CHECKS5)
        return std::make_unique<CheckChoiceDialog>(optionCount(kind));
    return nullptr;
}

}  // namespace tavrel
