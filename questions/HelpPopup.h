#pragma once

#include "engine/InterviewState.h"
#include "platform/ui/Dialog.h"
#include "resources/ProgramSession.h"

namespace tavrel {

// The current question's help text, in a frame without caption right below
// the question dialog (at the help anchor the dialog left in the state). OK,
// Enter, Escape or a click anywhere on it closes it.
class HelpPopup : public ui::Dialog {
public:
    HelpPopup(const InterviewState& question, ProgramSession& session);
    ~HelpPopup() override;

private:
    void onOpen() override;
    void onLeftButtonUp(ui::Point at) override;

    const InterviewState& question_;

    static const ui::MessageMap<HelpPopup> messages;
};

}  // namespace tavrel
