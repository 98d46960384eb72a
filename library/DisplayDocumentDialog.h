#pragma once

#include "app/ProgramSettings.h"
#include "library/DocumentIndex.h"
#include "library/MessageBoxReporter.h"
#include "platform/ui/Dialog.h"

namespace tavrel {

// Lists the saved documents for the user to choose one to open. After
// Display, selectedDocumentPath names the chosen document (empty when the
// look-up failed); a dialog with no document to offer ends with Cancel.
class DisplayDocumentDialog : public ui::Dialog, private ProgramSettings {
public:
    DisplayDocumentDialog();
    ~DisplayDocumentDialog() override;

private:
    void onOpen() override;
    void onOK() override;  // Display
    void onSelectionChanged();
    void onDoubleClicked();

    MessageBoxReporter reporter_;
    DocumentIndex index_{ reporter_ };

    static const ui::MessageMap<DisplayDocumentDialog> messages;
};

}  // namespace tavrel
