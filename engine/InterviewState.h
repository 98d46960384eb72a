#pragma once

#include "platform/Charset.h"
#include "platform/FixedText.h"

#include <array>
#include <cstdint>

namespace tavrel {

// A question's name as read, its prompt, each of its labels and a keyed-in
// value are kept up to 127 characters, its help text up to 255.
using QuestionText = FixedText<127>;
using HelpText = FixedText<255>;
// A keyed-in value is typed by a person: 127 characters, in any set.
inline constexpr std::size_t keyedValueCapacity = QuestionText::capacity;
using KeyedText = FixedText<keyedValueCapacity * maxBytesPerCharacter>;

// The buffers through which the reader hands the current question to the
// dialogs. They keep their last texts until the next step overwrites them.
struct InterviewState {
    QuestionText questionName;
    QuestionText promptText;
    HelpText helpText;
    std::array<QuestionText, 5> choiceLabels;  // labels 1 to 5 at index 0 to 4
    KeyedText keyedValue;
    std::int16_t helpAnchorX = 0;
    std::int16_t helpAnchorY = 0;
};

}  // namespace tavrel
