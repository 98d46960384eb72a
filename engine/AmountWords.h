#pragma once

#include <string>
#include <string_view>

namespace tavrel {

// The largest amount whose words can be written.
inline constexpr double largestAmount = 999999999999.99;

// The amount in cheque style, every word with a blank in front of it:
// " one thousand two hundred & 50/100". False, and an empty text, for an
// amount below zero, above largestAmount or not a number.
bool amountInWords(double amount, std::string& text);

// Whether a typed amount may be stored: digits with at most one "." and at
// most two digits after it, and no more than largestAmount. A lone "." is
// zero.
bool isValidAmount(std::string_view text);

}  // namespace tavrel
