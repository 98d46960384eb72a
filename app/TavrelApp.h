#pragma once

#include "platform/ui/Application.h"

namespace tavrel {

// Start-up: colours, the disclaimer, then the main menu as the main window;
// the message loop then runs until the quit confirmation.
class TavrelApp : public ui::Application {
public:
    bool initInstance() override;
};

}  // namespace tavrel
