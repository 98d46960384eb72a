#pragma once

// The whole program with a profile of the test's own; the disclaimer's
// closing time, which a test may shorten, is put back afterwards.
#include <gtest/gtest.h>

#include <chrono>

#include "app/DisclaimerDialog.h"
#include "resources/Templates.h"
#include "tests/support/TestProfile.h"

namespace tavrel::test {

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() { ui::useResources(res::programResources()); }
    ~ProgramTest() override { DisclaimerDialog::closePeriod = std::chrono::seconds(60); }

    TestProfile profile;
};

}  // namespace tavrel::test
