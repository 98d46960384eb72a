#pragma once

#include "library/DocumentIndex.h"
#include "library/MessageBoxReporter.h"
#include "platform/ui/Dialog.h"
#include "resources/ProgramSession.h"

#include <vector>

#include <vector>

namespace tavrel {

// Lists the saved documents and removes them one at a time, index line and
// file, each after the user has confirmed it. The line removed is the one the
// user chose, found by its file name and description wherever it stands by
// then: another user may have changed the index meanwhile. It stays open
// until the user cancels it.
class RemoveDocumentDialog : public ui::Dialog {
public:
    // The index's files go through `files`, which tests replace to make a step fail.
    explicit RemoveDocumentDialog(ProgramSession& session, FileSystem& files = systemFileSystem());
    ~RemoveDocumentDialog() override;

private:
    void onOpen() override;
    void onOK() override;  // Remove
    void onSelectionChanged();
    void onDoubleClicked();
    void showList();

    ProgramSession& session_;
    MessageBoxReporter reporter_;
    DocumentIndex index_;
    std::vector<DocumentEntry> entries_;  // as the list shows them

    static const ui::MessageMap<RemoveDocumentDialog> messages;
};

}  // namespace tavrel
