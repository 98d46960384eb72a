#pragma once

#include "questions/CharFilterEdit.h"
#include "questions/QuestionDialog.h"

namespace tavrel {

// A question answered with a typed text, or, when the question's name begins
// with "!", with an amount of money, which only takes digits and a point and
// is stored in words and in figures.
class TextQuestionDialog : public QuestionDialog {
public:
    TextQuestionDialog(Interview& interview, ProgramSession& session);
    ~TextQuestionDialog() override;

private:
    void onOpen() override;
    void onOK() override;

    CharFilterEdit amountField_;

    static const ui::MessageMap<TextQuestionDialog> messages;
};

}  // namespace tavrel
