#pragma once

#include "platform/Charset.h"
#include "platform/FixedText.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

struct AnswerEntry {
    // The longest amount in words has 146 characters; a value holds it whole,
    // and as many characters typed in any set.
    static constexpr std::size_t valueCapacity = 146;
    // Only the first 31 characters of a name are stored, so a longer one
    // matches by them alone.
    using Name = FixedText<31>;
    using Prompt = FixedText<131>;
    using Value = FixedText<valueCapacity * maxBytesPerCharacter>;

    Name name;
    Prompt prompt;
    Value value;
};

// The answers of one interview, one slot after another. Slots are only ever
// added: the next write goes to slot answerCount(). The table starts with 100
// zero-filled slots and grows when a script consumes more.
class AnswerTable {
public:
    static constexpr std::size_t initialSlots = 100;

    void resetAnswers();
    void releaseAnswers();

    void appendAnswer(std::string_view name, std::string_view prompt, std::string_view value);
    void setSlotPrompt(std::string_view prompt);
    void setSlotName(std::string_view name);
    void setSlotValue(std::string_view value);
    void advanceSlot();

    // The entry of the lowest slot with exactly this name, or null.
    const AnswerEntry* findAnswer(std::string_view name) const;
    // Whether the name of some answered slot occurs anywhere inside the text.
    bool anyNameInText(std::string_view text) const;

    int answerCount() const { return answerCount_; }
    const AnswerEntry& slot(int index) const { return slots_[static_cast<std::size_t>(index)]; }

private:
    AnswerEntry& nextSlot();

    std::vector<AnswerEntry> slots_;
    int answerCount_ = 0;
};

// The names of a comma-separated name list ("#Month,#Year"), in order; an
// empty piece names nothing.
std::vector<std::string_view> choiceNames(std::string_view list);

// The name of choice n (from 1) of a comma-separated name list, as
// choiceNames counts them; a leading "^" becomes "#".
std::string choiceName(std::string_view list, int n);

}  // namespace tavrel
