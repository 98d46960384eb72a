/*
 * Writes an amount in words with its cents as a fraction, and checks typed amounts as text.
 * amountInWords takes off groups of three digits from the billions down, appendGroup spells each,
 * and what remains at the end is the cents. isValidAmount converts nothing to a number: it counts
 * digits.
 */
#include "engine/AmountWords.h"

#include "platform/AsciiText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace tavrel {

namespace {

constexpr const char* unitWords[10] = {
    "", " one", " two", " three", " four", " five", " six", " seven", " eight", " nine"};
constexpr const char* teenWords[10] = {
    " ten", " eleven", " twelve", " thirteen", " fourteen",
    " fifteen", " sixteen", " seventeen", " eighteen", " nineteen"};
constexpr const char* tensWords[10] = {
    "", "", " twenty", " thirty", " forty", " fifty", " sixty", " seventy", " eighty", " ninety"};
constexpr const char* scaleWords[4] = {" billion", " million", " thousand", ""};

void appendGroup(std::int32_t q, std::string& text)
{
    const std::int32_t hundreds = q / 100;
    if (hundreds != 0) {
        text += unitWords[hundreds];
        text += " hundred";
    }
    const std::int32_t rest = q - 100 * hundreds;
    const std::int32_t tens = rest / 10;
    const std::int32_t units = rest - 10 * tens;
    // The teens need one word for two digits: 112 leaves a rest of 12, so tens is 1 and
    // teenWords[2] gives " twelve".
    if (tens == 1) {
        text += teenWords[units];
        return;
    }
    text += tensWords[tens];
    text += unitWords[units];
}

}  // namespace

bool amountInWords(double amount, std::string& text)
{
    text.clear();
    // The upper bound also keeps the billions group at 999 or less, so that appendGroup stays
    // inside its ten-word tables.
    if (!(amount >= 0 && amount <= largestAmount))  // also refuses NaN
        return false;
    double divisor = 1000000000;
    for (const char* scale : scaleWords) {
        const auto q = static_cast<std::int32_t>(amount / divisor);
        amount -= q * divisor;
        // An empty group drops its scale word as well: 5000000 gives " five million", without "
        // thousand".
        if (q != 0) {
            appendGroup(q, text);
            text += scale;
        }
        divisor *= 0.001;
    }
    // The half cent makes up for binary fractions: 0.29 * 100 comes out just below 29 and would be
    // cut to 28, while 0.295 * 100 is cut to 29.
    const auto cents = static_cast<std::int32_t>((amount + 0.005) * 100);
    if (cents == 0) {
        text += " & no/100";
    } else {
        char part[24];
        std::snprintf(part, sizeof part, " & %ld/100", static_cast<long>(cents));
        text += part;
    }
    return true;
}

bool isValidAmount(std::string_view text)
{
    if (text.empty())
        return false;
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    for (std::string_view part : {whole, fraction})
        for (char c : part)
            if (!isDigit(c))
                return false;  // a second "." lands here too
    if (fraction.size() > 2)
        return false;
    // With at most two decimals, twelve whole digits never pass largestAmount.
    const std::size_t leadingZeros = std::min(whole.find_first_not_of('0'), whole.size());
    // Leading zeros do not count: "0001500" has three of them and four digits that matter. For a
    // whole part that is empty or all zeros the search finds nothing, and min() turns that into a
    // count of zero.
    return whole.size() - leadingZeros <= 12;
}

}  // namespace tavrel
