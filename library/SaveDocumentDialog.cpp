/*
 * Runs the dialog that saves a finished document under a description the user types. Opening it
 * lists the earlier descriptions; Save cleans the new one, makes the companion files and passes
 * everything to the index in one call. Each failure shows a message and returns before endDialog,
 * so the user can try again with the same bytes.
 */
#include "library/SaveDocumentDialog.h"

#include "library/CompanionFiles.h"
#include "library/IndexLines.h"
#include "platform/ui/MessageBox.h"
#include "resources/ProgramSettings.h"
#include "resources/ResourceIds.h"
#include "resources/ProductMessage.h"

#include <string>
#include <utility>

namespace tavrel {

SaveDocumentDialog::SaveDocumentDialog(ProgramSession& session, std::string documentBytes, FileSystem& files,
                                       std::string answersBytes)
    : ui::Dialog(res::IDD_SAVE_DOCUMENT, nullptr), session_(session), index_(reporter_, session.idxFileValue, files),
      documentBytes_(std::move(documentBytes)), answersBytes_(std::move(answersBytes))
{
    checkProgramSettings(session);
}

SaveDocumentDialog::~SaveDocumentDialog() = default;

void SaveDocumentDialog::onOpen()
{
    setFocusTo(res::IDC_NEW_DESCRIPTION);
    limitText(res::IDC_NEW_DESCRIPTION, descriptionCapacity);
    ui::centreOnScreen(*this);
    // When the descriptions cannot be listed, the list stays empty and saving is still possible.
    if (const auto descriptions = index_.listDocumentDescriptions()) {
        for (const std::string& description : *descriptions)
            addListItem(res::IDC_SAVED_DESCRIPTIONS, description);
    }
}

// A description of blanks only is a description.
void SaveDocumentDialog::onOK()
{
    // Converted before the test for emptiness, so a lone line break becomes a blank and is
    // accepted.
    const std::string description = asOneLine(itemText(res::IDC_NEW_DESCRIPTION, descriptionCapacity));
    if (description.empty()) {
        tell(this, "TAVREL: Please enter description");
        return;
    }
    // Every other file FORMATS names is made before anything is saved, so a
    // letterhead or a conversion that fails saves nothing.
    std::string message;
    const std::optional<std::vector<CompanionFile>> companions =
        makeCompanionFiles(documentBytes_, session_.idxFileValue.view(), message);
    if (!companions) {
        tell(this, message);
        return;
    }
    const SavedDocument saved = index_.saveDocument(description, documentBytes_, answersBytes_, *companions);
    if (!saved.saved()) {
        tell(this, saved.failure);
        return;
    }
    // Set only after a successful save, so the path stays empty when the user cancels.
    savedPath_ = saved.path;
    endDialog(res::IDOK);
}

}  // namespace tavrel
