#pragma once

#include "questions/QuestionDialog.h"

namespace tavrel {

// One of two to five labelled options, stored under the chosen option's own
// name with its label, or the value typed for a "KEY IN VALUE" label.
class ChoiceDialog : public QuestionDialog {
public:
    // optionCount is 2 to 5; each count has its own template.
    ChoiceDialog(Interview& interview, ProgramSession& session, int optionCount);
    ~ChoiceDialog() override;

private:
    void onOpen() override;
    void onOK() override;

    int optionCount_;

    static const ui::MessageMap<ChoiceDialog> messages;
};

}  // namespace tavrel
