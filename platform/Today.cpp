/*
 * Gives the date fixToday stored, if there is one, and otherwise the system clock's local date.
 */
#include "platform/Today.h"

#include <ctime>

namespace tavrel {

namespace {

std::optional<CalendarDate> fixedDate;

}  // namespace

CalendarDate today()
{
    if (fixedDate)
        return *fixedDate;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts months from 0 and years from 1900.
    return { local.tm_mday, local.tm_mon + 1, local.tm_year + 1900 };
}

void fixToday(std::optional<CalendarDate> date) { fixedDate = date; }

}  // namespace tavrel
