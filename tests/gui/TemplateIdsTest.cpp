// A control is found by its id: two controls of one template with the same id
// would make every call on one of them act on the other.
#include <gtest/gtest.h>

#include <set>

#include "resources/ResourceIds.h"
#include "resources/Templates.h"

namespace {

using namespace tavrel;

TEST(TemplateIds, EveryControlOfATemplateHasAnIdOfItsOwn)
{
    for (const ui::DialogTemplate* dialog : res::programResources().templates) {
        std::set<int> ids;
        for (const ui::ControlTemplate& control : dialog->controls) {
            if (control.id != res::IDC_STATIC)
                EXPECT_TRUE(ids.insert(control.id).second) << "template " << dialog->id << ", id " << control.id;
        }
    }
}

}  // namespace
