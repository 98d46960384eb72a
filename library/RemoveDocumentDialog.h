#pragma once

#include "app/ProgramSettings.h"
#include "library/DocumentIndex.h"
#include "library/MessageBoxReporter.h"
#include "platform/ui/Dialog.h"

namespace tavrel {

// Lists the saved documents and removes them one at a time, file and index
// line, each after the user has confirmed it. It stays open until the user
// cancels it.
class RemoveDocumentDialog : public ui::Dialog, private ProgramSettings {
public:
    // The index's files go through `files`, which tests replace to make a step fail.
    explicit RemoveDocumentDialog(FileSystem& files = systemFileSystem());
    ~RemoveDocumentDialog() override;

private:
    void onOpen() override;
    void onOK() override;  // Remove
    void onSelectionChanged();
    void onDoubleClicked();

    MessageBoxReporter reporter_;
    DocumentIndex index_;

    static const ui::MessageMap<RemoveDocumentDialog> messages;
};

}  // namespace tavrel
