#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrel {

struct Interview;

// What became of the answer given on Continue.
enum class StoreOutcome {
    Stored,
    Invalid,    // refused, nothing stored: an invalid amount, an option number out of range
    Cancelled,  // the person cancelled a "KEY IN VALUE" dialog; the interview stops
};

// Asks for the text to store instead of the label of option or box k (from 1),
// whose label begins with "KEY IN VALUE"; nothing means the person cancelled.
using KeyInValueResolver = std::function<std::optional<std::string>(int k, std::string_view label)>;

// A question dialog reads its answer field with room for this many
// characters; no more of a typed text counts.
inline constexpr std::size_t answerFieldCapacity = 131;

// Each operation stores what the person chose for the question the reader left
// in the interview's state, into its answer table and its record of the
// answers given, exactly as Continue in its dialog does.

// A text question; at most answerFieldCapacity characters of the text count.
void storeText(Interview& interview, std::string_view typed);

// Whether the current text question asks for an amount (its name begins with "!").
bool isAmountQuestion(const Interview& interview);

// An amount question: the amount in words under its name, then the figure as
// typed under the name with "@" in place of "!" (questionName is changed so).
// Invalid, with nothing stored, when isValidAmount refuses the text.
StoreOutcome storeAmount(Interview& interview, std::string_view typed);

// A yes/no question and a yes check box: only a "Yes" is stored.
void storeYesNo(Interview& interview, bool yes);
void storeYesCheck(Interview& interview, bool yesSet);

// One of optionCount options, chosen from 1.
StoreOutcome storeChoice(Interview& interview, int optionCount, int chosen, const KeyInValueResolver& resolve);

// Check boxes, one flag per box in box order; every box consumes a slot.
// On Cancelled the slots of the boxes before the cancelled one stay consumed.
StoreOutcome storeCheckBoxes(Interview& interview, std::span<const bool> boxesSet, const KeyInValueResolver& resolve);

// A date question, with the date text the dialog shows.
void storeDate(Interview& interview, std::string_view dateText);

// Whether a label asks the person to type the value instead.
bool isKeyInValueLabel(std::string_view label);

}  // namespace tavrel
