#pragma once

#include "questions/QuestionDialog.h"

namespace tavrel {

// Any of two to five labelled options, as check boxes; every box takes a
// slot of the answer table, filled only when the box is set.
class CheckChoiceDialog : public QuestionDialog {
public:
    // boxCount is 2 to 5; each count has its own template.
    CheckChoiceDialog(Interview& interview, ProgramSession& session, int boxCount);
    ~CheckChoiceDialog() override;

private:
    void onOpen() override;
    void onOK() override;

    int boxCount_;

    static const ui::MessageMap<CheckChoiceDialog> messages;
};

}  // namespace tavrel
