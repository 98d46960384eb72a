#pragma once

#include "platform/FixedText.h"
#include "platform/Settings.h"

namespace tavrel {

// The document chosen in the display or remove dialog, for the whole run: the
// program path the index look-up gave ("DOC\7.wri"; nativePath turns it into
// the file's own), or empty when no document is selected.
extern FixedText<settings::listedDocumentFolderCapacity> selectedDocumentPath;

}  // namespace tavrel
