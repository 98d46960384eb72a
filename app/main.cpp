#include "app/TavrelApp.h"
#include "platform/ui/Application.h"

// The program takes no arguments of its own; the window system may take its
// standard ones.
int main(int argc, char** argv)
{
    tavrel::ui::WindowSystem windowSystem(argc, argv);
    tavrel::TavrelApp app;
    return app.run();
}
