#pragma once

#include "library/DocumentIndex.h"
#include "platform/FixedText.h"
#include "platform/Settings.h"
#include "platform/ui/Dialog.h"

#include <string>
#include <string_view>
#include <vector>

// What the display and remove dialogs share: their list of descriptions and
// the look-up of the selected document.
namespace tavrel::documentChoice {

// The chosen document's program path, kept for the whole run (the session's
// selectedDocumentPath).
using SelectedPath = FixedText<settings::listedDocumentFolderCapacity>;

// Lists the index's documents in the dialog and keeps them in `entries`. An
// index without a line has nothing to choose from: the user is told, no path
// from an earlier choice is left in `selectedPath`, and the dialog ends with
// Cancel (false).
bool open(ui::Dialog& dialog, const DocumentIndex& index, std::vector<DocumentEntry>& entries,
          SelectedPath& selectedPath);

// Fills the list with the entries' descriptions and selects the first.
void fill(ui::Dialog& dialog, const std::vector<DocumentEntry>& entries);

// `selectedPath` becomes the path of the selected entry as the list shows it,
// whatever the index holds by now. On failure the user is told and it becomes
// empty; an empty list selects nothing, silently.
bool lookUpSelection(const ui::Dialog& dialog, const DocumentIndex& index, const std::vector<DocumentEntry>& entries,
                     SelectedPath& selectedPath);

}  // namespace tavrel::documentChoice
