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
void tell(const ui::Dialog& owner, std::string_view text);

// Fills the list with the descriptions and selects the first.
void fill(ui::Dialog& dialog, const std::vector<std::string>& descriptions);

// selectedDocumentPath becomes the path of the selected entry. On failure the
// user is told and it becomes empty; an empty list selects nothing, silently.
bool lookUpSelection(const ui::Dialog& dialog, const DocumentIndex& index);

}  // namespace tavrel::documentChoice
