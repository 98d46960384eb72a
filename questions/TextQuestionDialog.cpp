#include "questions/TextQuestionDialog.h"

#include "engine/AnswerStore.h"
#include "platform/ui/MessageBox.h"
#include "resources/ProgramSettings.h"
#include "resources/ResourceIds.h"
#include "resources/ProductMessage.h"
#include "resources/Messages.h"

namespace tavrel {

TextQuestionDialog::TextQuestionDialog(ProgramSession& session)
    : QuestionDialog(session, res::IDD_TEXT_QUESTION, &messages)
{
    checkProgramSettings(session);
}

TextQuestionDialog::~TextQuestionDialog() = default;

void TextQuestionDialog::onOpen()
{
    openQuestion({ .focusId = res::IDC_ANSWER });
    if (shownAnswer())
        setItemText(res::IDC_ANSWER, shownAnswer()->value);
    if (isAmountQuestion())
        amountField_.takeOver(*this, res::IDC_ANSWER, CharFilterEdit::digitsAndPoint);
}

void TextQuestionDialog::onOK()
{
    const std::string typed = itemText(res::IDC_ANSWER, answerFieldCapacity);
    if (!isAmountQuestion()) {
        storeText(typed);
    } else if (storeAmount(typed) == StoreOutcome::Invalid) {
        // The typed text stays for the user to correct.
        tell(this, res::invalidAmountMessage, ui::MessageIcon::Stop);
        return;
    }
    endDialog(res::IDOK);
}

// A refused character has no row: the amount field always beeps.
const ui::MessageMap<TextQuestionDialog> TextQuestionDialog::messages = {
    { res::IDC_HELP, ui::Notify::Clicked, &TextQuestionDialog::onHelp },
    { res::IDC_QUESTION_BACK, ui::Notify::Clicked, &TextQuestionDialog::onBack },
};

}  // namespace tavrel
