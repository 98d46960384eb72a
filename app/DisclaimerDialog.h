#pragma once

#include <chrono>

#include "platform/ui/Dialog.h"
#include "resources/ProgramSession.h"

namespace tavrel {

// The disclaimer at start-up and behind the main menu's Disclaimer button;
// it closes itself with OK when its timer runs out.
class DisclaimerDialog : public ui::Dialog {
public:
    static constexpr int closeTimerId = 1;
    // How long the disclaimer stays up; a test may shorten it.
    static inline std::chrono::milliseconds closePeriod{ 60000 };

    explicit DisclaimerDialog(ProgramSession& session);
    ~DisclaimerDialog() override;

private:
    void onOpen() override;
    void onOK() override;
    void onTimer(int timerId) override;

    static const ui::MessageMap<DisclaimerDialog> messages;
};

}  // namespace tavrel
