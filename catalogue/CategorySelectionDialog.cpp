#include "catalogue/CategorySelectionDialog.h"

#include "platform/Profile.h"
#include "platform/Settings.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "resources/ProductMessage.h"
#include "resources/Messages.h"

#include <chrono>
#include <string>

namespace tavrel {

namespace {

constexpr const char dialogTitle[] = "Document Category Selection";

}  // namespace

CategorySelectionDialog::CategorySelectionDialog(ProgramSession& session, ui::Dialog* parent, int applicationCode)
    : ui::Dialog(res::IDD_CATEGORY_SELECTION, parent, &messages),
      session_(session),
      cataloguePath_(session.idxFileValue.view()),
      applicationCode_(applicationCode)
{
}

CategorySelectionDialog::~CategorySelectionDialog() = default;

void CategorySelectionDialog::onOpen()
{
    ui::centreOnScreen(*this);
    setCaption(dialogTitle);
    setFocusTo(res::IDC_CATEGORY_TREE);
    showItem(res::IDC_CATEGORY_EXAMPLE, false);
    enableItem(res::IDC_CATEGORY_EXAMPLE, false);

    tree_.emplace(Catalogue::open(cataloguePath_.view()), cataloguePath_.view(),
                  TreeChoice{session_.scriptPath, session_.dialogCaption, session_.documentListFolder});
    if (!tree_->hasCatalogue()) {
        tell(this, "TAVREL: Unable to open input file");
        return;
    }
    const std::string tempFolder = readSetting(settings::tempFolderKey, settings::tempFolderCapacity);
    if (tempFolder.empty())
        tell(nullptr, "TAVREL: Unable to read TEMP from <ntavrel.ini>", ui::MessageIcon::Error);
    listState_.emplace(tempFolder, cataloguePath_.view());
    tree_->open(*listState_);
    apply({0, 0, tree_->size()});
}

// The list boxes follow the tree's change item by item, at the same position
// in both, so that they always hold as many items as each other.
void CategorySelectionDialog::apply(const TreeChange& change)
{
    const int at = static_cast<int>(change.position);
    for (std::size_t i = 0; i < change.removed; ++i) {
        deleteListItem(res::IDC_CATEGORY_TREE, at);
        deleteListItem(res::IDC_CATEGORY_STORED, at);
    }
    const TreeLists& lists = tree_->lists();
    for (std::size_t i = 0; i < change.inserted; ++i) {
        const std::size_t p = change.position + i;
        insertListItem(res::IDC_CATEGORY_TREE, at + static_cast<int>(i), lists.visible[p]);
        insertListItem(res::IDC_CATEGORY_STORED, at + static_cast<int>(i), lists.hidden[p]);
    }
}

void CategorySelectionDialog::showDescription()
{
    resetList(res::IDC_CATEGORY_DESCRIPTION);
    for (const std::string& line : tree_->description())
        addListItem(res::IDC_CATEGORY_DESCRIPTION, line);
}

void CategorySelectionDialog::onSelectionChanged()
{
    const int selected = listSelection(res::IDC_CATEGORY_TREE);
    if (!tree_ || selected < 0)
        return;
    const std::size_t shown = tree_->select(static_cast<std::size_t>(selected));
    if (shown != static_cast<std::size_t>(selected)) {
        setListSelection(res::IDC_CATEGORY_TREE, static_cast<int>(shown));
        // The click or key that moved the selection is still being handled
        // and marks the item it reached; once it is done the mark is moved
        // to the item below as well.
        startTimer(reselectTimerId, std::chrono::milliseconds(0));
    }
    showDescription();
}

void CategorySelectionDialog::onTimer(int timerId)
{
    if (timerId != reselectTimerId)
        return;
    stopTimer(reselectTimerId);
    setListSelection(res::IDC_CATEGORY_TREE, listSelection(res::IDC_CATEGORY_TREE));
}

void CategorySelectionDialog::onDoubleClicked()
{
    const int selected = listSelection(res::IDC_CATEGORY_TREE);
    if (!tree_ || selected < 0)
        return;
    const Activation done = tree_->activate(static_cast<std::size_t>(selected));
    switch (done.kind) {
    case Activation::Kind::changed:
        apply(done.change);
        break;
    case Activation::Kind::chosen:
        onOK();
        break;
    case Activation::Kind::listMissing:
        tell(this, res::listDoesNotExistMessage(done.listPath), ui::MessageIcon::Error);
        break;
    case Activation::Kind::nothing:
        break;
    }
}

// Right and "+" open a closed node, Left and "-" close an open one, each as
// a double-click on it would; the tree takes these keys in any case.
int CategorySelectionDialog::onOpenKey() { return toggleFromKeyboard(CategoryTree::NodeState::closed); }
int CategorySelectionDialog::onCloseKey() { return toggleFromKeyboard(CategoryTree::NodeState::open); }

int CategorySelectionDialog::toggleFromKeyboard(CategoryTree::NodeState from)
{
    const int selected = listSelection(res::IDC_CATEGORY_TREE);
    if (tree_ && selected >= 0 && tree_->nodeState(static_cast<std::size_t>(selected)) == from)
        onDoubleClicked();
    return 1;
}

// The tree is saved even when no document has been chosen, so that Cancel
// after this OK still finds it at the next opening. Without a catalogue
// nothing can be chosen, and a tree saved earlier is left for a later opening.
void CategorySelectionDialog::onOK()
{
    if (tree_ && tree_->choiceOutsideProduct()) {
        tell(this, "TAVREL: The document's build script is outside the product's folder", ui::MessageIcon::Error);
        return;
    }
    if (tree_ && listState_ && tree_->accept(*listState_)) {
        endDialog(res::IDOK);
        return;
    }
    tell(this, "TAVREL: Please select a document", ui::MessageIcon::Error);
}

const ui::MessageMap<CategorySelectionDialog> CategorySelectionDialog::messages = {
    { res::IDC_CATEGORY_TREE, ui::Notify::SelectionChanged, &CategorySelectionDialog::onSelectionChanged },
    { res::IDC_CATEGORY_TREE, ui::Notify::DoubleClicked, &CategorySelectionDialog::onDoubleClicked },
    { res::IDC_CATEGORY_TREE, ui::Notify::OpenKey, &CategorySelectionDialog::onOpenKey },
    { res::IDC_CATEGORY_TREE, ui::Notify::CloseKey, &CategorySelectionDialog::onCloseKey },
};

}  // namespace tavrel
