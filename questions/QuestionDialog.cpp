/*
 * Holds the steps the question dialogs share. An offer has to be made before the dialog runs, as
 * openQuestion sets the Back button from it and checkShownOptions reads its answer. In dialogs
 * with options, labelOptions comes first and checks option 1, then checkShownOptions replaces that
 * with the earlier answer where it fits.
 */
#include "questions/QuestionDialog.h"

#include "questions/HelpPopup.h"
#include "resources/ResourceIds.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace tavrel {

QuestionDialog::QuestionDialog(int templateId, const ui::MessageMapBase* messages, Interview& interview,
                               ProgramSession& session)
    : ui::Dialog(templateId, nullptr, messages), interview_(interview), session_(session)
{
}

void QuestionDialog::openQuestion(const Opening& opening)
{
    InterviewState& state = interview_.state;
    if (opening.setCaption)
        setCaption(session_.dialogCaption);
    // The prompt is the first static of every question template.
    setItemText(res::IDC_STATIC, state.promptText);
    if (opening.focusId != 0)
        setFocusTo(opening.focusId);
    // The help a screen reader gives with the window, as Help and F1 show it.
    setAccessibleDescription(state.helpText);
    // The window is centred first, because the help anchor is worked out from its final place.
    const ui::Point at = ui::centreOnScreen(*this);
    if (opening.setHelpAnchor) {
        // The anchor is the new bottom left corner, kept in 16 bits like the
        // centring itself.
        state.helpAnchorX = static_cast<std::int16_t>(at.x);
        // A window placed at y = 200 and 300 high gives 500.
        state.helpAnchorY = static_cast<std::int16_t>(at.y + windowRect().height());
    }
    enableItem(res::IDC_QUESTION_EXAMPLE, false);
    showItem(res::IDC_QUESTION_EXAMPLE, false);
    enableItem(res::IDC_QUESTION_BACK, offer_.canGoBack);
}

void QuestionDialog::onBack() { endDialog(res::IDC_QUESTION_BACK); }

bool QuestionDialog::checkShownOptions(int firstId, int count, bool onlyOne)
{
    if (!offer_.answer)
        return false;
    // The whole list is read before a box is touched, so that a bad entry, such as the 7 in "1,7"
    // with five options, leaves the checks as they were.
    std::vector<int> numbers;
    std::string_view rest = offer_.answer->value;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        int k = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), k);
        // from_chars stops where the number ends, so the piece must be used up as well: "2x" is
        // refused, and so are " 3" and an empty piece between two commas.
        if (error != std::errc{} || end != piece.data() + piece.size() || k < 1 || k > count)
            return false;
        numbers.push_back(k);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    // An empty answer lists no numbers: it clears all the check boxes, but is refused where
    // exactly one option must be checked.
    if (onlyOne && numbers.size() != 1)
        return false;
    for (int k = 1; k <= count; ++k)
        setChecked(firstId + k - 1, std::find(numbers.begin(), numbers.end(), k) != numbers.end());
    return true;
}

int QuestionDialog::optionTemplate(int first, int count)
{
    // Relies on the templates having consecutive ids, starting with the one for two options: three
    // options give first + 1.
    return count >= 2 && count <= 5 ? first + count - 2 : 0;
}

void QuestionDialog::labelOptions(int firstId, int count)
{
    const InterviewState& state = interview_.state;
    for (int k = 1; k <= count; ++k)
        setItemText(firstId + k - 1, state.choiceLabels[static_cast<std::size_t>(k - 1)]);
    setChecked(firstId, true);
}

void QuestionDialog::onHelp()
{
    HelpPopup popup(interview_.state, session_);
    popup.doModal();
}

}  // namespace tavrel
