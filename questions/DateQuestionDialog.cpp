/*
 * Keeps three lists and a text field in step: a change of month, day or year rebuilds the date
 * text, and OK stores that text rather than the selections. List indices count from 0, so the day
 * is its index plus 1 and the year its index plus firstYear_. A new month or year also refills the
 * day list, whose length depends on both.
 */
#include "questions/DateQuestionDialog.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/AnswerStore.h"
#include "engine/DateText.h"
#include "platform/Today.h"
#include "resources/ResourceIds.h"

namespace tavrel {

DateQuestionDialog::DateQuestionDialog(Interview& interview, ProgramSession& session)
    : QuestionDialog(res::IDD_DATE_QUESTION, &messages, interview, session)
{
}

DateQuestionDialog::~DateQuestionDialog() = default;

void DateQuestionDialog::onOpen()
{
    openQuestion({ .focusId = res::IDC_MONTH });
    for (int m = 0; m < 12; ++m)
        addListItem(res::IDC_MONTH, monthName(m));
    // Today is always in the list, even on a clock set far back or ahead.
    // The date shown before, when the person comes back to the question.
    const std::optional<DateParts> shown = shownAnswer() ? parseDateText(shownAnswer()->value) : std::nullopt;
    const CalendarDate current = today();
    // DateParts counts months from 0 and CalendarDate from 1, hence the + 1 here and the - 1
    // further down.
    const CalendarDate now = shown ? CalendarDate{shown->day, shown->monthIndex + 1, shown->year} : current;
    // The range takes in both today and the shown date, since a year is selected by its distance
    // from firstYear_. With today in 2024 and a shown year of 1975, the list runs from 1975 to
    // 2044 and 1975 is index 0.
    firstYear_ = std::min({firstListedYear, current.year, now.year});
    const int lastYear = std::max({lastListedYearAtLeast, current.year + 20, now.year});
    for (int year = firstYear_; year <= lastYear; ++year)
        addListItem(res::IDC_YEAR, std::to_string(year));
    setListSelection(res::IDC_MONTH, now.month - 1);
    setListSelection(res::IDC_YEAR, now.year - firstYear_);
    // The day list needs its entries before a day can be selected in it.
    fillDays(now.month - 1, now.year);
    setListSelection(res::IDC_DAY, now.day - 1);
    showDateText();
}

void DateQuestionDialog::onOK()
{
    storeDate(interview(), itemText(res::IDC_ANSWER, answerFieldCapacity));
    endDialog(res::IDOK);
}

void DateQuestionDialog::onMonthOrYearChanged()
{
    // Read before fillDays empties the list.
    const int day = listSelection(res::IDC_DAY);
    fillDays(listSelection(res::IDC_MONTH), selectedYear());
    // The same day where the new month has it, else the new month's last day.
    for (int d = day; d >= 0; --d) {
        // From January 31 to a February of 28 days, indices 30, 29 and 28 are refused and 27, the
        // 28th, is taken.
        if (setListSelection(res::IDC_DAY, d))
            break;
    }
    showDateText();
}

void DateQuestionDialog::onDayChanged() { showDateText(); }

void DateQuestionDialog::fillDays(int monthIndex, int year)
{
    resetList(res::IDC_DAY);
    const int days = daysInMonth(monthIndex, year);
    for (int day = 1; day <= days; ++day)
        addListItem(res::IDC_DAY, std::to_string(day));
}

int DateQuestionDialog::selectedYear() const { return firstYear_ + listSelection(res::IDC_YEAR); }

void DateQuestionDialog::showDateText()
{
    const std::string month = listItemText(res::IDC_MONTH, listSelection(res::IDC_MONTH), answerFieldCapacity);
    const std::string year = listItemText(res::IDC_YEAR, listSelection(res::IDC_YEAR), answerFieldCapacity);
    setItemText(res::IDC_ANSWER, formatDateText(month, listSelection(res::IDC_DAY) + 1, year));
}

const ui::MessageMap<DateQuestionDialog> DateQuestionDialog::messages = {
    { res::IDC_MONTH, ui::Notify::SelectionChanged, &DateQuestionDialog::onMonthOrYearChanged },
    { res::IDC_YEAR, ui::Notify::SelectionChanged, &DateQuestionDialog::onMonthOrYearChanged },
    { res::IDC_DAY, ui::Notify::SelectionChanged, &DateQuestionDialog::onDayChanged },
    { res::IDC_HELP, ui::Notify::Clicked, &DateQuestionDialog::onHelp },
    { res::IDC_QUESTION_BACK, ui::Notify::Clicked, &DateQuestionDialog::onBack },
};

}  // namespace tavrel
