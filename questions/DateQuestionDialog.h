#pragma once

#include "questions/QuestionDialog.h"

namespace tavrel {

// A date, picked from a month, a day and a year list and shown as text such
// as "March 5, 1995"; that text is the answer. Opens on today's date, or on
// the date shown before when the person comes back to the question.
class DateQuestionDialog : public QuestionDialog {
public:
    // The year list starts here and runs to twenty years after today.
    static constexpr int firstListedYear = 1980;
    static constexpr int lastListedYearAtLeast = 2020;

    DateQuestionDialog(Interview& interview, ProgramSession& session);
    ~DateQuestionDialog() override;

private:
    void onOpen() override;
    void onOK() override;
    void onMonthOrYearChanged();
    void onDayChanged();

    void fillDays(int monthIndex, int year);
    int selectedYear() const;
    void showDateText();

    int firstYear_ = firstListedYear;

    static const ui::MessageMap<DateQuestionDialog> messages;
};

}  // namespace tavrel
