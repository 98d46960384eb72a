#pragma once

#include "engine/GivenAnswers.h"
#include "library/DocumentIndex.h"
#include "library/MessageBoxReporter.h"
#include "platform/ui/Dialog.h"
#include "resources/ProgramSession.h"

#include <optional>
#include <vector>

namespace tavrel {

// Lists the saved documents for the user to choose one to open. After
// Display, the session's selectedDocumentPath names the chosen document (empty when the
// look-up failed); a dialog with no document to offer ends with Cancel.
class DisplayDocumentDialog : public ui::Dialog {
public:
    // The index's files go through `files`, which tests replace to make a step fail.
    explicit DisplayDocumentDialog(ProgramSession& session, FileSystem& files = systemFileSystem());
    ~DisplayDocumentDialog() override;

    // After the dialog ended with res::IDC_NEW_FROM_ANSWERS: the chosen
    // document's answers, naming a build script that is there.
    const GivenAnswers& reusedAnswers() const { return *reused_; }

private:
    void onOpen() override;
    void onOK() override;  // Display
    void onSelectionChanged();
    void onDoubleClicked();
    void onNewFromAnswers();

    ProgramSession& session_;
    MessageBoxReporter reporter_;
    DocumentIndex index_;
    std::vector<DocumentEntry> entries_;  // as the list shows them
    std::optional<GivenAnswers> reused_;

    static const ui::MessageMap<DisplayDocumentDialog> messages;
};

}  // namespace tavrel
