// The dialogs of start-up and of the main window.
#include "resources/ResourceIds.h"
#include "resources/Templates.h"
#include "resources/Texts.h"

namespace tavrel::res {

using namespace ui;

namespace {

// The first sentence of legal text breaks off at "rendering" and goes on in the second control, so
// edit the two together. Neighbouring string literals join with nothing between them, so each
// piece that is continued must end in its own space.
const ControlTemplate disclaimerControls[] = {
    icon(IDI_DIALOG, IDC_STATIC, 4, 3, 18, 20),
    leftText("This publication is designed to provide accurate and authoritative information in regard to the "
             "subject matter covered.  It is sold with the understanding that the publisher is not engaged in "
             "rendering",
             IDC_STATIC, 29, 20, 220, 26),
    leftText("legal, accounting or other professional service.  If legal advice or other expert assistance is "
             "required, the services of a compentent professional person should be sought.",
             IDC_STATIC, 29, 44, 217, 25),
    leftText("USE OF THIS PROGRAM IS SUBJECT TO DISCLAIMERS OF WARRANTY; PLEASE CONSULT DOCUMENTATION FOR DETAILS.",
             IDC_STATIC, 31, 73, 213, 30),
    defPushButton("OK", IDOK, 98, 109, 50, 14),
};

// Tab order is template order: Quit first, so it has the focus on opening.
// No button is the default button.
const ControlTemplate mainMenuControls[] = {
    pushButton("Quit", IDC_QUIT, 37, 170, 215, 20),
    pushButton("Example Documents", IDC_EXAMPLE_DOCUMENTS, 38, 26, 215, 20),
    icon(IDI_DIALOG, IDC_STATIC, 5, 7, 18, 20),
    pushButton("Create", IDC_CREATE, 48, 74, 58, 20),
    pushButton("Contents", IDC_CONTENTS, 48, 118, 98, 20),
    groupBox("Document Builder", IDC_STATIC, 32, 58, 232, 43),
    pushButton("View/Edit", IDC_VIEW_EDIT, 120, 74, 58, 20),
    pushButton("Delete", IDC_DELETE, 188, 74, 58, 20),
    groupBox("Help", IDC_STATIC, 32, 104, 232, 60),
    pushButton("Disclaimer", IDC_DISCLAIMER, 148, 118, 98, 20),
    pushButton("Using Help", IDC_USING_HELP, 48, 138, 98, 20),
    pushButton("About Tavrel", IDC_ABOUT, 148, 138, 98, 20),
    centredText(noticeLine, IDC_STATIC, 32, 4, 243, 20),
};

// The wording comes from aboutText; a longer text has to fit the 126 by 50 units given here, which
// end at 59, right where the button begins.
const ControlTemplate aboutControls[] = {
    icon(IDI_DIALOG, IDC_STATIC, 5, 4, 18, 20),
    centredText(aboutText, IDC_STATIC, 30, 9, 126, 50),
    defPushButton("OK", IDOK, 67, 59, 50, 14),
};

}  // namespace

// On Windows a dialog with the visible style appears as soon as it is created; the question and
// library templates do without that style.
const DialogTemplate disclaimerTemplate{
    IDD_DISCLAIMER, "Disclaimer", 0, 0, 254, 135,
    dialogFrame | ds::visible,
    dialogFont, disclaimerControls,
};

// The one template with a minimise box. Its Quit button has the id IDCANCEL, which on Windows the
// Esc key and the caption's close command also send, so all three arrive as the same command.
const DialogTemplate mainMenuTemplate{
    IDD_MAIN_MENU, "Orvane Tavrel", 0, 0, 290, 195,
    dialogFrame | ds::minimiseBox | ds::visible,
    dialogFont, mainMenuControls,
};

const DialogTemplate aboutTemplate{
    IDD_ABOUT, "About Orvane Tavrel", 0, 0, 185, 79,
    dialogFrame | ds::visible,
    dialogFont, aboutControls,
};

}  // namespace tavrel::res
