#pragma once

#include "app/ProgramSettings.h"
#include "questions/QuestionDialog.h"

namespace tavrel {

// A yes/no question with two radio buttons; only a "Yes" is stored.
class YesNoDialog : public QuestionDialog, private ProgramSettings {
public:
    YesNoDialog(Interview& interview, std::string_view caption);
    ~YesNoDialog() override;

private:
    void onOpen() override;
    void onOK() override;

    static const ui::MessageMap<YesNoDialog> messages;
};

}  // namespace tavrel
