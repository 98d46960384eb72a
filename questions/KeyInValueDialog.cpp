#include "questions/KeyInValueDialog.h"

#include "resources/ProgramSettings.h"
#include "resources/ResourceIds.h"

namespace tavrel {

// Without a caption of its own: it keeps the template's.
KeyInValueDialog::KeyInValueDialog(Interview& interview, ProgramSession& session)
    : QuestionDialog(res::IDD_KEY_IN_VALUE, &messages, interview, session)
{
    checkProgramSettings(session);
}

KeyInValueDialog::~KeyInValueDialog() = default;

void KeyInValueDialog::onOpen()
{
    // The help pop-up still opens below the choice dialog behind this one.
    openQuestion({ .focusId = res::IDC_ANSWER, .setCaption = false, .setHelpAnchor = false });
    limitText(res::IDC_ANSWER, keyedValueCapacity);
}

void KeyInValueDialog::onOK()
{
    interview().state.keyedValue = itemText(res::IDC_ANSWER, keyedValueCapacity);
    endDialog(res::IDOK);
}

const ui::MessageMap<KeyInValueDialog> KeyInValueDialog::messages = {
    { res::IDC_HELP, ui::Notify::Clicked, &KeyInValueDialog::onHelp },
};

std::optional<std::string> resolveKeyInValue(Interview& interview, ProgramSession& session, std::string_view label)
{
    if (!isKeyInValueLabel(label))
        return std::string(label);
    KeyInValueDialog dialog(interview, session);
    if (dialog.doModal() != res::IDOK)
        return std::nullopt;
    return interview.state.keyedValue.str();
}

KeyInValueResolver keyInValueResolver(Interview& interview, ProgramSession& session)
{
    return [&interview, &session](int /*k*/, std::string_view label) {
        return resolveKeyInValue(interview, session, label);
    };
}

}  // namespace tavrel
