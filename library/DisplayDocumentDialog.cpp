#include "library/DisplayDocumentDialog.h"

#include "library/DocumentChoice.h"
#include "library/SelectedDocument.h"
#include "resources/ResourceIds.h"
#include "resources/ProductMessage.h"

namespace tavrel {

DisplayDocumentDialog::DisplayDocumentDialog(FileSystem& files)
    : ui::Dialog(res::IDD_DISPLAY_DOCUMENT, nullptr, &messages), index_(reporter_, files)
{
}

DisplayDocumentDialog::~DisplayDocumentDialog() = default;

void DisplayDocumentDialog::onOpen()
{
    if (!documentChoice::open(*this, index_, entries_))
        return;
    if (!documentChoice::lookUpSelection(*this, index_, entries_)) {
        endDialog(res::IDCANCEL);
        return;
    }
    ui::centreOnScreen(*this);
}

void DisplayDocumentDialog::onOK() { endDialog(res::IDOK); }

void DisplayDocumentDialog::onSelectionChanged() { documentChoice::lookUpSelection(*this, index_, entries_); }

void DisplayDocumentDialog::onDoubleClicked()
{
    if (documentChoice::lookUpSelection(*this, index_, entries_))
        endDialog(res::IDOK);
}

const ui::MessageMap<DisplayDocumentDialog> DisplayDocumentDialog::messages = {
    { res::IDC_DOCUMENT_LIST, ui::Notify::SelectionChanged, &DisplayDocumentDialog::onSelectionChanged },
    { res::IDC_DOCUMENT_LIST, ui::Notify::DoubleClicked, &DisplayDocumentDialog::onDoubleClicked },
};

}  // namespace tavrel
