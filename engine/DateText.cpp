#include "engine/DateText.h"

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

}  // namespace tavrel
