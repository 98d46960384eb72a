#pragma once

#include <optional>

namespace tavrel {

struct CalendarDate {
    int day;    // 1 to 31
    int month;  // 1 is January
    int year;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The system's current local date, or the date a test fixed.
CalendarDate today();

// Fixes what today() gives until it is called again with nothing; for tests.
void fixToday(std::optional<CalendarDate> date);

}  // namespace tavrel
