#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/AnswerStore.h"
#include "questions/QuestionDialog.h"

namespace tavrel {

// The value typed in place of a chosen option whose label begins with
// "KEY IN VALUE"; it shows the question of the dialog behind it.
class KeyInValueDialog : public QuestionDialog {
public:
    KeyInValueDialog(Interview& interview, ProgramSession& session);
    ~KeyInValueDialog() override;

private:
    void onOpen() override;
    void onOK() override;

    static const ui::MessageMap<KeyInValueDialog> messages;
};

// The value to store for a chosen label: the label itself, or what the user
// types for a "KEY IN VALUE" label; nothing when the user cancelled.
std::optional<std::string> resolveKeyInValue(Interview& interview, ProgramSession& session, std::string_view label);

// resolveKeyInValue as the engine's store operations take it.
KeyInValueResolver keyInValueResolver(Interview& interview, ProgramSession& session);

}  // namespace tavrel
