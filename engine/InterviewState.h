#pragma once

#include "platform/FixedText.h"

#include <array>
#include <cstdint>

namespace tavrel {

// The buffers through which the reader hands the current question to the
// dialogs. Only one interview runs at a time on a thread, so there is one
// instance for each thread.
struct InterviewState {
    FixedText<79> scriptPath;
    FixedText<131> dialogCaption;
    FixedText<127> questionName;
    FixedText<127> promptText;
    FixedText<255> helpText;
    std::array<FixedText<127>, 5> choiceLabels;  // labels 1 to 5 at index 0 to 4
    FixedText<127> keyedValue;
    std::int16_t stopInterview = 0;
    std::int16_t helpAnchorX = 0;
    std::int16_t helpAnchorY = 0;
};

InterviewState& interviewState();

}  // namespace tavrel
