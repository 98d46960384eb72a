#pragma once

#include "catalogue/CategoryTree.h"
#include "catalogue/ListStateFile.h"
#include "platform/FixedText.h"
#include "platform/ui/Dialog.h"
#include "platform/Settings.h"

#include <optional>

namespace tavrel {

// The dialog in which the user chooses the document to build from the
// catalogue's tree. After OK, the chosen document's scriptPath names its
// build script and dialogCaption holds its title; the tree is saved
// for the next opening. It does not check the settings when it is built: it
// takes the catalogue's path from idxFileValue as it is then.
class CategorySelectionDialog : public ui::Dialog {
public:
    // The application code 0 names the list-state file "list.tmp".
    CategorySelectionDialog(ui::Dialog* parent, int applicationCode, ChosenDocument& chosen);
    ~CategorySelectionDialog() override;

private:
    static constexpr int reselectTimerId = 1;

    void onOpen() override;
    void onOK() override;
    void onTimer(int timerId) override;
    void onSelectionChanged();
    void onDoubleClicked();
    int onOpenKey();
    int onCloseKey();
    int toggleFromKeyboard(CategoryTree::NodeState from);

    void apply(const TreeChange& change);
    void showDescription();

    FixedText<settings::catalogueCapacity> cataloguePath_;
    int applicationCode_;
    ChosenDocument& chosen_;
    std::optional<CategoryTree> tree_;
    std::optional<ListStateFile> listState_;

    static const ui::MessageMap<CategorySelectionDialog> messages;
};

}  // namespace tavrel
