#pragma once

#include "catalogue/CategoryTree.h"
#include "catalogue/ListStateFile.h"
#include "platform/FixedText.h"
#include "platform/ui/Dialog.h"
#include "platform/Settings.h"
#include "resources/ProgramSession.h"

#include <optional>

namespace tavrel {

// The dialog in which the user chooses the document to build from the
// catalogue's tree. After OK, the session's scriptPath names the chosen
// document's build script and dialogCaption holds its title; the tree is saved
// for the next opening. It does not check the settings when it is built: it
// takes the catalogue's path from the session's idxFileValue as it is then.
class CategorySelectionDialog : public ui::Dialog {
public:
    // The application code 0 names the list-state file "list.tmp".
    CategorySelectionDialog(ProgramSession& session, ui::Dialog* parent, int applicationCode);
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

    ProgramSession& session_;
    CataloguePathText cataloguePath_;
    int applicationCode_;
    std::optional<CategoryTree> tree_;
    std::optional<ListStateFile> listState_;

    static const ui::MessageMap<CategorySelectionDialog> messages;
};

}  // namespace tavrel
