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
    // `kept`: the text typed for this option before, shown to be kept or changed.
    KeyInValueDialog(Interview& interview, ProgramSession& session, std::string kept = {});
    ~KeyInValueDialog() override;

private:
    void onOpen() override;
    void onOK() override;

    std::string kept_;

    static const ui::MessageMap<KeyInValueDialog> messages;
};

// The value to store for a chosen label: the label itself, or what the user
// types for a "KEY IN VALUE" label, the field showing `kept` at first;
// nothing when the user cancelled.
std::optional<std::string> resolveKeyInValue(Interview& interview, ProgramSession& session, std::string_view label,
                                             std::string kept = {});

// resolveKeyInValue as the engine's store operations take it; option k's
// field shows the text `shown` (the answer the question dialog offered) holds for k.
KeyInValueResolver keyInValueResolver(Interview& interview, ProgramSession& session, const GivenAnswer* shown);

}  // namespace tavrel
