#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace tavrel {

// How an answers file and the review write the options chosen: a choice as
// its option's number ("2"), check boxes as the set boxes' numbers separated
// by commas ("1,3"; nothing when none is set). A number is written with
// digits only and runs from 1 to the question's count. New from answers,
// Back and tavrel-build all read them back here, so one text gets one verdict.

// The number of an option from 1 to count; 0 when the text is not one.
int optionNumber(std::string_view text, int count);

// The set boxes' numbers as a list, "1,3".
std::string boxNumbers(std::span<const bool> boxesSet);

// A list of box numbers read back: the boxes it sets, or why it is refused.
struct BoxList {
    enum class Fault {
        none,
        notABoxNumber,   // a piece is no number from 1 to count ("1,9", "1,,2", ",1")
        endsWithAComma,  // "1,": a last number left out, or a stray comma
    };
    std::array<bool, 5> set{};
    Fault fault = Fault::none;
};
BoxList readBoxNumbers(std::string_view text, int count);

}  // namespace tavrel
