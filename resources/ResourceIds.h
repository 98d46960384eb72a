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

}  // namespace tavrel::res
