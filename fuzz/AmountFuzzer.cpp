// isValidAmount and amountInWords over arbitrary typed text, and amountInWords
// over arbitrary doubles. A figure the check accepts must give words that
// say the same amount as the figure, computed here digit by digit.

#include "engine/AmountWords.h"
#include "fuzz/FuzzFolder.h"

#include <charconv>
#include <cstring>

using namespace tavrel;

namespace {

const char* const units[] = {"", " one", " two", " three", " four", " five", " six", " seven", " eight", " nine"};
const char* const teens[] = {" ten", " eleven", " twelve", " thirteen", " fourteen",
                             " fifteen", " sixteen", " seventeen", " eighteen", " nineteen"};
const char* const tens[] = {"", "", " twenty", " thirty", " forty", " fifty", " sixty", " seventy", " eighty", " ninety"};

std::string groupWords(int q)
{
    std::string text;
    if (q / 100)
        text += std::string(units[q / 100]) + " hundred";
    const int rest = q % 100;
    if (rest / 10 == 1)
        return text + teens[rest % 10];
    return text + tens[rest / 10] + units[rest % 10];
}

// The words of a figure of digits, an optional "." and at most two decimals.
std::string expectedWords(std::string_view figure)
{
    const std::size_t point = figure.find('.');
    std::string whole(figure.substr(0, point));
    std::string cents = point == std::string_view::npos ? "" : std::string(figure.substr(point + 1));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    whole.insert(0, 12 - whole.size(), '0');
    cents.resize(2, '0');

    std::string text;
    const char* const scales[] = {" billion", " million", " thousand", ""};
    for (int g = 0; g < 4; ++g) {
        const int q = std::stoi(whole.substr(static_cast<std::size_t>(3 * g), 3));
        if (q != 0)
            text += groupWords(q) + scales[g];
    }
    const int c = std::stoi(cents);
    return text + (c == 0 ? std::string(" & no/100") : " & " + std::to_string(c) + "/100");
}

bool looksLikeFigure(std::string_view text)
{
    const std::size_t point = text.find('.');
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    const std::string_view whole = text.substr(0, point);
    const auto digits = [](std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; };
    return !text.empty() && digits(whole) && digits(fraction) && fraction.size() <= 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const bool valid = isValidAmount(typed);
    std::string words;
    if (valid) {
        TAVREL_FUZZ_CHECK(looksLikeFigure(typed));
        double value = 0;
        std::from_chars(typed.data(), typed.data() + typed.size(), value, std::chars_format::fixed);
        TAVREL_FUZZ_CHECK(value <= largestAmount);
        TAVREL_FUZZ_CHECK(amountInWords(value, words));
        TAVREL_FUZZ_CHECK(!words.empty() && words.front() == ' ' && words.ends_with("/100"));
        TAVREL_FUZZ_CHECK(words.size() <= 146 && words.find("  ") == std::string::npos);
        TAVREL_FUZZ_CHECK(words == expectedWords(typed));
    } else if (looksLikeFigure(typed)) {
        // A well-formed figure is refused only for being too large.
        std::string whole(typed.substr(0, typed.find('.')));
        whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
        TAVREL_FUZZ_CHECK(whole.size() > 12);
    }

    // Any double: words with a cents part, or a refusal with an empty text.
    if (size >= sizeof(double)) {
        double amount;
        std::memcpy(&amount, data, sizeof amount);
        if (amountInWords(amount, words))
            TAVREL_FUZZ_CHECK(amount >= 0 && amount <= largestAmount && words.ends_with("/100") && words.size() <= 146);
        else
            TAVREL_FUZZ_CHECK(words.empty() && !(amount >= 0 && amount <= largestAmount));
    }
    return 0;
}
