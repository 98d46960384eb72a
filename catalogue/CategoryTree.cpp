/*
 * Keeps the category tree as a flat list of the items now showing and works out what selecting or
 * activating one does to it. open() comes first and fills the list from the saved state or,
 * failing that, from the catalogue's top level. select() and activate() both set the choice;
 * activate() may also open or close a node, and returns the change for the caller to repeat on its
 * own display. Which nodes are open isn't stored: it is read off the items in the list. accept()
 * saves the lists and tells whether the choice is a document.
 */
#include "catalogue/CategoryTree.h"
#include "catalogue/DocumentList.h"
#include "catalogue/ListStateFile.h"
#include "platform/ProgramPath.h"
#include "platform/AsciiText.h"

#include <algorithm>

namespace tavrel {


namespace {

bool isSeparator(std::string_view storedText) { return storedText.find(separatorFileName) != std::string_view::npos; }

// A list's folder: its path without the last "\" and what follows it.
std::string_view listFolderOf(std::string_view listPath)
{
    const std::size_t backslash = listPath.rfind('\\');
    return backslash == std::string_view::npos ? std::string_view() : listPath.substr(0, backslash);
}

// The first character of a level mark that is not a blank, or 0.
char depthCharacter(std::string_view mark)
{
    const std::size_t at = mark.find_first_not_of(' ');
    return at == std::string_view::npos ? '\0' : mark[at];
}

}  // namespace

CategoryTree::CategoryTree(std::optional<Catalogue> catalogue, std::string_view cataloguePath, TreeChoice choice)
    : catalogue_(std::move(catalogue)), cataloguePath_(cataloguePath), choice_(choice)
{
}

void CategoryTree::open(const ListStateFile& state)
{
    description_.clear();
    if (!catalogue_)
        return;
    std::optional<TreeLists> saved = state.restoreListState();
    lists_ = saved ? std::move(*saved) : catalogue_->topLevelNodes();
}

// Returns where the selection ends up, which the caller must then show, since a separator passes
// it on to the item below. It moves one step at most: with separators at 3 and 4, selecting 3
// gives 4, which counts as no choice.
std::size_t CategoryTree::select(std::size_t position)
{
    description_.clear();
    choiceOutsideProduct_ = false;
    if (position >= size())
        return position;
    if (isSeparator(lists_.hidden[position]) && position + 1 < size())
        ++position;
    const std::string& stored = lists_.hidden[position];
    // A separator that keeps the selection is no document: OK must not take
    // its made-up file name for a build script.
    if (isSeparator(stored)) {
        choice_.scriptPath.clear();
        return position;
    }
    const std::string_view word = firstWord(stored);
    // For a node this puts its key, such as "1;2;I;", into scriptPath; that has no ".", so
    // accept() doesn't take it for a document. For a document, chooseDocument() replaces or clears
    // it.
    if (!word.empty())
        choice_.scriptPath = word;
    if (isDocumentEntry(stored)) {
        chooseDocument(position);
        description_ = documentDescription(stored, cataloguePath_);
    } else if (catalogue_ && !word.empty()) {
        description_ = catalogue_->nodeDescription(word);
    }
    return position;
}

// The build script lies beside the list the entry came from. A path too long
// for scriptPath is not cut, since a cut path could name another file: the
// entry then counts as no choice.
void CategoryTree::chooseDocument(std::size_t position)
{
    const std::string& stored = lists_.hidden[position];
    // An entry with "@" carries the path of its list: "will.scr @forms\wills.lst" gives the folder
    // "forms". Without it, the folder kept in documentListFolder is used.
    const std::size_t at = stored.rfind('@');
    const std::string_view folder = at == std::string::npos ? choice_.documentListFolder.view()
                                                            : listFolderOf(std::string_view(stored).substr(at + 1));
    const std::optional<std::string> path = composePath(folder, firstWord(stored), choice_.scriptPath.capacity);
    // The saved tree may have been written by someone else: the script a
    // title names must be the product's own.
    choiceOutsideProduct_ = path && at != std::string::npos && !liesInDataFolder(*path, cataloguePath_);
    // The flag stays set while the path is cleared, so that the caller can tell a refused script
    // from no choice at all.
    if (!path || choiceOutsideProduct_) {
        choice_.scriptPath.clear();
        return;
    }
    choice_.scriptPath = *path;
    const std::string& shown = lists_.visible[position];
    const std::size_t title = shown.find_first_not_of(' ');
    choice_.dialogCaption = title == std::string::npos ? std::string_view() : std::string_view(shown).substr(title);
}

Activation CategoryTree::activate(std::size_t position)
{
    choiceOutsideProduct_ = false;
    if (position >= size())
        return {};
    const std::string& stored = lists_.hidden[position];
    if (isSeparator(stored)) {
        choice_.scriptPath.clear();
        return {};
    }
    const std::string_view word = firstWord(stored);
    if (!word.empty())
        choice_.scriptPath = word;
    if (isDocumentEntry(stored)) {
        chooseDocument(position);
        // This is returned even if chooseDocument() has just cleared the path; the caller learns
        // of that from choiceOutsideProduct() or from accept(), which is then false.
        return {Activation::Kind::chosen, {}, {}};
    }
    if (word.find('D') != std::string_view::npos)
        return toggleDocumentList(position);
    return toggleNode(position);
}

// The list counts as open when a document entry stands right below its node. With the node at 4
// and entries at 5 to 7, `first` is 5 and `end` is 8, so three items go.
Activation CategoryTree::toggleDocumentList(std::size_t position)
{
    const std::size_t first = position + 1;
    if (first < size() && isDocumentEntry(lists_.hidden[first])) {
        std::size_t end = first;
        while (end < size() && isDocumentEntry(lists_.hidden[end]))
            ++end;
        return {Activation::Kind::changed, remove(first, end - first), {}};
    }
    const std::string_view listPath = documentListPath(lists_.hidden[position]);
    const std::optional<TreeLists> entries = readDocumentList(listPath, cataloguePath_);
    if (!entries)
        return {Activation::Kind::listMissing, {}, std::string(listPath)};
    // listPath is a view that may look into the stored text, so the folder is set before insert()
    // shifts the strings.
    choice_.documentListFolder = listFolderOf(listPath);
    return {Activation::Kind::changed, insert(first, *entries), {}};
}

// Makes the same distinctions as activate() but changes nothing, so a key can be held to one
// direction. A "D" node with no entries below it counts as closed without a look at whether its
// list can be read.
CategoryTree::NodeState CategoryTree::nodeState(std::size_t position) const
{
    if (position >= size())
        return NodeState::none;
    const std::string& stored = lists_.hidden[position];
    if (isSeparator(stored) || isDocumentEntry(stored))
        return NodeState::none;
    if (firstWord(stored).find('D') != std::string_view::npos) {
        const std::size_t first = position + 1;
        return first < size() && isDocumentEntry(lists_.hidden[first]) ? NodeState::open : NodeState::closed;
    }
    if (!catalogue_ || catalogue_->firstChildLine(stored).kind != FirstChild::Kind::node)
        return NodeState::none;
    return openChildren(position) ? NodeState::open : NodeState::closed;
}

// Where the first child of the "I" node at `position` stands, when the node
// is open: the first item, from the top, that begins with its line.
std::optional<std::size_t> CategoryTree::openChildren(std::size_t position) const
{
    // The caller must already know that there is a catalogue and that the first child is a node;
    // otherwise there is no line to look for.
    const FirstChild child = catalogue_->firstChildLine(lists_.hidden[position]);
    const auto open = std::find_if(lists_.hidden.begin(), lists_.hidden.end(),
                                   [&](const std::string& item) { return startsWithIgnoringCase(item, child.line); });
    if (open == lists_.hidden.end())
        return std::nullopt;
    return static_cast<std::size_t>(open - lists_.hidden.begin());
}

Activation CategoryTree::toggleNode(std::size_t position)
{
    if (!catalogue_)
        return {};
    const FirstChild child = catalogue_->firstChildLine(lists_.hidden[position]);
    if (child.kind != FirstChild::Kind::node)
        return {};
    if (const std::optional<std::size_t> firstChild = openChildren(position))
        return {Activation::Kind::changed, remove(*firstChild, openBlockEnd(*firstChild) - *firstChild), {}};

    TreeLists children;
    std::optional<std::string> line = child.line;
    while (line) {
        children.visible.push_back(nodeDisplayText(*line));
        children.hidden.push_back(std::move(*line));
        // The line has just been moved into the list, so its sibling is looked up from there.
        // Children "1;1;I;" and "1;2;D;" with no third one end the loop after two.
        line = catalogue_->nextSiblingLine(children.hidden.back());
    }
    return {Activation::Kind::changed, insert(position + 1, children), {}};
}

// The end of the block that an open node's children and everything opened
// below them make, from the first child at `firstChild` on.
std::size_t CategoryTree::openBlockEnd(std::size_t firstChild) const
{
    // With a first child "1;1;I; 2-Leases", `sameLevel` is "2-" and `depth` is '2'. Items
    // containing "2-", document entries and items marked '3' stay in the block; one marked '1', or
    // with no digit as its mark, ends it.
    const std::optional<std::string_view> mark = levelMark(lists_.hidden[firstChild]);
    if (!mark)
        return firstChild;
    const std::string sameLevel = std::string(*mark) + "-";
    const char depth = depthCharacter(sameLevel);
    std::size_t end = firstChild + 1;
    for (; end < size(); ++end) {
        const std::string& stored = lists_.hidden[end];
        if (stored.find(sameLevel) != std::string::npos || isDocumentEntry(stored))
            continue;
        const std::optional<std::string_view> itsMark = levelMark(stored);
        const char itsDepth = itsMark ? depthCharacter(*itsMark) : '\0';
        if (!isDigit(itsDepth) || itsDepth < depth)
            break;
    }
    return end;
}

// Both lists change at the same position, which keeps item p of one matched to item p of the
// other; the two lists in `items` must therefore be equally long.
TreeChange CategoryTree::insert(std::size_t position, const TreeLists& items)
{
    const auto at = static_cast<std::ptrdiff_t>(position);
    lists_.visible.insert(lists_.visible.begin() + at, items.visible.begin(), items.visible.end());
    lists_.hidden.insert(lists_.hidden.begin() + at, items.hidden.begin(), items.hidden.end());
    return {position, 0, items.hidden.size()};
}

TreeChange CategoryTree::remove(std::size_t position, std::size_t count)
{
    const auto from = static_cast<std::ptrdiff_t>(position);
    const auto to = static_cast<std::ptrdiff_t>(position + count);
    lists_.visible.erase(lists_.visible.begin() + from, lists_.visible.begin() + to);
    lists_.hidden.erase(lists_.hidden.begin() + from, lists_.hidden.begin() + to);
    return {position, count, 0};
}

bool CategoryTree::accept(const ListStateFile& state) const
{
    state.saveListState(lists_.visible, lists_.hidden);
    return choice_.scriptPath.view().find('.') != std::string_view::npos;
}

}  // namespace tavrel
