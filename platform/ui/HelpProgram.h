#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Settings.h"
#include "platform/ui/Services.h"

namespace tavrel::ui {

// The program's help viewer: tavrel-help, a program of its own, so that its
// window stays usable while a dialog of Tavrel waits for an answer. It is
// found beside the running program or in the install folder (never on the
// search path or in the current folder) and started without a shell; it
// keeps one window per help file and brings that window up when asked again.
// The window closes when the program that asked for it ends. Nothing is
// waited for; a viewer that is not there shows nothing.
class HelpProgram final : public HelpViewer {
public:
    // `catalogue` is read at each request: a help path that begins with "\"
    // lies below the catalogue's folder (ProgramPath.h).
    explicit HelpProgram(const CataloguePathText& catalogue);
    // Looks for tavrel-help in these folders instead, with no catalogue (tests).
    explicit HelpProgram(std::vector<std::string> folders);

    // A program path such as "PATH\contents.hlp"; the viewer gets it as a
    // file path, found in any letter case.
    void showContents(std::string_view helpFilePath) override;
    void showHelpOnHelp() override;

private:
    void start(std::vector<std::string> arguments) const;

    std::vector<std::string> folders_;
    const CataloguePathText* catalogue_ = nullptr;
};

}  // namespace tavrel::ui
