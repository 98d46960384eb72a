#pragma once

#include "platform/FixedText.h"

#include <array>
#include <cstdint>

namespace tavrel {

// A question's name as read, its prompt, each of its labels and a keyed-in
// value are kept up to 127 characters, its help text up to 255.
using QuestionText = FixedText<127>;
using HelpText = FixedText<255>;

// The buffers through which the reader hands the current question to the
// dialogs. They keep their last texts until the next step overwrites them.
struct InterviewState {
    QuestionText questionName;
    QuestionText promptText;
    HelpText helpText;
    std::array<QuestionText, 5> choiceLabels;  // labels 1 to 5 at index 0 to 4
    QuestionText keyedValue;
    std::int16_t helpAnchorX = 0;
    std::int16_t helpAnchorY = 0;
};

}  // namespace tavrel
