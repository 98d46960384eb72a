/*
 * Runs the dialog in which the user picks a saved document to open, or starts a new one from an
 * old one's answers. Every change of selection looks the document up again and writes its path
 * into the session, so the caller reads the choice there and not from the dialog. The result code
 * tells it which of the two was asked for. For a new document the parsed answers are also kept in
 * the dialog.
 */
#include "library/DisplayDocumentDialog.h"

#include "library/DocumentChoice.h"
#include "platform/ChosenDocument.h"
#include "platform/ProgramPath.h"
#include "platform/TextFile.h"
#include "platform/ui/Application.h"
#include "resources/ProgramSettings.h"
#include "resources/ResourceIds.h"
#include "resources/ProductMessage.h"

namespace tavrel {

namespace {

constexpr std::string_view answersUnreadable = "TAVREL: The answers file of this document cannot be read";

}  // namespace

// The index refers to the session's catalogue path and to `reporter_`, so the session must outlive
// the dialog and `reporter_` must stay declared before `index_`.
DisplayDocumentDialog::DisplayDocumentDialog(ProgramSession& session, FileSystem& files)
    : ui::Dialog(res::IDD_DISPLAY_DOCUMENT, nullptr, &messages), session_(session),
      index_(reporter_, session.idxFileValue, files)
{
    checkProgramSettings(session_);
}

DisplayDocumentDialog::~DisplayDocumentDialog() = default;

void DisplayDocumentDialog::onOpen()
{
    // On false the dialog has already been ended with Cancel.
    if (!documentChoice::open(*this, index_, entries_, session_.selectedDocumentPath))
        return;
    if (!documentChoice::lookUpSelection(*this, index_, entries_, session_.selectedDocumentPath)) {
        endDialog(res::IDCANCEL);
        return;
    }
    setFocusTo(res::IDC_DOCUMENT_LIST);
    ui::centreOnScreen(*this);
}

void DisplayDocumentDialog::onOK() { endDialog(res::IDOK); }

void DisplayDocumentDialog::onSelectionChanged()
{
    documentChoice::lookUpSelection(*this, index_, entries_, session_.selectedDocumentPath);
}

void DisplayDocumentDialog::onDoubleClicked()
{
    // A failed look-up has told the user and emptied the path, so the dialog stays open for
    // another choice.
    if (documentChoice::lookUpSelection(*this, index_, entries_, session_.selectedDocumentPath))
        endDialog(res::IDOK);
}

// The answers file is read as any file of the product may be hostile; the
// script it names is run only under the rules the catalogue's choice obeys.
void DisplayDocumentDialog::onNewFromAnswers()
{
    if (!documentChoice::lookUpSelection(*this, index_, entries_, session_.selectedDocumentPath))
        return;
    // For "DOC\7.wri" this is "DOC\7.ans".
    const std::string answersFile = answersPathFor(session_.selectedDocumentPath.view());
    const std::string answersPath = nativePathForReading(answersFile, session_.idxFileValue.view());
    ReadRefusal refusal = ReadRefusal::none;
    const std::optional<std::string> bytes = readFileBytes(answersPath, {}, &refusal);
    if (!bytes) {
        // Only a file that cannot be opened counts as a document without answers; any other
        // refusal is reported as unreadable.
        tell(this, refusal == ReadRefusal::cannotOpen ? "TAVREL: This document was saved without its answers"
                                                      : std::string(answersUnreadable));
        return;
    }
    AnswersFileFault fault;
    std::optional<GivenAnswers> answers = GivenAnswers::parse(*bytes, fault);
    if (!answers) {
        tell(this, std::string(answersUnreadable) + " (<" + answersFile + ">, line " + std::to_string(fault.line) +
                       "): " + fault.text);
        return;
    }
    const std::string& script = answers->script();
    // Tested before the script is opened, so that a path outside the folder is not even tried.
    if (!liesInDataFolder(script, session_.idxFileValue.view())) {
        tell(this, "TAVREL: The document's build script is outside the product's folder");
        return;
    }
    // The reader is dropped at once: opening it only proves that the script can be read.
    if (script.empty() || script.size() > ScriptPathText::capacity ||
        !TextReader::openFile(nativePathForReading(script, session_.idxFileValue.view()))) {
        tell(this, "TAVREL: The build script of this document is no longer there");
        return;
    }
    // Offered in the library's set, whatever set the file was written in;
    // an answer that set cannot write is marked, to be asked afresh.
    reused_ = answers->inSet(ui::textCharset());
    // `reused_` must be filled by now, since reusedAnswers() dereferences it without a check.
    endDialog(res::IDC_NEW_FROM_ANSWERS);
}

const ui::MessageMap<DisplayDocumentDialog> DisplayDocumentDialog::messages = {
    { res::IDC_NEW_FROM_ANSWERS, ui::Notify::Clicked, &DisplayDocumentDialog::onNewFromAnswers },
    { res::IDC_DOCUMENT_LIST, ui::Notify::SelectionChanged, &DisplayDocumentDialog::onSelectionChanged },
    { res::IDC_DOCUMENT_LIST, ui::Notify::DoubleClicked, &DisplayDocumentDialog::onDoubleClicked },
};

}  // namespace tavrel
