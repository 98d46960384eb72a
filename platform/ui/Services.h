#pragma once

#include <string_view>

namespace tavrel::ui {

// Starts another program from a command line, shown in its usual size and
// place; the caller does not wait and learns nothing of the outcome.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    virtual void start(std::string_view commandLine) = 0;
};

// The help viewer, owned by the main window; the caller does not wait.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // The contents topic of a help file.
    virtual void showContents(std::string_view helpFilePath) = 0;
    // The viewer's own instructions for using help.
    virtual void showHelpOnHelp() = 0;
};

// The ones in use. Until the program installs its own, both do nothing.
ProgramStarter& programStarter();
HelpViewer& helpViewer();
// Installs another (nullptr puts back the one that does nothing); the caller
// keeps ownership. Tests install recording ones.
void setProgramStarter(ProgramStarter* starter);
void setHelpViewer(HelpViewer* viewer);

}  // namespace tavrel::ui
