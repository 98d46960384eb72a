/*
 * Writes dates as month name, day and year, and reads such text back into numbers. Reading uses
 * the same month names and day counts as the other functions here, so a day its month lacks is
 * refused.
 */
#include "engine/DateText.h"

#include <charconv>

namespace tavrel {

int daysInMonth(int monthIndex, int year)
{
    switch (monthIndex) {
    case 0: case 2: case 4: case 6: case 7: case 9: case 11:
        return 31;
    case 3: case 5: case 8: case 10:
        return 30;
    case 1:
        return year % 4 == 0 ? 29 : 28;
    default:
        return 30;
    }
}

std::string formatDateText(std::string_view monthText, int day, std::string_view yearText)
{
    std::string text(monthText);
    text += ' ';
    text += std::to_string(day);
    text += ", ";
    text += yearText;
    return text;
}

std::string_view monthName(int monthIndex)
{
    static constexpr std::string_view names[12] = {
        "January", "February", "March", "April", "May", "June",
        "July", "August", "September", "October", "November", "December"};
    return monthIndex >= 0 && monthIndex < 12 ? names[monthIndex] : std::string_view{};
}

std::optional<DateParts> parseDateText(std::string_view text)
{
    const std::size_t blank = text.find(' ');
    const std::size_t comma = text.find(", ");
    // A ", " before the first blank, as in "May, 3 2020", is refused, which also keeps the day's
    // length below from wrapping around.
    if (blank == std::string_view::npos || comma == std::string_view::npos || comma < blank)
        return std::nullopt;
    DateParts parts{-1, 0, 0};
    for (int m = 0; m < 12; ++m) {
        if (monthName(m) == text.substr(0, blank))
            parts.monthIndex = m;
    }
    // The whole piece must be a number: "30x", an empty piece or one too large for an int fails.
    const auto number = [](std::string_view digits, int& value) {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return error == std::errc{} && end == digits.data() + digits.size() && !digits.starts_with('+');
    };
    // In "September 30, 2020" the blank is at 9 and the comma at 12, so the day is the two
    // characters from 10 and the year starts at 14. The year is read before the day is checked
    // because February depends on it: day 29 passes for 2024 but not for 2023.
    if (parts.monthIndex < 0 || !number(text.substr(blank + 1, comma - blank - 1), parts.day) ||
        !number(text.substr(comma + 2), parts.year) || parts.day < 1 ||
        parts.day > daysInMonth(parts.monthIndex, parts.year))
        return std::nullopt;
    return parts;
}

}  // namespace tavrel
