/*
 * Turns the label of a chosen option into the value to store. An ordinary label comes back as it
 * is; a key-in label opens a dialog whose OK leaves the typed text in the interview's state, from
 * where resolveKeyInValue returns it. keyInValueResolver wraps this as a callback for the store
 * operations.
 */
#include "questions/KeyInValueDialog.h"

#include "resources/ProgramSettings.h"
#include "resources/ResourceIds.h"

#include <utility>

namespace tavrel {

// Without a caption of its own: it keeps the template's.
KeyInValueDialog::KeyInValueDialog(Interview& interview, ProgramSession& session, std::string kept)
    : QuestionDialog(res::IDD_KEY_IN_VALUE, &messages, interview, session), kept_(std::move(kept))
{
    checkProgramSettings(session);
}

KeyInValueDialog::~KeyInValueDialog() = default;

void KeyInValueDialog::onOpen()
{
    // The help pop-up still opens below the choice dialog behind this one.
    openQuestion({ .focusId = res::IDC_ANSWER, .setCaption = false, .setHelpAnchor = false });
    limitText(res::IDC_ANSWER, keyedValueCapacity);
    setItemText(res::IDC_ANSWER, kept_);
}

void KeyInValueDialog::onOK()
{
    interview().state.keyedValue = itemText(res::IDC_ANSWER, keyedValueCapacity);
    endDialog(res::IDOK);
}

const ui::MessageMap<KeyInValueDialog> KeyInValueDialog::messages = {
    { res::IDC_HELP, ui::Notify::Clicked, &KeyInValueDialog::onHelp },
};

std::optional<std::string> resolveKeyInValue(Interview& interview, ProgramSession& session, std::string_view label,
                                             std::string kept)
{
    if (!isKeyInValueLabel(label))
        return std::string(label);
    KeyInValueDialog dialog(interview, session, std::move(kept));
    // Any result but OK counts as cancelled. keyedValue is not read then, as it may still hold the
    // text of an earlier dialog.
    if (dialog.doModal() != res::IDOK)
        return std::nullopt;
    return interview.state.keyedValue.str();
}

KeyInValueResolver keyInValueResolver(Interview& interview, ProgramSession& session, const GivenAnswer* shown)
{
    // The callback holds references and a plain pointer, so interview, session and the shown
    // answer must outlive it. Without a text for option k the field opens empty.
    return [&interview, &session, shown](int k, std::string_view label) {
        const std::string* kept = shown ? shown->keyedFor(k) : nullptr;
        return resolveKeyInValue(interview, session, label, kept ? *kept : std::string());
    };
}

}  // namespace tavrel
