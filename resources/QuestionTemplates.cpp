// The question dialogs, the help pop-up and the "KEY IN VALUE" dialog.
#include "resources/ResourceIds.h"
#include "resources/Templates.h"

namespace tavrel::res {

using namespace ui;

namespace {

// For the fields that hold an answer as text; the date question adds cs::readOnly to it.
constexpr std::uint32_t field = cs::tabStop | cs::border;
// For the month, day and year lists, which, unlike the text fields, ask for no border.
constexpr std::uint32_t dateList = cs::tabStop | cs::vScroll;

// Example and Back have the same rectangle (197, 52, 50, 14), so at most one of them may be
// visible at a time. If one moves, move the other with it. The prompt is empty because one
// template serves many questions; its height of 10 dialog units holds a single line of text, a
// line being 8 units high.
const ControlTemplate textQuestionControls[] = {
    defPushButton("Continue", IDOK, 35, 52, 50, 14),
    pushButton("Help", IDC_HELP, 143, 52, 50, 14),
    labelling(leftText("", IDC_STATIC, 36, 10, 246, 10), IDC_ANSWER),
    editText(IDC_ANSWER, 36, 29, 240, 12, field),
    pushButton("Cancel", IDCANCEL, 89, 52, 50, 14),
    icon(IDI_DIALOG, IDC_QUESTION_ICON, 4, 4, 18, 20),
    pushButton("Example", IDC_QUESTION_EXAMPLE, 197, 52, 50, 14),
    pushButton("Back", IDC_QUESTION_BACK, 197, 52, 50, 14),
};

// Laid out like the text question and with the same IDC_ANSWER for its field, but it has no Back
// button, so code shared by the two must not count on finding IDC_QUESTION_BACK here.
const ControlTemplate keyInValueControls[] = {
    defPushButton("Continue", IDOK, 34, 54, 50, 14),
    pushButton("Help", IDC_HELP, 144, 54, 50, 14),
    labelling(leftText("", IDC_STATIC, 30, 10, 247, 10), IDC_ANSWER),
    editText(IDC_ANSWER, 30, 29, 247, 12, field),
    pushButton("Cancel", IDCANCEL, 89, 54, 50, 14),
    icon(IDI_DIALOG, IDC_STATIC, 4, 4, 18, 20),
    pushButton("Example", IDC_QUESTION_EXAMPLE, 199, 54, 50, 14),
};

// Help has the id IDC_YES_NO_HELP, not IDC_HELP, and the message maps of YesNoDialog and
// YesCheckDialog wait for that id; a change on one side alone would leave the button without
// effect. The prompt is tied to IDC_YES, the first button of the run. Its height of 21 holds two
// lines of 8 units each.
const ControlTemplate yesNoControls[] = {
    defPushButton("Continue", IDOK, 28, 103, 50, 14),
    pushButton("Cancel", IDCANCEL, 86, 103, 50, 14),
    pushButton("Help", IDC_YES_NO_HELP, 144, 103, 50, 14),
    autoRadioButton("Yes", IDC_YES, 74, 39, 194, 11),
    autoRadioButton("No", IDC_NO, 74, 63, 194, 11),
    labellingRun(leftText("", IDC_STATIC, 35, 9, 238, 21), IDC_YES),
    icon(IDI_DIALOG, IDC_STATIC, 5, 5, 18, 20),
    pushButton("Example", IDC_QUESTION_EXAMPLE, 202, 103, 50, 14),
    pushButton("Back", IDC_QUESTION_BACK, 202, 103, 50, 14),
};

// The choice templates list the buttons, the options, then the prompt and the
// icon, as the yes/no template does; the prompt is the first static.
const ControlTemplate choice2Controls[] = {
    defPushButton("Continue", IDOK, 25, 111, 49, 14),
    pushButton("Cancel", IDCANCEL, 86, 111, 49, 14),
    pushButton("Help", IDC_HELP, 147, 111, 49, 14),
    autoRadioButton("", IDC_OPTION1, 52, 42, 224, 10),
    autoRadioButton("", IDC_OPTION1 + 1, 52, 71, 224, 10),
    labellingRun(leftText("", IDC_STATIC, 31, 7, 250, 21), IDC_OPTION1),
    icon(IDI_DIALOG, IDC_STATIC, 5, 4, 18, 20),
    pushButton("Example", IDC_QUESTION_EXAMPLE, 207, 111, 50, 14),
    pushButton("Back", IDC_QUESTION_BACK, 207, 111, 50, 14),
};

// The option ids must follow each other without a gap, as option k is found by adding k - 1 to
// IDC_OPTION1: option 3 is 1007 + 2 = 1009. The captions are empty here because they change with
// the question.
const ControlTemplate choice3Controls[] = {
    defPushButton("Continue", IDOK, 26, 110, 49, 14),
    pushButton("Cancel", IDCANCEL, 86, 110, 49, 14),
    pushButton("Help", IDC_HELP, 146, 110, 49, 14),
    autoRadioButton("", IDC_OPTION1, 52, 42, 219, 10),
    autoRadioButton("", IDC_OPTION1 + 1, 52, 63, 219, 11),
    autoRadioButton("", IDC_OPTION1 + 2, 52, 85, 219, 10),
    labellingRun(leftText("", IDC_STATIC, 32, 7, 241, 21), IDC_OPTION1),
    icon(IDI_DIALOG, IDC_STATIC, 4, 5, 18, 20),
    pushButton("Example", IDC_QUESTION_EXAMPLE, 206, 110, 50, 14),
    pushButton("Back", IDC_QUESTION_BACK, 206, 110, 50, 14),
};

// The options stand 18 units apart (42, 60, 78, 96). The last one ends at 96 + 10 = 106, clear of
// the buttons at 122.
const ControlTemplate choice4Controls[] = {
    defPushButton("Continue", IDOK, 28, 122, 49, 14),
    pushButton("Cancel", IDCANCEL, 87, 122, 49, 14),
    pushButton("Help", IDC_HELP, 146, 122, 49, 14),
    autoRadioButton("", IDC_OPTION1, 52, 42, 226, 10),
    autoRadioButton("", IDC_OPTION1 + 1, 52, 60, 226, 10),
    autoRadioButton("", IDC_OPTION1 + 2, 52, 78, 226, 10),
    autoRadioButton("", IDC_OPTION1 + 3, 52, 96, 226, 10),
    labellingRun(leftText("", IDC_STATIC, 31, 7, 251, 21), IDC_OPTION1),
    icon(IDI_DIALOG, IDC_STATIC, 4, 4, 18, 20),
    pushButton("Example", IDC_QUESTION_EXAMPLE, 205, 122, 50, 14),
    pushButton("Back", IDC_QUESTION_BACK, 205, 122, 50, 14),
};

// Five options use the ids 1007 to 1011. A sixth would get 1012, which is already
// IDC_QUESTION_ICON, so the run cannot grow without renumbering. The steps shrink to 16 and 17
// units to fit the extra row.
const ControlTemplate choice5Controls[] = {
    defPushButton("Continue", IDOK, 28, 132, 49, 14),
    pushButton("Cancel", IDCANCEL, 87, 132, 49, 14),
    pushButton("Help", IDC_HELP, 146, 132, 49, 14),
    autoRadioButton("", IDC_OPTION1, 52, 42, 223, 10),
    autoRadioButton("", IDC_OPTION1 + 1, 52, 58, 223, 10),
    autoRadioButton("", IDC_OPTION1 + 2, 52, 74, 223, 10),
    autoRadioButton("", IDC_OPTION1 + 3, 52, 90, 223, 11),
    autoRadioButton("", IDC_OPTION1 + 4, 52, 107, 223, 11),
    labellingRun(leftText("", IDC_STATIC, 35, 7, 239, 21), IDC_OPTION1),
    icon(IDI_DIALOG, IDC_STATIC, 5, 6, 18, 20),
    pushButton("Example", IDC_QUESTION_EXAMPLE, 205, 132, 50, 14),
    pushButton("Back", IDC_QUESTION_BACK, 205, 132, 50, 14),
};

// Check boxes, unlike automatic radio buttons, do not clear one another, so Yes and No can be set
// together. Help keeps the id of the yes/no dialog, as both message maps name the same one.
const ControlTemplate yesCheckControls[] = {
    defPushButton("Continue", IDOK, 28, 103, 50, 14),
    pushButton("Cancel", IDCANCEL, 86, 103, 50, 14),
    pushButton("Help", IDC_YES_NO_HELP, 144, 103, 50, 14),
    labellingRun(leftText("", IDC_STATIC, 35, 9, 238, 21), IDC_YES_BOX),
    icon(IDI_DIALOG, IDC_STATIC, 5, 5, 18, 20),
    autoCheckBox("Yes", IDC_YES_BOX, 74, 38, 194, 10, cs::tabStop),
    autoCheckBox("No", IDC_NO_BOX, 74, 64, 194, 10, cs::tabStop),
    pushButton("Example", IDC_QUESTION_EXAMPLE, 202, 103, 50, 14),
    pushButton("Back", IDC_QUESTION_BACK, 202, 103, 50, 14),
};

// The check-box templates follow the yes/no check-box template's order.
const ControlTemplate checks2Controls[] = {
    defPushButton("Continue", IDOK, 26, 111, 49, 14),
    pushButton("Cancel", IDCANCEL, 86, 111, 49, 14),
    pushButton("Help", IDC_HELP, 146, 111, 49, 14),
    labellingRun(leftText("", IDC_STATIC, 31, 7, 247, 21), IDC_BOX1),
    icon(IDI_DIALOG, IDC_STATIC, 5, 4, 18, 20),
    autoCheckBox("", IDC_BOX1, 52, 42, 224, 10, cs::tabStop),
    autoCheckBox("", IDC_BOX1 + 1, 52, 65, 224, 10, cs::tabStop),
    pushButton("Example", IDC_QUESTION_EXAMPLE, 206, 111, 50, 14),
    pushButton("Back", IDC_QUESTION_BACK, 206, 111, 50, 14),
};

// Box ids run on from IDC_BOX1 just as option ids do from IDC_OPTION1: box 3 is 1016 + 2 = 1018.
// Each box is given cs::tabStop, so the Tab key stops at every one of them.
const ControlTemplate checks3Controls[] = {
    defPushButton("Continue", IDOK, 26, 110, 49, 14),
    pushButton("Cancel", IDCANCEL, 86, 110, 49, 14),
    pushButton("Help", IDC_HELP, 146, 110, 49, 14),
    labellingRun(leftText("", IDC_STATIC, 32, 7, 241, 21), IDC_BOX1),
    icon(IDI_DIALOG, IDC_STATIC, 4, 5, 18, 20),
    autoCheckBox("", IDC_BOX1, 52, 39, 219, 10, cs::tabStop),
    autoCheckBox("", IDC_BOX1 + 1, 52, 60, 219, 10, cs::tabStop),
    autoCheckBox("", IDC_BOX1 + 2, 52, 81, 219, 10, cs::tabStop),
    pushButton("Example", IDC_QUESTION_EXAMPLE, 206, 110, 50, 14),
    pushButton("Back", IDC_QUESTION_BACK, 206, 110, 50, 14),
};

// The four boxes use the ids 1016 to 1019. The last row ends at 97 + 10 = 107, above the buttons
// at 122.
const ControlTemplate checks4Controls[] = {
    defPushButton("Continue", IDOK, 27, 122, 49, 14),
    pushButton("Cancel", IDCANCEL, 87, 122, 49, 14),
    pushButton("Help", IDC_HELP, 147, 122, 49, 14),
    labellingRun(leftText("", IDC_STATIC, 31, 7, 251, 21), IDC_BOX1),
    icon(IDI_DIALOG, IDC_STATIC, 4, 4, 18, 20),
    autoCheckBox("", IDC_BOX1, 52, 39, 228, 10, cs::tabStop),
    autoCheckBox("", IDC_BOX1 + 1, 52, 59, 228, 10, cs::tabStop),
    autoCheckBox("", IDC_BOX1 + 2, 52, 77, 228, 10, cs::tabStop),
    autoCheckBox("", IDC_BOX1 + 3, 52, 97, 228, 10, cs::tabStop),
    pushButton("Example", IDC_QUESTION_EXAMPLE, 206, 122, 50, 14),
    pushButton("Back", IDC_QUESTION_BACK, 206, 122, 50, 14),
};

// The fifth box is 1016 + 4 = 1020, the highest box id; IDC_QUESTION_BACK at 1030 lies beyond it,
// so the two cannot clash in this dialog.
const ControlTemplate checks5Controls[] = {
    defPushButton("Continue", IDOK, 28, 132, 49, 14),
    pushButton("Cancel", IDCANCEL, 87, 132, 49, 14),
    pushButton("Help", IDC_HELP, 146, 132, 49, 14),
    labellingRun(leftText("", IDC_STATIC, 35, 7, 239, 21), IDC_BOX1),
    icon(IDI_DIALOG, IDC_STATIC, 5, 6, 18, 20),
    autoCheckBox("", IDC_BOX1, 52, 40, 223, 10, cs::tabStop),
    autoCheckBox("", IDC_BOX1 + 1, 52, 56, 223, 10, cs::tabStop),
    autoCheckBox("", IDC_BOX1 + 2, 52, 72, 223, 10, cs::tabStop),
    autoCheckBox("", IDC_BOX1 + 3, 52, 88, 223, 10, cs::tabStop),
    autoCheckBox("", IDC_BOX1 + 4, 52, 104, 223, 10, cs::tabStop),
    pushButton("Example", IDC_QUESTION_EXAMPLE, 205, 132, 50, 14),
    pushButton("Back", IDC_QUESTION_BACK, 205, 132, 50, 14),
};

// The text starts empty and has room for five lines of 8 units in its height of 43. The ampersand
// makes O the button's access key.
const ControlTemplate helpPopupControls[] = {
    leftText("", IDC_STATIC, 12, 9, 259, 43),
    pushButton("&OK", IDOK, 124, 56, 34, 14),
};

// The date text is read-only, so the user sets the date through the three lists. Help must stay
// IDC_HELP here: IDC_YES_NO_HELP is 1004, the same number as IDC_DAY. On Windows a drop-down
// list's height includes its opened part, which is why 55 + 50 = 105 may run past the top of the
// buttons at 82. The Month, Day and Year texts come after the lists, so each names its list by id.
const ControlTemplate dateQuestionControls[] = {
    defPushButton("Continue", IDOK, 36, 82, 50, 14),
    pushButton("Help", IDC_HELP, 144, 82, 50, 14),
    labellingRun(leftText("", IDC_STATIC, 36, 10, 246, 10), IDC_MONTH),
    named(editText(IDC_ANSWER, 36, 29, 240, 12, field | cs::readOnly), "Date"),
    pushButton("Cancel", IDCANCEL, 90, 82, 50, 14),
    icon(IDI_DIALOG, IDC_QUESTION_ICON, 4, 4, 18, 20),
    pushButton("Example", IDC_QUESTION_EXAMPLE, 198, 82, 50, 14),
    pushButton("Back", IDC_QUESTION_BACK, 198, 82, 50, 14),
    dropDownList(IDC_MONTH, 34, 55, 65, 50, dateList),
    dropDownList(IDC_DAY, 109, 55, 65, 50, dateList),
    dropDownList(IDC_YEAR, 183, 55, 65, 50, dateList),
    labelling(leftText("Month", IDC_STATIC, 34, 44, 30, 7), IDC_MONTH),
    labelling(leftText("Day", IDC_STATIC, 109, 44, 30, 8), IDC_DAY),
    labelling(leftText("Year", IDC_STATIC, 183, 44, 30, 7), IDC_YEAR),
};

// The list ends at 19 + 124 = 143, above the buttons at 152, and scrolls sideways for lines wider
// than its 243 units.
const ControlTemplate reviewAnswersControls[] = {
    defPushButton("Continue", IDOK, 85, 152, 50, 14),
    pushButton("Cancel", IDCANCEL, 147, 152, 50, 14),
    labelling(leftText("Double-click an answer to change it.", IDC_STATIC, 32, 6, 243, 10), IDC_REVIEW_LIST),
    listBox(IDC_REVIEW_LIST, 32, 19, 243, 124, cs::border | cs::vScroll | cs::hScroll | cs::tabStop),
    icon(IDI_DIALOG, IDC_STATIC, 4, 4, 18, 20),
};

// Gives the question dialogs one width, caption, frame and font, so that just the id, height and
// controls differ. A span refers to its array without owning it, so pass arrays that last as long
// as the program, like those above.
constexpr DialogTemplate questionTemplate(int id, int cy, std::span<const ControlTemplate> controls)
{
    return { id, "Build Document", 0, 0, 283, cy, dialogFrame, dialogFont, controls };
}

}  // namespace

// Each height leaves a margin below the button row: here the row ends at 52 + 14 = 66 and the
// dialog at 75. A new template also needs its extern declaration in Templates.h and an entry in
// programResources().
const DialogTemplate textQuestionTemplate = questionTemplate(IDD_TEXT_QUESTION, 75, textQuestionControls);
const DialogTemplate yesNoTemplate = questionTemplate(IDD_YES_NO, 128, yesNoControls);
const DialogTemplate choice2Template = questionTemplate(IDD_CHOICE2, 134, choice2Controls);
// A choice of n options has the id IDD_CHOICE2 + n - 2, so three options give 105 and five give
// 107. The next number, 108, is taken by IDD_YES_CHECK.
const DialogTemplate choice3Template = questionTemplate(IDD_CHOICE2 + 1, 135, choice3Controls);
const DialogTemplate choice4Template = questionTemplate(IDD_CHOICE2 + 2, 146, choice4Controls);
const DialogTemplate choice5Template = questionTemplate(IDD_CHOICE2 + 3, 155, choice5Controls);
const DialogTemplate yesCheckTemplate = questionTemplate(IDD_YES_CHECK, 128, yesCheckControls);
const DialogTemplate checks2Template = questionTemplate(IDD_CHECKS2, 134, checks2Controls);
// The same rule from IDD_CHECKS2: three boxes give 109 + 1 = 110, five give 112.
const DialogTemplate checks3Template = questionTemplate(IDD_CHECKS2 + 1, 135, checks3Controls);
const DialogTemplate checks4Template = questionTemplate(IDD_CHECKS2 + 2, 146, checks4Controls);
const DialogTemplate checks5Template = questionTemplate(IDD_CHECKS2 + 3, 155, checks5Controls);
const DialogTemplate keyInValueTemplate = questionTemplate(IDD_KEY_IN_VALUE, 82, keyInValueControls);

// No caption bar: the pop-up has a thin frame and sits right below its
// question dialog.
const DialogTemplate helpPopupTemplate{
    IDD_HELP_POPUP, "", 0, 0, 284, 74, ds::modalFrame | ds::systemModal, dialogFont, helpPopupControls,
};

// Written out in full because questionTemplate() would give it the caption "Build Document".
const DialogTemplate reviewAnswersTemplate{
    IDD_REVIEW_ANSWERS, "Review answers", 0, 0, 283, 177, dialogFrame, dialogFont, reviewAnswersControls,
};

// The height of 110 also takes in the opened lists, which reach down to 105.
const DialogTemplate dateQuestionTemplate{
    IDD_DATE_QUESTION, "Date", 0, 0, 283, 110, dialogFrame, dialogFont, dateQuestionControls,
};

}  // namespace tavrel::res
