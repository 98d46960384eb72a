#pragma once

// The category selection dialog on a copy of the fixture tree
// (tests/catalogue/fixtures/tree), with a TEMP folder of the test's own and
// no document chosen yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/CategorySelectionDialog.h"
#include "resources/ProgramSession.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TestProfile.h"

namespace tavrel::test {

inline constexpr int tree = res::IDC_CATEGORY_TREE;
inline constexpr int stored = res::IDC_CATEGORY_STORED;
inline const std::vector<std::string> topLevel = {"-<Housing>", "-<Money>"};

inline MessageRecord dialogError(const std::string& text)
{
    return {res::IDD_CATEGORY_SELECTION, text, productCaption, MessageIcon::Error, MessageButtons::Ok, Answer::Ok};
}

class CategoryDialogTest : public testing::Test {
protected:
    explicit CategoryDialogTest(const std::string& scratchName) : scratch_(scratchName)
    {
        ui::useResources(res::programResources());
        fs::copy(TAVREL_SOURCE_DIR "/tests/catalogue/fixtures/tree", scratch_.path(), fs::copy_options::recursive);
        fs::create_directories(temp());
        profile_.write("[NTAVRELDIR]\nTEMP=" + temp().string() + "\n");
        session_.idxFileValue = catalogue().string();
    }

    fs::path catalogue() const { return scratch_.path() / "catalogue.cat"; }
    fs::path temp() const { return scratch_.path() / "temp"; }
    fs::path listState() const { return temp() / "list.tmp"; }

    // One opening of the dialog; gives its result.
    int run()
    {
        CategorySelectionDialog dialog(session_, nullptr, 0);
        return dialog.doModal();
    }

    TestProfile profile_;
    ProgramSession session_;  // as the main menu keeps it between openings
    ScratchFolder scratch_;
};

}  // namespace tavrel::test
