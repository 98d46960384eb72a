#pragma once

#include "platform/ui/Dialog.h"
#include "resources/ProgramSession.h"

namespace tavrel {

// The current question's help text, in a frame without caption right below
// the question dialog. OK, Enter, Escape or a click anywhere on it closes it.
class HelpPopup : public ui::Dialog {
public:
    explicit HelpPopup(ProgramSession& session);
    ~HelpPopup() override;

private:
    void onOpen() override;
    void onLeftButtonUp(ui::Point at) override;

    static const ui::MessageMap<HelpPopup> messages;
};

}  // namespace tavrel
