// The dialog in which the user chooses the document to build.
#include "resources/ResourceIds.h"
#include "resources/Templates.h"

namespace tavrel::res {

using namespace ui;

namespace {

constexpr std::uint32_t treeListStyle = cs::border | cs::vScroll | cs::tabStop;

// The hidden list lies under the visible one and is never shown: it keeps the
// stored text of each item the visible list shows.
const ControlTemplate categorySelectionControls[] = {
    defPushButton("OK", IDOK, 61, 222, 50, 14),
    pushButton("Cancel", IDCANCEL, 126, 222, 50, 14),
    pushButton("Example", IDC_CATEGORY_EXAMPLE, 191, 222, 50, 14),
    icon(IDI_DIALOG, IDC_STATIC, 5, 7, 18, 20),
    named(listBox(IDC_CATEGORY_TREE, 31, 6, 259, 124, treeListStyle), "Categories and documents"),
    listBox(IDC_CATEGORY_STORED, 39, 15, 259, 122, treeListStyle | cs::hidden),
    listBox(IDC_CATEGORY_DESCRIPTION, 33, 148, 259, 65, treeListStyle | cs::hScroll),
    labelling(leftText("Description", IDC_STATIC, 33, 137, 54, 8), IDC_CATEGORY_DESCRIPTION),
};

}  // namespace

const DialogTemplate categorySelectionTemplate{
    IDD_CATEGORY_SELECTION, "Document Category Selection", 0, 0, 302, 241,
    dialogFrame,
    dialogFont, categorySelectionControls,
};

}  // namespace tavrel::res
