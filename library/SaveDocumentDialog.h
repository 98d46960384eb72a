#pragma once

#include "library/DocumentIndex.h"
#include "library/MessageBoxReporter.h"
#include "platform/ui/Dialog.h"
#include "resources/ProgramSession.h"

#include <cstddef>
#include <string>

namespace tavrel {

// At the end of an interview: the user describes the new document, and Save
// stores the document's bytes, merged already, as a new numbered document with
// its line in the index. The descriptions of the documents saved before are
// listed for reference. The dialog stays open when the save fails.
class SaveDocumentDialog : public ui::Dialog {
public:
    // The index's files go through `files`, which tests replace to make a step
    // fail. The answers file's bytes, when given, are saved beside the document.
    explicit SaveDocumentDialog(ProgramSession& session, std::string documentBytes = {},
                                FileSystem& files = systemFileSystem(), std::string answersBytes = {});
    ~SaveDocumentDialog() override;

    // After Save: the native path of the document written.
    const std::string& savedDocumentPath() const { return savedPath_; }

private:
    void onOpen() override;
    void onOK() override;  // Save

    MessageBoxReporter reporter_;
    const ProgramSession& session_;
    DocumentIndex index_;
    std::string documentBytes_;
    std::string answersBytes_;
    std::string savedPath_;
};

}  // namespace tavrel
