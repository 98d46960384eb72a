#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrel {

// Days of month index m (0 is January) in year y. Every fourth year is a leap
// year; a month index outside 0 to 11 (no month selected) has 30 days.
int daysInMonth(int monthIndex, int year);

// The date as the date question shows and stores it: "September 30, 2020".
std::string formatDateText(std::string_view monthText, int day, std::string_view yearText);

// The month index (0 to 11), day and year of a date text as
// formatDateText writes it; nothing for any other text.
struct DateParts {
    int monthIndex;
    int day;
    int year;
};
std::optional<DateParts> parseDateText(std::string_view text);

// "January" to "December" for month index 0 to 11.
std::string_view monthName(int monthIndex);

}  // namespace tavrel
