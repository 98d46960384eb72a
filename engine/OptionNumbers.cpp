/*
 * Converts between option numbers and their written form; the list reader checks its pieces with
 * the same function as a single choice.
 */
#include "engine/OptionNumbers.h"

#include <charconv>

namespace tavrel {

int optionNumber(std::string_view text, int count)
{
    // from_chars takes neither a sign nor blanks: "+1" and " 1" are no numbers.
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The end must be reached, so "2x" gives 0; a number too large for int gives 0 through the
    // error, and "-1" through the range test.
    return error == std::errc{} && end == text.data() + text.size() && n >= 1 && n <= count ? n : 0;
}

std::string boxNumbers(std::span<const bool> boxesSet)
{
    std::string numbers;
    for (std::size_t k = 0; k < boxesSet.size(); ++k) {
        if (boxesSet[k])
            numbers += (numbers.empty() ? "" : ",") + std::to_string(k + 1);
    }
    return numbers;
}

BoxList readBoxNumbers(std::string_view text, int count)
{
    BoxList boxes;
    // Holding the count to the array's size keeps box - 1 a valid index below.
    const int boxCount = count < static_cast<int>(boxes.set.size()) ? count : static_cast<int>(boxes.set.size());
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const int box = optionNumber(text.substr(0, comma), boxCount);
        if (box == 0) {
            boxes.fault = BoxList::Fault::notABoxNumber;
            // Boxes read before the fault stay set: "1,9" of three leaves box 1 set, so callers
            // must look at the fault first.
            return boxes;
        }
        boxes.set[static_cast<std::size_t>(box - 1)] = true;
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (comma != std::string_view::npos && text.empty())
            boxes.fault = BoxList::Fault::endsWithAComma;
    }
    return boxes;
}

}  // namespace tavrel
