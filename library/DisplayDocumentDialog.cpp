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

// An index without a line has nothing to display either: the main menu must
// not be left a path from an earlier choice.
void DisplayDocumentDialog::onOpen()
{
    const auto entries = index_.listDocuments();
    if (!entries || entries->empty()) {
        selectedDocumentPath.clear();
        tell(this, "TAVREL: No documents available");
        endDialog(res::IDCANCEL);
        return;
    }
    entries_ = *entries;
    documentChoice::fill(*this, entries_);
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
