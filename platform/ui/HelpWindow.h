#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Services.h"

namespace tavrel::ui {

class Dialog;

// The program's help viewer: one modeless window of its own, owned by the
// main window, that shows a help file (HTML, or plain text) or its own
// instructions for using help. Nobody waits for it. A help file that cannot
// be found or read gets the viewer's own message naming the path.
// Destroy it before the window system goes.
class HelpWindow final : public HelpViewer {
public:
    HelpWindow();
    ~HelpWindow() override;
    HelpWindow(const HelpWindow&) = delete;
    HelpWindow& operator=(const HelpWindow&) = delete;

    // A program path such as "PATH\contents.hlp".
    void showContents(std::string_view helpFilePath) override;
    void showHelpOnHelp() override;

    // What the window shows, for tests and the documentation's pictures.
    bool isShown() const;
    bool isOwnedBy(const Dialog* dialog) const;
    std::string title() const;
    std::string shownText() const;  // as plain text
    bool saveScreenshot(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tavrel::ui
