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
    if (isChoice(kind))
        return std::make_unique<ChoiceDialog>(optionCount(kind));
    if (isCheckBoxes(kind))
        return std::make_unique<CheckChoiceDialog>(optionCount(kind));
    return nullptr;
}

}  // namespace tavrel
