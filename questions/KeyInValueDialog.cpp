#include "questions/KeyInValueDialog.h"

#include "engine/AnswerStore.h"
#include "engine/InterviewState.h"
#include "resources/ProgramSettings.h"
#include "resources/ResourceIds.h"

namespace tavrel {

KeyInValueDialog::KeyInValueDialog(ProgramSession& session) : QuestionDialog(session, res::IDD_KEY_IN_VALUE, &messages)
{
    checkProgramSettings(session);
}

KeyInValueDialog::~KeyInValueDialog() = default;

void KeyInValueDialog::onOpen()
{
    // The help pop-up still opens below the choice dialog behind this one.
    openQuestion({ .focusId = res::IDC_ANSWER, .setCaption = false, .setHelpAnchor = false });
}

void KeyInValueDialog::onOK()
{
    interviewState().keyedValue = itemText(res::IDC_ANSWER, answerFieldCapacity);
    endDialog(res::IDOK);
}

const ui::MessageMap<KeyInValueDialog> KeyInValueDialog::messages = {
    { res::IDC_HELP, ui::Notify::Clicked, &KeyInValueDialog::onHelp },
};

std::optional<std::string> resolveKeyInValue(ProgramSession& session, std::string_view label)
{
    if (!isKeyInValueLabel(label))
        return std::string(label);
    KeyInValueDialog dialog(session);
    if (dialog.doModal() != res::IDOK)
        return std::nullopt;
    return interviewState().keyedValue.str();
}

KeyInValueResolver resolveKeyInValueFor(ProgramSession& session)
{
    return [&session](int /*k*/, std::string_view label) { return resolveKeyInValue(session, label); };
}

}  // namespace tavrel
