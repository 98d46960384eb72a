#include "app/TavrelApp.h"
#include "platform/ProgramVersion.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandLineStarter.h"
#include "platform/ui/HelpProgram.h"
#include "platform/ui/Services.h"

// The program takes no arguments of its own but --version; the window system
// may take its standard ones.
int main(int argc, char** argv)
{
    if (tavrel::asksForVersion(argc, argv))
        return tavrel::printVersion("tavrel");
    tavrel::ui::WindowSystem windowSystem(argc, argv);
    tavrel::TavrelApp app;
    // The real help viewer and program starter are installed here, not in
    // start-up, so that tests of start-up keep the recording ones.
    tavrel::ui::HelpProgram helpProgram(app.session().idxFileValue);
    tavrel::ui::CommandLineStarter starter;
    tavrel::ui::setHelpViewer(&helpProgram);
    tavrel::ui::setProgramStarter(&starter);
    const int exitCode = app.run();
    tavrel::ui::setHelpViewer(nullptr);
    tavrel::ui::setProgramStarter(nullptr);
    return exitCode;
}
