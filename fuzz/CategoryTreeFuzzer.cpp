// The category tree's opening and closing over a click sequence, twice per
// input:
//
// - over an arbitrary catalogue and document list (the input's first and
//   second part) with clicks from its third part: the two lists always have
//   the same length, every change is the one the tree reports, a document
//   list closed right after it was opened goes back exactly to the lists
//   before, and a saved tree comes back as it was;
// - over a well-formed catalogue grown from the input bytes, against a model
//   that knows which nodes are open: after every click the lists are exactly
//   the open tree, so a close removes exactly the block that was opened,
//   with everything opened below it.
//
// Inputs are "catalogue", "--tavrel-fuzz-part--" line, "document list",
// the same line, "clicks"; the document list is the file \l.lst beside the
// catalogue.

#include "catalogue/CategoryTree.h"
#include "catalogue/DocumentList.h"
#include "catalogue/ListStateFile.h"
#include "fuzz/FuzzFolder.h"
#include "platform/Settings.h"

#include <map>
#include <set>

using namespace tavrel;

namespace {

// One click of the sequence; the dialog double-clicks only the item the
// first click of the two has selected.
enum class Click { select, doubleClick, activateOnly, acceptAndReopen };

// A bound on clicks per input keeps one input from running for seconds.
constexpr std::size_t maxClicks = 64;

// Saving writes and reads a file, so it is one click in eight.
Click clickFrom(unsigned byte)
{
    return byte % 8 == 7 ? Click::acceptAndReopen : static_cast<Click>(byte % 3);
}

class ByteSource {
public:
    explicit ByteSource(std::string_view bytes) : bytes_(bytes) {}
    bool empty() const { return at_ >= bytes_.size(); }
    unsigned next()
    {
        if (bytes_.empty())
            return 0;
        return static_cast<unsigned char>(bytes_[at_++ % bytes_.size()]);
    }
    std::size_t used() const { return at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

struct Choice {
    ScriptPathText scriptPath;
    CaptionText caption;
    FixedText<storedTextCapacity> documentListFolder;
    TreeChoice view() { return {scriptPath, caption, documentListFolder}; }
};

// Paths of lists that begin with "\" are found beside the catalogue.
const std::string& cataloguePath()
{
    static const std::string path = (fuzz::scratchFolder("category-tree") / "catalogue.cat").string();
    return path;
}

// The change reported is the change made: the items before `position` and
// those after the removed ones are unchanged, the removed ones are gone and
// the inserted ones stand in their place.
void checkChange(const TreeLists& before, const TreeLists& after, const TreeChange& change)
{
    TAVREL_FUZZ_CHECK(after.visible.size() == after.hidden.size());
    TAVREL_FUZZ_CHECK(change.removed == 0 || change.inserted == 0);
    TAVREL_FUZZ_CHECK(change.position + change.removed <= before.hidden.size());
    TAVREL_FUZZ_CHECK(after.hidden.size() == before.hidden.size() - change.removed + change.inserted);
    for (const auto list : {&TreeLists::visible, &TreeLists::hidden}) {
        const std::vector<std::string>& b = before.*list;
        const std::vector<std::string>& a = after.*list;
        for (std::size_t i = 0; i < change.position; ++i)
            TAVREL_FUZZ_CHECK(a[i] == b[i]);
        for (std::size_t i = change.position + change.removed; i < b.size(); ++i)
            TAVREL_FUZZ_CHECK(a[i - change.removed + change.inserted] == b[i]);
    }
}

bool isNodeWithList(std::string_view stored)
{
    return !isDocumentEntry(stored) && firstWord(stored).find('D') != std::string_view::npos;
}

// One click on `tree`, with the invariants every catalogue keeps.
Activation clickArbitrary(CategoryTree& tree, Click click, std::size_t position)
{
    const TreeLists before = tree.lists();
    if (click == Click::select || click == Click::doubleClick) {
        const std::size_t shown = tree.select(position);
        TAVREL_FUZZ_CHECK(tree.lists() == before);
        if (position < before.hidden.size())
            TAVREL_FUZZ_CHECK(shown == position || (shown == position + 1 && shown < before.hidden.size()));
        else
            TAVREL_FUZZ_CHECK(shown == position);
        if (click == Click::select)
            return {};
        position = shown;
    }
    const Activation done = tree.activate(position);
    if (done.kind != Activation::Kind::changed) {
        TAVREL_FUZZ_CHECK(tree.lists() == before);
        if (done.kind == Activation::Kind::chosen)
            TAVREL_FUZZ_CHECK(position < before.hidden.size() && isDocumentEntry(before.hidden[position]));
        return done;
    }
    checkChange(before, tree.lists(), done.change);

    // A document list whose entries are all documents closes again to
    // exactly the lists it was opened from.
    const bool openedList = done.change.inserted > 0 && isNodeWithList(before.hidden[position]);
    if (openedList) {
        bool allDocuments = true;
        for (std::size_t i = 0; i < done.change.inserted; ++i)
            allDocuments = allDocuments && isDocumentEntry(tree.lists().hidden[position + 1 + i]);
        if (allDocuments) {
            CategoryTree probe(tree);
            const Activation closed = probe.activate(position);
            TAVREL_FUZZ_CHECK(closed.kind == Activation::Kind::changed);
            TAVREL_FUZZ_CHECK((closed.change == TreeChange{position + 1, done.change.inserted, 0}));
            TAVREL_FUZZ_CHECK(probe.lists() == before);
        }
    }
    return done;
}

// Saving and opening again brings back the same tree, and the state file is
// gone after the opening.
void checkReopen(const CategoryTree& tree, const std::optional<Catalogue>& catalogue, const ListStateFile& state)
{
    Choice choice;
    tree.accept(state);
    CategoryTree again(catalogue, cataloguePath(), choice.view());
    again.open(state);
    TAVREL_FUZZ_CHECK(again.lists() == tree.lists());
    TAVREL_FUZZ_CHECK(!fuzz::fs::exists(fuzz::scratchFolder("category-tree") / "list.tmp"));
}

void runArbitrary(std::string_view input, const ListStateFile& state)
{
    const fuzz::Parts outer = fuzz::splitParts(input);
    const fuzz::Parts files = fuzz::splitParts(outer.first);
    const fuzz::fs::path& folder = fuzz::scratchFolder("category-tree");
    fuzz::writeBytes(folder / "l.lst", files.second);

    const std::optional<Catalogue> catalogue(std::in_place, files.first);
    Choice choice;
    CategoryTree tree(catalogue, cataloguePath(), choice.view());
    tree.open(state);
    TAVREL_FUZZ_CHECK(tree.lists() == catalogue->topLevelNodes());

    ByteSource clicks(outer.second.empty() ? input : outer.second);
    for (std::size_t n = 0; n < maxClicks && !clicks.empty(); ++n) {
        const Click click = clickFrom(clicks.next());
        const std::size_t position = clicks.next() % (tree.size() + 1);
        if (click == Click::acceptAndReopen)
            checkReopen(tree, catalogue, state);
        else
            clickArbitrary(tree, click, position);
    }
}

// A well-formed catalogue, its document lists and what each node shows.
struct Node {
    std::string line;
    bool withList = false;  // a "D" node
    std::vector<int> children;
    std::vector<std::string> description;
    std::string listPath;                 // "D" nodes: \gN.lst
    TreeLists entries;                    // "D" nodes: what the list gives
    bool listMissing = false;
};

struct GrownCatalogue {
    std::vector<Node> nodes;
    std::vector<int> top;
    std::string text;
};

// Grows a tree of at most `maxNodes` nodes, five levels deep, from the bytes.
class Grower {
public:
    explicit Grower(ByteSource& bytes) : bytes_(bytes) {}

    GrownCatalogue grow()
    {
        const int topCount = 1 + static_cast<int>(bytes_.next() % 4);
        for (int n = 1; n <= topCount; ++n) {
            const int index = growNode({n}, false);
            result_.top.push_back(index);
            emit(index);
        }
        // A top-level "D" node is never shown.
        if (bytes_.next() % 3 == 0)
            result_.text += std::to_string(topCount + 1) + ";D; 1-<Hidden>;\\hidden.lst\n";
        return std::move(result_);
    }

private:
    static constexpr int maxNodes = 40;

    int growNode(std::vector<int> numbers, bool mayHoldList)
    {
        const int index = static_cast<int>(result_.nodes.size());
        result_.nodes.emplace_back();
        const bool withList = mayHoldList && bytes_.next() % 2 == 0;
        std::string key;
        for (int number : numbers)
            key += std::to_string(number) + ";";
        key += withList ? "D;" : "I;";
        const char depth = static_cast<char>('0' + numbers.size());
        // Blanks before and after the depth digit, as the product's catalogue has them.
        std::string line = key + " " + std::string(bytes_.next() % 2, ' ') + depth +
                           std::string(bytes_.next() % 3, ' ') + "-<Node " + key + ">";
        Node node;
        node.withList = withList;
        for (unsigned d = bytes_.next() % 3; d > 0; --d)
            node.description.push_back("About " + key + " " + std::to_string(d));
        if (withList) {
            node.listPath = "\\g" + std::to_string(index) + ".lst";
            line += ";" + node.listPath;
            node.listMissing = bytes_.next() % 8 == 0;
            growEntries(node);
        } else if (numbers.size() < 5) {
            const int count = static_cast<int>(bytes_.next() % 4);
            for (int j = 1; j <= count && result_.nodes.size() < static_cast<std::size_t>(maxNodes); ++j) {
                std::vector<int> child = numbers;
                child.push_back(j);
                const int childIndex = growNode(child, true);
                node.children.push_back(childIndex);
            }
        }
        node.line = line;
        result_.nodes[static_cast<std::size_t>(index)] = std::move(node);
        return index;
    }

    void growEntries(Node& node)
    {
        std::string list;
        for (unsigned n = bytes_.next() % 5; n > 0; --n) {
            std::string line;
            if (bytes_.next() % 6 == 0) {
                line = std::string(separatorFileName) + " -----";
            } else {
                // Unique in their first ten characters, which find a description.
                char name[16];
                std::snprintf(name, sizeof name, "d%03d.bld", ++entryCount_);
                line = std::string(name) + " Title " + std::to_string(entryCount_);
            }
            list += line + "\n";
            if (bytes_.next() % 2 == 0 && !line.starts_with(separatorFileName))
                list += "~What " + std::to_string(entryCount_) + " is\n";
            node.entries.visible.push_back("        " + line.substr(line.find(' ') + 1));
            node.entries.hidden.push_back(line + "@" + node.listPath);
        }
        const fuzz::fs::path file = fuzz::scratchFolder("category-tree") / node.listPath.substr(1);
        if (node.listMissing)
            fuzz::fs::remove(file);
        else
            fuzz::writeBytes(file, list);
    }

    // Each node's line and description, then its children's, in key order.
    void emit(int index)
    {
        const Node& node = result_.nodes[static_cast<std::size_t>(index)];
        result_.text += node.line + "\n";
        for (const std::string& line : node.description)
            result_.text += "~" + line + "\n";
        for (int child : node.children)
            emit(child);
    }

    ByteSource& bytes_;
    GrownCatalogue result_;
    int entryCount_ = 0;
};

// Which nodes are open, and the lists that makes.
class TreeModel {
public:
    explicit TreeModel(const GrownCatalogue& catalogue) : catalogue_(catalogue) { render(); }

    const TreeLists& lists() const { return lists_; }

    // The dialog's double-click on the item shown at `position`.
    void activate(std::size_t position)
    {
        const Item& item = items_[position];
        if (item.node < 0)
            return;
        const Node& node = nodeAt(item.node);
        if (node.withList && node.listMissing)
            return;
        if (!node.withList && node.children.empty())
            return;
        if (open_.contains(item.node))
            close(item.node);
        else
            open_.insert(item.node);
        render();
    }

    int nodeShownAt(std::size_t position) const { return items_[position].node; }
    const Node& nodeAt(int index) const { return catalogue_.nodes[static_cast<std::size_t>(index)]; }

private:
    struct Item {
        int node = -1;  // -1: a document entry
    };

    void close(int index)
    {
        open_.erase(index);
        for (int child : nodeAt(index).children)
            close(child);
    }

    void render()
    {
        lists_ = {};
        items_.clear();
        for (int index : catalogue_.top)
            show(index);
    }

    void show(int index)
    {
        const Node& node = nodeAt(index);
        lists_.visible.push_back(nodeDisplayText(node.line));
        lists_.hidden.push_back(node.line);
        items_.push_back({index});
        if (!open_.contains(index))
            return;
        for (int child : node.children)
            show(child);
        for (std::size_t i = 0; i < node.entries.hidden.size(); ++i) {
            lists_.visible.push_back(node.entries.visible[i]);
            lists_.hidden.push_back(node.entries.hidden[i]);
            items_.push_back({});
        }
    }

    const GrownCatalogue& catalogue_;
    std::set<int> open_;
    TreeLists lists_;
    std::vector<Item> items_;
};

void runGrown(std::string_view input, const ListStateFile& state)
{
    ByteSource bytes(input);
    const GrownCatalogue grown = Grower(bytes).grow();
    const std::optional<Catalogue> catalogue(std::in_place, grown.text);
    Choice choice;
    CategoryTree tree(catalogue, cataloguePath(), choice.view());
    tree.open(state);
    TreeModel model(grown);
    TAVREL_FUZZ_CHECK(tree.lists() == model.lists());

    for (std::size_t n = 0; n < maxClicks && bytes.used() < input.size() + 2 * maxClicks; ++n) {
        const Click click = clickFrom(bytes.next());
        const std::size_t position = bytes.next() % (tree.size() + 1);
        if (click == Click::acceptAndReopen) {
            checkReopen(tree, catalogue, state);
            continue;
        }
        const Activation done = clickArbitrary(tree, click, position);
        if (click == Click::select || position >= model.lists().hidden.size()) {
            TAVREL_FUZZ_CHECK(tree.lists() == model.lists());
            continue;
        }
        // The item the double-click acts on: a separator hands it on, once.
        std::size_t acted = position;
        const auto& hidden = model.lists().hidden;
        if (click == Click::doubleClick && hidden[acted].starts_with(separatorFileName) && acted + 1 < hidden.size())
            ++acted;
        const int node = model.nodeShownAt(acted);
        if (node >= 0) {
            const Node& shown = model.nodeAt(node);
            if (click == Click::doubleClick)
                TAVREL_FUZZ_CHECK(tree.description() == shown.description);
            TAVREL_FUZZ_CHECK((done.kind == Activation::Kind::listMissing) == (shown.withList && shown.listMissing));
            if (done.kind == Activation::Kind::listMissing)
                TAVREL_FUZZ_CHECK(done.listPath == shown.listPath);
            model.activate(acted);
        } else if (!hidden[acted].starts_with(separatorFileName)) {
            TAVREL_FUZZ_CHECK(done.kind == Activation::Kind::chosen);
            const std::string_view stored = hidden[acted];
            TAVREL_FUZZ_CHECK(choice.scriptPath.view() == "\\" + std::string(firstWord(stored)));
            TAVREL_FUZZ_CHECK(model.lists().visible[acted].substr(8) == choice.caption.view());
        } else {
            TAVREL_FUZZ_CHECK(done.kind == Activation::Kind::nothing);
        }
        TAVREL_FUZZ_CHECK(tree.lists() == model.lists());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const fuzz::fs::path& folder = fuzz::scratchFolder("category-tree");
    const ListStateFile state(folder.string(), cataloguePath());
    TAVREL_FUZZ_CHECK(state.programPath().has_value());

    runArbitrary(input, state);
    runGrown(input, state);
    return 0;
}
