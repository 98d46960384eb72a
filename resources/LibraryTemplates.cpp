// The dialogs of the saved-document library: saving a new document, and
// choosing a saved one to display or to remove.
#include "resources/ResourceIds.h"
#include "resources/Templates.h"

namespace tavrel::res {

using namespace ui;

namespace {

// Both scroll bars, since a description can be wider than the box as well as the list longer than
// it.
constexpr std::uint32_t descriptionListStyle = cs::border | cs::vScroll | cs::hScroll | cs::tabStop;

const ControlTemplate saveDocumentControls[] = {
    defPushButton("Save", IDOK, 76, 144, 50, 14),
    pushButton("Cancel", IDCANCEL, 136, 144, 50, 14),
    labelling(leftText("Enter Document Description", IDC_STATIC, 30, 7, 224, 12), IDC_NEW_DESCRIPTION),
    editText(IDC_NEW_DESCRIPTION, 30, 28, 226, 12, cs::border | cs::tabStop),
    named(listBox(IDC_SAVED_DESCRIPTIONS, 30, 47, 226, 85, descriptionListStyle), "Documents saved before"),
    icon(IDI_DIALOG, IDC_STATIC, 4, 5, 18, 20),
};

// New from answers ends at 205 + 70 = 275, level with the list's right edge at 32 + 243 = 275. Its
// id, 1001, is also the description field's in the save dialog: control ids need to differ just
// within one dialog.
const ControlTemplate displayDocumentControls[] = {
    defPushButton("Display", IDOK, 85, 152, 50, 14),
    pushButton("Cancel", IDCANCEL, 147, 152, 50, 14),
    named(listBox(IDC_DOCUMENT_LIST, 32, 11, 243, 128, descriptionListStyle), "Documents"),
    icon(IDI_DIALOG, IDC_STATIC, 4, 4, 18, 20),
    pushButton("New from answers", IDC_NEW_FROM_ANSWERS, 205, 152, 70, 14),
};

// Shares IDC_DOCUMENT_LIST with the display dialog, so code that finds the list by id fits both.
const ControlTemplate removeDocumentControls[] = {
    defPushButton("Remove", IDOK, 81, 135, 50, 14),
    pushButton("Cancel", IDCANCEL, 141, 135, 50, 14),
    named(listBox(IDC_DOCUMENT_LIST, 28, 9, 237, 117, descriptionListStyle), "Documents"),
    icon(IDI_DIALOG, IDC_STATIC, 3, 4, 18, 20),
};

}  // namespace

const DialogTemplate saveDocumentTemplate{
    IDD_SAVE_DOCUMENT, "Save/Display Document", 0, 0, 262, 168, dialogFrame, dialogFont, saveDocumentControls,
};

const DialogTemplate displayDocumentTemplate{
    IDD_DISPLAY_DOCUMENT, "Display Document", 0, 0, 283, 177, dialogFrame, dialogFont, displayDocumentControls,
};

const DialogTemplate removeDocumentTemplate{
    IDD_REMOVE_DOCUMENT, "Remove Document", 0, 0, 273, 157, dialogFrame, dialogFont, removeDocumentControls,
};

}  // namespace tavrel::res
