#pragma once

#include <initializer_list>

#include "platform/Charset.h"
#include "platform/ui/Geometry.h"

namespace tavrel::ui {

class Dialog;

// The windowing system of one process. Construct one in main() before any
// window; the program's own command-line arguments are none, so whatever is
// on the command line is the platform's (Qt's standard options).
class WindowSystem {
public:
    WindowSystem(int& argc, char** argv);
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;
};

// The application object: start-up in initInstance, then the message loop
// until the quit request. run() gives the exit code; a start-up that fails
// ends the program with exit code 1 without a message loop.
class Application {
public:
    virtual ~Application() = default;
    virtual bool initInstance() = 0;
    int run();
};

struct Colour {
    unsigned char red, green, blue;
};

// The colours of every dialog and message box from now on.
void setDialogColours(Colour background, Colour text);
// The icon the program's windows show in the task bar and when minimised.
void setProgramIcon(int iconId);
// The dialogs that open first, each without an owner: what the window layer
// must learn of the window manager to open them (the frame it draws round
// each kind of window) is asked for now and comes while the program goes on.
void expectDialogs(std::initializer_list<int> templateIds);

Rect screenRect();
void beep();

// The set the dialogs' texts are in, which is the set the program writes
// them in: what the text fields take and what a control's text gives back.
// Windows-1252 until set.
void setTextCharset(Charset charset);
Charset textCharset();

// The application's main window: it owns the modal dialogs that have no
// parent and takes the close requests.
void setMainWindow(Dialog* dialog);
Dialog* mainWindow();
// Asks the main window to close, as its system menu's Close would: the main
// window's Cancel runs now. Nothing happens when there is no main window.
void sendCloseRequest();

// Ends the message loop with this exit code. Every modal dialog and message
// box that is open ends with -1, and none can be shown from now on.
void postQuitRequest(int exitCode);
bool quitRequested();
// Runs until the quit request and gives its exit code.
int runMessageLoop();

}  // namespace tavrel::ui
