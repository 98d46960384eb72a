#pragma once

#include "library/DocumentIndex.h"
#include "platform/ui/Dialog.h"

#include <string>
#include <string_view>
#include <vector>

// What the display and remove dialogs share: their list of descriptions and
// the look-up of the selected document.
namespace tavrel::documentChoice {

// A message box owned by `owner` with the program's caption, OK and no icon.

// Fills the list with the entries' descriptions and selects the first.
void fill(ui::Dialog& dialog, const std::vector<DocumentEntry>& entries);

// selectedDocumentPath becomes the path of the selected entry as the list
// shows it, whatever the index holds by now. On failure the user is told and
// it becomes empty; an empty list selects nothing, silently.
bool lookUpSelection(const ui::Dialog& dialog, const DocumentIndex& index, const std::vector<DocumentEntry>& entries);

}  // namespace tavrel::documentChoice
