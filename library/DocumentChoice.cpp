/*
 * Fills a dialog's document list and turns the selected row into a document path. `entries` ties
 * the two together: a row number in the list is an index into it, so both must keep the same order
 * and be changed together. A failed look-up leaves the selected path empty.
 */
#include "library/DocumentChoice.h"

#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "resources/ProductMessage.h"

namespace tavrel::documentChoice {

bool open(ui::Dialog& dialog, const DocumentIndex& index, std::vector<DocumentEntry>& entries,
          SelectedPath& selectedPath)
{
    // No index and an index without lines end the same way here.
    const auto listed = index.listDocuments();
    if (!listed || listed->empty()) {
        selectedPath.clear();
        tell(&dialog, "TAVREL: No documents available");
        dialog.endDialog(res::IDCANCEL);
        return false;
    }
    entries = *listed;
    fill(dialog, entries);
    return true;
}

void fill(ui::Dialog& dialog, const std::vector<DocumentEntry>& entries)
{
    dialog.resetList(res::IDC_DOCUMENT_LIST);
    for (const DocumentEntry& entry : entries)
        dialog.addListItem(res::IDC_DOCUMENT_LIST, entry.description);
    // -1 stands for no selection, which lookUpSelection turns down without a message.
    dialog.setListSelection(res::IDC_DOCUMENT_LIST, entries.empty() ? -1 : 0);
}

bool lookUpSelection(const ui::Dialog& dialog, const DocumentIndex& index, const std::vector<DocumentEntry>& entries,
                     SelectedPath& selectedPath)
{
    // Cleared first, so that no early return leaves the path of an earlier choice.
    selectedPath.clear();
    const int selected = dialog.listSelection(res::IDC_DOCUMENT_LIST);
    // With 3 entries, rows 0 to 2 pass. The sign is tested before the cast, which would turn -1
    // into a huge number.
    if (selected < 0 || static_cast<std::size_t>(selected) >= entries.size())
        return false;
    const std::optional<std::string> path = index.documentPathOf(entries[static_cast<std::size_t>(selected)]);
    // A path the buffer would cut could name another file.
    if (!path || path->size() > selectedPath.capacity) {
        tell(&dialog, "TAVREL: Unable to get file name");
        return false;
    }
    selectedPath = *path;
    return true;
}

}  // namespace tavrel::documentChoice
