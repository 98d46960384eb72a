// Starts the program up to its main menu, the disclaimer closing itself at
// once through its own timer, lets the main menu paint, and exits.
#include <QCoreApplication>

#include <chrono>

#include "app/DisclaimerDialog.h"
#include "app/TavrelApp.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv)
{
    tavrel::ui::WindowSystem windowSystem(argc, argv);
    tavrel::DisclaimerDialog::closePeriod = std::chrono::milliseconds(0);
    tavrel::TavrelApp app;
    if (!app.initInstance())
        return 1;
    QCoreApplication::processEvents();
    return 0;
}
