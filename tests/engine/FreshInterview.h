#pragma once

#include "engine/Interview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrel::test {

// Every test starts a new interview: empty buffers, an empty table.
class FreshInterview : public testing::Test {
protected:
    void SetUp() override { interview.resetAnswers(); }

    Interview interview;
};

// The consumed slots as "name|prompt|value", to compare a whole table at once.
inline std::vector<std::string> slotsOf(const AnswerTable& table)
{
    std::vector<std::string> slots;
    for (int i = 0; i < table.answerCount(); ++i) {
        const AnswerEntry& e = table.slot(i);
        slots.push_back(e.name.str() + "|" + e.prompt.str() + "|" + e.value.str());
    }
    return slots;
}

}  // namespace tavrel::test
