#pragma once

#include "questions/QuestionDialog.h"

namespace tavrel {

// A yes/no question with a "Yes" and a "No" check box; only a set "Yes" is
// stored, and the "No" box, though it can be set, is not read.
class YesCheckDialog : public QuestionDialog {
public:
    YesCheckDialog(Interview& interview, ProgramSession& session);
    ~YesCheckDialog() override;

private:
    void onOpen() override;
    void onOK() override;

    static const ui::MessageMap<YesCheckDialog> messages;
};

}  // namespace tavrel
