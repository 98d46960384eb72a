#pragma once

#include "engine/GivenAnswers.h"
#include "platform/ui/Dialog.h"

namespace tavrel {

// At the end of an interview, before the Save dialog: every question asked
// with its answer, one a line, "(no answer)" for an empty text or no boxes.
// Continue goes on to the Save dialog; Change, or a double click on a line,
// ends the dialog with goBackResult, to ask the selected question again.
// Change is a button of its own rather than Enter on the list, so that Enter
// is Continue wherever the focus is, as in every other dialog, and the way
// back is seen, reached by Tab and named to a screen reader.
class ReviewAnswersDialog : public ui::Dialog {
public:
    static constexpr int goBackResult = 3;

    explicit ReviewAnswersDialog(const GivenAnswers& answers);
    ~ReviewAnswersDialog() override;

    // After goBackResult: the question's number, from 0, in the order asked.
    int chosenQuestion() const { return chosen_; }

private:
    void onOpen() override;
    void onChange();

    const GivenAnswers& answers_;
    int chosen_ = -1;

    static const ui::MessageMap<ReviewAnswersDialog> messages;
};

}  // namespace tavrel
