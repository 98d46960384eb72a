/*
 * Lays out the name dialog as constant data and offers it as a resource set, under the id that
 * NameQuestionDialog gives its base class.
 */
#include "docs/examples/NameQuestionTemplate.h"

#include "docs/examples/NameQuestionIds.h"

namespace tavrel::example {
using namespace ui;
namespace {
const ControlTemplate nameQuestionControls[] = {
    leftText("Name of the lender:", IDC_STATIC, 8, 8, 200, 10),
    editText(IDC_NAME, 8, 22, 200, 12, cs::tabStop | cs::border),
    defPushButton("Continue", IDOK, 8, 42, 50, 14),
    pushButton("Clear", IDC_CLEAR, 62, 42, 50, 14),
    pushButton("Cancel", IDCANCEL, 116, 42, 50, 14),
};
}  // namespace

const DialogTemplate nameQuestionTemplate{
    IDD_NAME_QUESTION, "Build Document", 0, 0, 216, 64,
    ds::caption | ds::sysMenu | ds::modalFrame,
    { "MS Sans Serif", 8 }, nameQuestionControls,
};

ui::ResourceSet exampleResources()
{
    // Static, so that the array outlives the call, whether the returned set copies it or only
    // points to it.
    static const ui::DialogTemplate* const templates[] = { &nameQuestionTemplate };
    return { templates, {} };
}
}  // namespace tavrel::example
