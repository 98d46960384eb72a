// The program as started on a real display, up to its main menu and on: the
// disclaimer closes itself at once through its own timer, and the message
// loop runs until the benchmark ends the process, once the screen shows the
// main menu.
#include <chrono>

#include "app/DisclaimerDialog.h"
#include "app/TavrelApp.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv)
{
    tavrel::ui::WindowSystem windowSystem(argc, argv);
    tavrel::DisclaimerDialog::closePeriod = std::chrono::milliseconds(0);
    tavrel::TavrelApp app;
    return app.run();
}
