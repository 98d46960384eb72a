#pragma once

#include "engine/GivenAnswers.h"
#include "engine/Interview.h"
#include "platform/ui/Dialog.h"
#include "resources/ProgramSession.h"

#include <string_view>

namespace tavrel {

// What every question dialog shares: the texts of the current question, the
// centring and the help anchor, the Example button that is never offered, and
// Help. Continue stores the answer through the engine; Cancel stores nothing.
class QuestionDialog : public ui::Dialog {
public:
    // What the interview offers beside the question: the answer to show (the
    // one given before, when the person comes back to it) and whether Back
    // leads anywhere. Back ends the dialog with res::IDC_QUESTION_BACK and
    // stores nothing.
    struct Offer {
        const GivenAnswer* answer = nullptr;
        bool canGoBack = false;
    };
    void offer(const Offer& offer) { offer_ = offer; }

    // The interview whose current question the dialog asks, and into which
    // Continue stores the answer.
    Interview& interview() const { return interview_; }
    // The program's session, whose dialogCaption (the document's title) the
    // dialog shows as its caption.
    ProgramSession& session() const { return session_; }

protected:
    QuestionDialog(int templateId, const ui::MessageMapBase* messages, Interview& interview, ProgramSession& session);

    struct Opening {
        int focusId;               // where the keyboard focus goes; 0 leaves it to the platform
        bool setCaption = true;    // the caption becomes the document's title
        bool setHelpAnchor = true; // the help pop-up will open below this dialog
    };
    // The common opening steps, for each kind's onOpen.
    void openQuestion(const Opening& opening);

    // The template of a choice or check-box dialog with `count` options, the
    // first count's being `first`; a count without one of its own gives 0,
    // which cannot be shown.
    static int optionTemplate(int first, int count);
    // Labels the options firstId onwards from choiceLabels and checks the first.
    void labelOptions(int firstId, int count);

    // Help: the help pop-up, after which nothing in the dialog has changed.
    void onHelp();
    void onHelpKey() override { onHelp(); }
    void onBack();

    // The answer to show, or null.
    const GivenAnswer* shownAnswer() const { return offer_.answer; }
    // Checks the options or boxes firstId onwards whose numbers the shown
    // answer lists ("2", "1,3"); false, with nothing changed, when there is
    // no shown answer or it fits none of them.
    bool checkShownOptions(int firstId, int count, bool onlyOne);

private:
    Interview& interview_;
    ProgramSession& session_;
    Offer offer_;
};

}  // namespace tavrel
