#pragma once

#include "platform/ui/Application.h"
#include "resources/ProgramSession.h"

namespace tavrel {

// Start-up: colours, the disclaimer, then the main menu as the main window;
// the message loop then runs until the quit confirmation. The program's
// session lives as long as the application.
class TavrelApp : public ui::Application {
public:
    bool initInstance() override;

    ProgramSession& session() { return session_; }

private:
    ProgramSession session_;
};

}  // namespace tavrel
