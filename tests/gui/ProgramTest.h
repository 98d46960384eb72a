#pragma once

// The whole program with a profile of the test's own; the disclaimer's
// closing time, which a test may shorten, is put back afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/DisclaimerDialog.h"
#include "app/TavrelApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/ScriptedUser.h"
#include "resources/Templates.h"
#include "tests/support/TestProfile.h"

namespace tavrel::test {

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() { ui::useResources(res::programResources()); }
    ~ProgramTest() override { DisclaimerDialog::closePeriod = std::chrono::seconds(60); }

    TestProfile profile;
};

inline const std::string quitQuestion = "Really quit Tavrel ?";

inline void pressEnter(ui::testing::Turn& t) { t.press(ui::testing::Key::Enter); }

// Answers Yes when the main menu asks whether to quit, then runs the whole
// program on the user's script and expects it to end well.
inline void runToTheQuit(ui::testing::ScriptedUser& user)
{
    user.onMessage(quitQuestion, ui::Answer::Yes);
    TavrelApp app;
    EXPECT_EQ(app.run(), 0);
}

}  // namespace tavrel::test
