#include "library/RemoveDocumentDialog.h"

#include "library/DocumentChoice.h"
#include "library/SelectedDocument.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "resources/Texts.h"

namespace tavrel {

RemoveDocumentDialog::RemoveDocumentDialog(FileSystem& files)
    : ui::Dialog(res::IDD_REMOVE_DOCUMENT, nullptr, &messages), index_(reporter_, files)
{
}

RemoveDocumentDialog::~RemoveDocumentDialog() = default;

void RemoveDocumentDialog::onOpen()
{
    ui::centreOnScreen(*this);
    const auto descriptions = index_.listDocumentDescriptions();
    if (!descriptions || descriptions->empty()) {
        selectedDocumentPath.clear();
        documentChoice::tell(*this, "TAVREL: No documents available");
        endDialog(res::IDCANCEL);
        return;
    }
    documentChoice::fill(*this, *descriptions);
    documentChoice::lookUpSelection(*this, index_);
}

// Remove. The document file goes first, then its index line; a file already
// gone does not keep its line in the index.
void RemoveDocumentDialog::onOK()
{
    const int selected = listSelection(res::IDC_DOCUMENT_LIST);
    if (selected < 0 || selectedDocumentPath.view().find('.') == std::string_view::npos) {
        documentChoice::tell(*this, "TAVREL: No Document Selected");
        return;
    }
    if (ui::messageBox(this, "TAVREL: Are you sure ?", res::productCaption, ui::MessageIcon::Question,
                       ui::MessageButtons::YesNo) != ui::Answer::Yes)
        return;
    index_.deleteDocument(selectedDocumentPath.view());
    if (!index_.removeDocumentEntry(static_cast<std::size_t>(selected))) {
        documentChoice::tell(*this, "TAVREL: Unable to update <sys> file.");
        return;
    }
    resetList(res::IDC_DOCUMENT_LIST);
    const auto descriptions = index_.listDocumentDescriptions();
    if (!descriptions) {
        selectedDocumentPath.clear();
        documentChoice::tell(*this, "TAVREL: Unable to open <sys>");
        return;
    }
    documentChoice::fill(*this, *descriptions);
    documentChoice::lookUpSelection(*this, index_);
}

void RemoveDocumentDialog::onSelectionChanged() { documentChoice::lookUpSelection(*this, index_); }

void RemoveDocumentDialog::onDoubleClicked()
{
    if (documentChoice::lookUpSelection(*this, index_))
        onOK();
}

const ui::MessageMap<RemoveDocumentDialog> RemoveDocumentDialog::messages = {
    { res::IDC_DOCUMENT_LIST, ui::Notify::SelectionChanged, &RemoveDocumentDialog::onSelectionChanged },
    { res::IDC_DOCUMENT_LIST, ui::Notify::DoubleClicked, &RemoveDocumentDialog::onDoubleClicked },
};

}  // namespace tavrel
