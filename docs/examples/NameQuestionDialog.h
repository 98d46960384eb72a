#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageMap.h"

#include <string>

namespace tavrel::example {

// Asks for a name; Continue refuses an empty one, Clear empties the field.
class NameQuestionDialog : public ui::Dialog {
public:
    NameQuestionDialog();

    const std::string& name() const { return name_; }

private:
    void onOpen() override;
    void onOK() override;  // Continue, and Enter in the field
    void onClear();

    std::string name_;

    static const ui::MessageMap<NameQuestionDialog> messages;
};

}  // namespace tavrel::example
