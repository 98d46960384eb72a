#pragma once

#include "questions/QuestionDialog.h"

namespace tavrel {

// A yes/no question with two radio buttons; only a "Yes" is stored.
class YesNoDialog : public QuestionDialog {
public:
    YesNoDialog(Interview& interview, ProgramSession& session);
    ~YesNoDialog() override;

private:
    void onOpen() override;
    void onOK() override;

    static const ui::MessageMap<YesNoDialog> messages;
};

}  // namespace tavrel
