/*
 * Decides whether a question's prompt or option label would be cut off by the dialog control that
 * shows it, and words the finding if so. The question kind selects a dialog template, the template
 * yields the control, and the control's size in dialog units is turned into pixels. The text is
 * first cut to the capacity the interview keeps, then measured against that room. An empty result
 * means that the text fits or that there is no control to measure it against.
 */
#include "tools/tavrel-check/DialogFit.h"

#include "resources/Templates.h"
#include "tools/common/Quoted.h"
#include "tools/tavrel-check/DialogText.h"
#include "engine/InterviewState.h"

#include <vector>

namespace tavrel::check {

namespace {

using namespace dialogText;

// What a dialog shows of its texts: the capacities of the interview state.
constexpr std::size_t promptCapacity = QuestionText::capacity;
constexpr std::size_t labelCapacity = QuestionText::capacity;

// The result is null for a kind that has no dialog here, and callers take that as nothing to
// check.
const ui::DialogTemplate* templateOf(QuestionKind kind)
{
    static const ui::DialogTemplate* const choices[] = { &res::choice2Template, &res::choice3Template,
                                                         &res::choice4Template, &res::choice5Template };
    static const ui::DialogTemplate* const checks[] = { &res::checks2Template, &res::checks3Template,
                                                        &res::checks4Template, &res::checks5Template };
    if (kind == QK_TEXT)
        return &res::textQuestionTemplate;
    if (kind == QK_YESNO)
        return &res::yesNoTemplate;
    // The index is the distance from the two-option kind, so the kinds must stay consecutive and
    // in the order of the array: QK_CHOICE2 gives 0, and a kind two further on gives the template
    // with four options.
    if (isChoice(kind))
        return choices[kind - QK_CHOICE2];
    if (kind == QK_CHECK_YESNO)
        return &res::yesCheckTemplate;
    if (isCheckBoxes(kind))
        return checks[kind - QK_CHECKS2];
    if (kind == QK_DATE)
        return &res::dateQuestionTemplate;
    return nullptr;
}

// The prompt is the first static text of every question template.
const ui::ControlTemplate* promptControl(const ui::DialogTemplate& t)
{
    for (const ui::ControlTemplate& c : t.controls) {
        if (c.kind == ui::ControlKind::LeftText && c.id == ui::IDC_STATIC)
            return &c;
    }
    return nullptr;
}

// The controls keep the template's order, and labelDoesNotFit takes option n to be the n-th of
// them, so a template must list its buttons in the order of the labels.
std::vector<const ui::ControlTemplate*> optionControls(const ui::DialogTemplate& t)
{
    std::vector<const ui::ControlTemplate*> options;
    for (const ui::ControlTemplate& c : t.controls) {
        if (c.kind == ui::ControlKind::AutoRadioButton || c.kind == ui::ControlKind::AutoCheckBox)
            options.push_back(&c);
    }
    return options;
}

// The end of what still shows, so the author sees where the cut falls.
std::string shownEnd(std::string_view text, int room)
{
    // Counts the leading characters that fit whole: with room 20, "WWW" at 11 pixels each passes
    // the room at 22, so shown stays 1.
    std::size_t shown = 0;
    for (int used = 0; shown < text.size(); ++shown) {
        used += textWidth(text.substr(shown, 1));
        if (used > room)
            break;
    }
    // At most the last 24 shown characters are quoted: with 30 shown, the quote is "..." and the
    // characters from index 6 to 29.
    const std::size_t from = shown > 24 ? shown - 24 : 0;
    return quoted(std::string(from > 0 ? "..." : "") + std::string(text.substr(from, shown - from)));
}

std::optional<std::string> promptFit(const ui::DialogTemplate& t, std::string_view prompt, const char* where)
{
    const ui::ControlTemplate* control = promptControl(t);
    if (!control)
        return std::nullopt;
    prompt = prompt.substr(0, promptCapacity);
    const int width = horizontalPixels(control->cx, dialogUnits);
    // A control 16 units high gives 16 * 13 / 8 = 26 pixels, room for two lines of 13. One lower
    // than a line still counts as one, since the prompt starts there anyway.
    const int room = std::max(1, verticalPixels(control->cy, dialogUnits) / lineSpacing);
    const int needed = wrappedLines(prompt, width);
    if (needed <= room)
        return std::nullopt;
    const std::string lines = room == 1 ? "one line" : std::to_string(room) + " lines";
    return "the prompt needs " + std::to_string(needed) + " lines of " + std::to_string(width) + " pixels at the "
        + "dialogs' font, but " + where + " shows " + lines + ", so its end is cut off; shorten it and put the rest "
        + "in a help line (\"~\")";
}

}  // namespace

std::optional<std::string> promptDoesNotFit(QuestionKind kind, std::string_view prompt)
{
    const ui::DialogTemplate* t = templateOf(kind);
    return t ? promptFit(*t, prompt, "the question dialog") : std::nullopt;
}

std::optional<std::string> keyInValuePromptDoesNotFit(std::string_view prompt)
{
    return promptFit(res::keyInValueTemplate, prompt, "the \"KEY IN VALUE\" dialog");
}

std::optional<std::string> labelDoesNotFit(QuestionKind kind, int option, std::string_view label)
{
    const ui::DialogTemplate* t = templateOf(kind);
    if (!t)
        return std::nullopt;
    const std::vector<const ui::ControlTemplate*> options = optionControls(*t);
    // Options count from 1. A number the template has no button for yields no finding instead of
    // an index outside the vector.
    if (option < 1 || option > static_cast<int>(options.size()))
        return std::nullopt;
    label = label.substr(0, labelCapacity);
    // The button's mark takes its share of the control: 100 units are 175 pixels, which leaves 155
    // for the label.
    const int room = horizontalPixels(options[static_cast<std::size_t>(option - 1)]->cx, dialogUnits) - markWidth;
    const int width = textWidth(label);
    if (width <= room)
        return std::nullopt;
    return "this label is " + std::to_string(width) + " pixels wide at the dialogs' font, but its option has room "
        + "for " + std::to_string(room) + ", so the dialog cuts it after " + shownEnd(label, room)
        + "; shorten it and put any detail in a help line (\"~\")";
}

}  // namespace tavrel::check
