#pragma once

#include "platform/ui/DialogTemplate.h"

// The ids of the program's dialog templates, icons and controls.
namespace tavrel::res {

using ui::IDC_STATIC;
using ui::IDCANCEL;
using ui::IDOK;

// Dialog templates.
inline constexpr int IDD_DISCLAIMER = 119;
inline constexpr int IDD_MAIN_MENU = 124;
inline constexpr int IDD_ABOUT = 125;
// The catalogue and the saved-document library.
inline constexpr int IDD_SAVE_DOCUMENT = 115;
inline constexpr int IDD_DISPLAY_DOCUMENT = 116;
inline constexpr int IDD_REMOVE_DOCUMENT = 117;
inline constexpr int IDD_CATEGORY_SELECTION = 121;

// Icons.
inline constexpr int IDI_MAIN_WINDOW = 104;  // the minimised main window and the task bar
inline constexpr int IDI_DIALOG = 105;       // the upper left corner of the dialogs

// Main menu (124).
inline constexpr int IDC_QUIT = IDCANCEL;
inline constexpr int IDC_EXAMPLE_DOCUMENTS = 1000;
inline constexpr int IDC_CREATE = 1003;
inline constexpr int IDC_CONTENTS = 1006;
inline constexpr int IDC_VIEW_EDIT = 1007;
inline constexpr int IDC_DELETE = 1008;
inline constexpr int IDC_DISCLAIMER = 1009;
inline constexpr int IDC_USING_HELP = 1010;
inline constexpr int IDC_ABOUT = 1011;

// The question dialogs.
inline constexpr int IDD_TEXT_QUESTION = 102;
inline constexpr int IDD_YES_NO = 103;
inline constexpr int IDD_CHOICE2 = 104;  // 104 to 107: two to five options
inline constexpr int IDD_YES_CHECK = 108;
inline constexpr int IDD_CHECKS2 = 109;  // 109 to 112: two to five boxes
inline constexpr int IDD_HELP_POPUP = 118;
inline constexpr int IDD_KEY_IN_VALUE = 120;
inline constexpr int IDD_DATE_QUESTION = 129;
inline constexpr int IDD_REVIEW_ANSWERS = 130;

// Controls of the question dialogs.
inline constexpr int IDC_QUESTION_EXAMPLE = 3;  // never shown
// Back, in the Example button's place; a dialog ended by it returns this id.
inline constexpr int IDC_QUESTION_BACK = 1030;  // past the boxes, 1016 to 1020
// Shown only when the earlier answer no longer fits the question, above the buttons.
inline constexpr int IDC_QUESTION_NOTE = 1031;
inline constexpr int IDC_ANSWER = 1001;          // the typed answer; the date text
inline constexpr int IDC_HELP = 1002;
inline constexpr int IDC_MONTH = 1003;
inline constexpr int IDC_DAY = 1004;
inline constexpr int IDC_YES_NO_HELP = 1004;  // Help of the yes/no dialogs 103 and 108
inline constexpr int IDC_YEAR = 1005;
inline constexpr int IDC_YES = 1005;
inline constexpr int IDC_NO = 1006;
inline constexpr int IDC_OPTION1 = 1007;  // option k is IDC_OPTION1 + k - 1
inline constexpr int IDC_QUESTION_ICON = 1012;
inline constexpr int IDC_YES_BOX = 1014;
inline constexpr int IDC_NO_BOX = 1015;
inline constexpr int IDC_BOX1 = 1016;  // box k is IDC_BOX1 + k - 1

// Review answers (130).
inline constexpr int IDC_REVIEW_LIST = 1000;
inline constexpr int IDC_REVIEW_CHANGE = 1001;  // goes back to the selected answer's question

// Document category selection (121).
inline constexpr int IDC_CATEGORY_EXAMPLE = 3;
inline constexpr int IDC_CATEGORY_TREE = 1000;         // the visible list: display texts
inline constexpr int IDC_CATEGORY_STORED = 1001;       // the hidden list: stored texts
inline constexpr int IDC_CATEGORY_DESCRIPTION = 1013;

// Save document (115).
inline constexpr int IDC_SAVED_DESCRIPTIONS = 1000;
inline constexpr int IDC_NEW_DESCRIPTION = 1001;

// Display document (116) and remove document (117).
inline constexpr int IDC_DOCUMENT_LIST = 1000;
// Display document (116): a new interview with the chosen document's
// answers; a dialog ended by it returns this id.
inline constexpr int IDC_NEW_FROM_ANSWERS = 1001;

}  // namespace tavrel::res
