#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "FreshInterview.h"
#include "TestProfile.h"
#include "engine/Interview.h"
#include "platform/ui/testing/ScriptedUser.h"
#include "resources/ProgramSession.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"

namespace tavrel::test {

using Slots = std::vector<std::string>;  // "name|prompt|value", as slotsOf gives them

inline const std::string completeProfile = "[NTAVRELDIR]\nPATH=/opt/tavrel/help\nIDXFILE=/opt/tavrel/catalogue.cat\n";

// A fresh interview with a complete profile, the question of each test left
// in the interview state as the reader would.
class QuestionTest : public FreshInterview {
protected:
    void SetUp() override
    {
        FreshInterview::SetUp();
        ui::useResources(res::programResources());
        profile.write(completeProfile);
        session.dialogCaption = "Lease";  // the document's title
    }

    void ask(std::string_view name, std::string_view prompt, const std::vector<std::string>& labels = {})
    {
        InterviewState& state = interview.state;
        state.questionName = name;
        state.promptText = prompt;
        for (std::size_t k = 0; k < labels.size(); ++k)
            state.choiceLabels[k] = labels[k];
    }

    TestProfile profile;
    ProgramSession session;
};

}  // namespace tavrel::test
