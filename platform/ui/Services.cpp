/*
 * Holds the current program starter and help viewer as pointers that are never null, so the
 * references handed out need no check.
 */
#include "platform/ui/Services.h"

namespace tavrel::ui {

namespace {

class NoProgramStarter final : public ProgramStarter {
public:
    void start(std::string_view) override {}
};

class NoHelpViewer final : public HelpViewer {
public:
    void showContents(std::string_view) override {}
    void showHelpOnHelp() override {}
};

NoProgramStarter noStarter;
NoHelpViewer noViewer;
ProgramStarter* starter = &noStarter;
HelpViewer* viewer = &noViewer;

}  // namespace

ProgramStarter& programStarter() { return *starter; }
HelpViewer& helpViewer() { return *viewer; }
// Before an installed starter is destroyed, install another or pass nullptr.
void setProgramStarter(ProgramStarter* s) { starter = s ? s : &noStarter; }
void setHelpViewer(HelpViewer* v) { viewer = v ? v : &noViewer; }

}  // namespace tavrel::ui
