/*
 * Runs the dialog that removes documents from the index. Opening it fills the list and entries_,
 * and each change of selection looks up the path of the chosen document into the session. Remove
 * checks both the list position and that path, asks the user, and hands the entry to the index.
 * showList then reads the index again, so that entries_ and the rows on screen keep matching by
 * position.
 */
#include "library/RemoveDocumentDialog.h"

#include "library/DocumentChoice.h"
#include "platform/ui/MessageBox.h"
#include "resources/ProgramSettings.h"
#include "resources/ResourceIds.h"
#include "resources/ProductMessage.h"

namespace tavrel {

RemoveDocumentDialog::RemoveDocumentDialog(ProgramSession& session, FileSystem& files)
    : ui::Dialog(res::IDD_REMOVE_DOCUMENT, nullptr, &messages), session_(session),
      index_(reporter_, session.idxFileValue, files)
{
    checkProgramSettings(session_);
}

RemoveDocumentDialog::~RemoveDocumentDialog() = default;

void RemoveDocumentDialog::onOpen()
{
    ui::centreOnScreen(*this);
    setFocusTo(res::IDC_DOCUMENT_LIST);
    if (documentChoice::open(*this, index_, entries_, session_.selectedDocumentPath))
        documentChoice::lookUpSelection(*this, index_, entries_, session_.selectedDocumentPath);
}

// Remove. The choice is remembered before the question is asked; the index
// is locked only once the user has answered.
void RemoveDocumentDialog::onOK()
{
    const int selected = listSelection(res::IDC_DOCUMENT_LIST);
    // A path without a "." counts as no selection, which covers the empty path showList leaves
    // when the index cannot be listed.
    if (selected < 0 || static_cast<std::size_t>(selected) >= entries_.size() ||
        session_.selectedDocumentPath.view().find('.') == std::string_view::npos) {
        tell(this, "TAVREL: No Document Selected");
        return;
    }
    // A copy, so the entry the user confirms is the one removed, whatever happens to entries_
    // while the question is open.
    const DocumentEntry chosen = entries_[static_cast<std::size_t>(selected)];
    // The chosen document is heard, where the focus lands, before the question.
    setFocusTo(res::IDC_DOCUMENT_LIST);
    if (tell(this, "TAVREL: Are you sure ?", ui::MessageIcon::Question, ui::MessageButtons::YesNo) != ui::Answer::Yes)
        return;
    const std::string_view failure = index_.removeDocument(chosen);
    if (!failure.empty()) {
        tell(this, failure);
        // After any other failure the list is not read again and the dialog stays open.
        if (failure == indexMessages::listChanged || failure == indexMessages::documentStayed)
            showList();
        return;
    }
    showList();
}

// The list as the index holds it now, the first entry selected.
void RemoveDocumentDialog::showList()
{
    resetList(res::IDC_DOCUMENT_LIST);
    // Emptied before the index is read, so a failed listing leaves no old entry that Remove could
    // pick.
    entries_.clear();
    const auto entries = index_.listDocuments();
    if (!entries) {
        session_.selectedDocumentPath.clear();
        tell(this, "TAVREL: Unable to open <sys>");
        return;
    }
    entries_ = *entries;
    documentChoice::fill(*this, entries_);
    documentChoice::lookUpSelection(*this, index_, entries_, session_.selectedDocumentPath);
}

void RemoveDocumentDialog::onSelectionChanged()
{
    documentChoice::lookUpSelection(*this, index_, entries_, session_.selectedDocumentPath);
}

void RemoveDocumentDialog::onDoubleClicked()
{
    // Goes through onOK, so a double click still asks before removing.
    if (documentChoice::lookUpSelection(*this, index_, entries_, session_.selectedDocumentPath))
        onOK();
}

const ui::MessageMap<RemoveDocumentDialog> RemoveDocumentDialog::messages = {
    { res::IDC_DOCUMENT_LIST, ui::Notify::SelectionChanged, &RemoveDocumentDialog::onSelectionChanged },
    { res::IDC_DOCUMENT_LIST, ui::Notify::DoubleClicked, &RemoveDocumentDialog::onDoubleClicked },
};

}  // namespace tavrel
