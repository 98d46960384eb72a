#pragma once

#include "catalogue/DocumentList.h"
#include "platform/ChosenDocument.h"
#include "platform/FixedText.h"
#include "platform/Settings.h"

namespace tavrel {

// The program-wide values that outlive any one dialog. Start-up owns the one
// session of a run and hands it to the main menu, which hands it on to every
// dialog that reads or writes one of them.
struct ProgramSession {
    // The document chosen last, for every interview of it: its build script's
    // program path and its title, the caption of every question dialog. The
    // category dialog writes them before an interview, New from answers from
    // the answers file, and the next Create offers the same document again.
    ScriptPathText scriptPath;
    CaptionText dialogCaption;
    // The catalogue's path as the last settings check read it.
    CataloguePathText idxFileValue;
    // The folder of the document list the category dialog opened most recently.
    FixedText<storedTextCapacity> documentListFolder;
    // The document chosen in the display or remove dialog: the program path
    // the index look-up gave ("DOC\7.wri"; nativePath turns it into the file's
    // own), or empty when no document is selected.
    FixedText<settings::listedDocumentFolderCapacity> selectedDocumentPath;
};

}  // namespace tavrel
