#pragma once

#include "engine/GivenAnswers.h"
#include "platform/ui/Dialog.h"

namespace tavrel {

// At the end of an interview, before the Save dialog: every question asked
// with its answer, one a line. Continue goes on to the Save dialog; a double
// click on a line ends the dialog with goBackResult, to ask that question again.
class ReviewAnswersDialog : public ui::Dialog {
public:
    static constexpr int goBackResult = 3;

    explicit ReviewAnswersDialog(const GivenAnswers& answers);
    ~ReviewAnswersDialog() override;

    // After goBackResult: the question's number, from 0, in the order asked.
    int chosenQuestion() const { return chosen_; }

private:
    void onOpen() override;
    void onDoubleClicked();

    const GivenAnswers& answers_;
    int chosen_ = -1;

    static const ui::MessageMap<ReviewAnswersDialog> messages;
};

}  // namespace tavrel
