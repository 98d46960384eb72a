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

}  // namespace tavrel::res
