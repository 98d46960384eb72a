#include "library/SelectedDocument.h"

namespace tavrel {

FixedText<79> selectedDocumentPath;

}  // namespace tavrel
