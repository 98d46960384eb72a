#pragma once

#include "app/ProgramSettings.h"
#include "library/DocumentIndex.h"
#include "library/MessageBoxReporter.h"
#include "platform/ui/Dialog.h"

#include <cstddef>

namespace tavrel {

// At the end of an interview: the user describes the new document, and Save
// adds its line to the document index. The descriptions of the documents
// saved before are listed for reference. The dialog stays open when the line
// cannot be added.
class SaveDocumentDialog : public ui::Dialog, private ProgramSettings {
public:
    static constexpr std::size_t descriptionCapacity = 127;

    // The index's files go through `files`, which tests replace to make a step fail.
    explicit SaveDocumentDialog(FileSystem& files = systemFileSystem());
    ~SaveDocumentDialog() override;

private:
    void onOpen() override;
    void onOK() override;  // Save

    MessageBoxReporter reporter_;
    DocumentIndex index_;
};

}  // namespace tavrel
