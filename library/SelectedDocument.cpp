/*
 * Gives the path variable declared in the header its single definition.
 */
#include "library/SelectedDocument.h"

namespace tavrel {

FixedText<settings::listedDocumentFolderCapacity> selectedDocumentPath;

}  // namespace tavrel
