/*
 * Asks for a text or an amount, as isAmountQuestion tells. An amount is filtered while it is typed
 * and checked as a whole by storeAmount on OK; any other text goes to storeText without a check
 * here.
 */
#include "questions/TextQuestionDialog.h"

#include "engine/AnswerStore.h"
#include "platform/ui/MessageBox.h"
#include "resources/ProgramSettings.h"
#include "resources/ResourceIds.h"
#include "resources/ProductMessage.h"
#include "resources/Messages.h"

namespace tavrel {

TextQuestionDialog::TextQuestionDialog(Interview& interview, ProgramSession& session)
    : QuestionDialog(res::IDD_TEXT_QUESTION, &messages, interview, session)
{
    checkProgramSettings(session);
}

TextQuestionDialog::~TextQuestionDialog() = default;

void TextQuestionDialog::onOpen()
{
    openQuestion({ .focusId = res::IDC_ANSWER });
    // The same capacity onOK reads with, so the two have to change together.
    limitText(res::IDC_ANSWER, answerFieldCapacity);
    if (shownAnswer())
        setItemText(res::IDC_ANSWER, shownAnswer()->value);
    // The filter judges single characters, so "1.2.3" can still be typed and is left to
    // storeAmount.
    if (isAmountQuestion(interview()))
        amountField_.takeOver(*this, res::IDC_ANSWER, CharFilterEdit::digitsAndPoint);
}

void TextQuestionDialog::onOK()
{
    const std::string typed = itemText(res::IDC_ANSWER, answerFieldCapacity);
    // Only an amount found Invalid keeps the dialog open; after any other outcome it ends as OK.
    if (!isAmountQuestion(interview())) {
        storeText(interview(), typed);
    } else if (storeAmount(interview(), typed) == StoreOutcome::Invalid) {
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
