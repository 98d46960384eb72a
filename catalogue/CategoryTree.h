#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLine.h"
#include "catalogue/DocumentList.h"
#include "platform/ChosenDocument.h"
#include "platform/FixedText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {

class ListStateFile;

// The buffers a choice in the tree is left in, which outlive the tree: the
// chosen build script and the document's title (scriptPath and
// dialogCaption), and the folder of the document list opened most recently
// (documentListFolder), the folder of a chosen document whose entry does not
// name its own list.
struct TreeChoice {
    ScriptPathText& scriptPath;
    CaptionText& dialogCaption;
    FixedText<storedTextCapacity>& documentListFolder;
};

// How the lists changed: `removed` items went at `position`, then `inserted`
// items took their place, found in lists() from `position` on. The category
// dialog makes the same change to its list boxes.
struct TreeChange {
    std::size_t position = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;

    friend bool operator==(const TreeChange&, const TreeChange&) = default;
};

// What a double-click came to.
struct Activation {
    enum class Kind {
        nothing,      // no item, a node without children, a separator
        changed,      // a node opened or closed: see `change`
        chosen,       // a document: the caller goes on as for OK
        listMissing,  // a "D" node whose list cannot be read: `listPath`
    };
    Kind kind = Kind::nothing;
    TreeChange change;
    std::string listPath;
};

// The catalogue as the category dialog shows it, without any window: two
// lists of the same length, the display texts and the stored texts of the
// tree's items, position by position, and what the user's clicks do to them
// and to the choice.
class CategoryTree {
public:
    // Without a catalogue the tree stays empty. `cataloguePath` is where it
    // was read from: the product's lists and scripts lie below its folder.
    CategoryTree(std::optional<Catalogue> catalogue, std::string_view cataloguePath, TreeChoice choice);

    bool hasCatalogue() const { return catalogue_.has_value(); }
    const TreeLists& lists() const { return lists_; }
    std::size_t size() const { return lists_.hidden.size(); }

    // The tree as it was saved at the last choice (the file is then gone),
    // else the top-level nodes.
    void open(const ListStateFile& state);

    // The user selected item `position`. Gives the item that is selected in
    // the end: a separator hands the selection on to the item below it, once.
    std::size_t select(std::size_t position);
    const std::vector<std::string>& description() const { return description_; }

    // The user double-clicked while item `position` was selected.
    Activation activate(std::size_t position);

    // The last document chosen names a build script outside the product's
    // data folder, so it was not taken.
    bool choiceOutsideProduct() const { return choiceOutsideProduct_; }

    // Whether a double-click on item `position` would open it or close it;
    // documents, separators and nodes without children are neither.
    enum class NodeState { none, closed, open };
    NodeState nodeState(std::size_t position) const;

    // OK: the lists are saved for the next opening, and the answer is whether
    // a document has been chosen.
    bool accept(const ListStateFile& state) const;

private:
    void chooseDocument(std::size_t position);
    Activation toggleDocumentList(std::size_t position);
    Activation toggleNode(std::size_t position);
    std::optional<std::size_t> openChildren(std::size_t position) const;
    TreeChange insert(std::size_t position, const TreeLists& items);
    TreeChange remove(std::size_t position, std::size_t count);
    std::size_t openBlockEnd(std::size_t firstChild) const;

    std::optional<Catalogue> catalogue_;
    std::string cataloguePath_;
    TreeChoice choice_;
    TreeLists lists_;
    std::vector<std::string> description_;
    bool choiceOutsideProduct_ = false;
};

}  // namespace tavrel
