#pragma once

#include "engine/GivenAnswers.h"
#include "platform/ui/Dialog.h"

namespace tavrel {

// The main window: a modeless dialog that lives on the heap for the whole run
// and deletes itself when its window is destroyed. Quit, Escape, the system
// menu's Close and every close request ask the quit confirmation.
class MainMenuDialog : public ui::Dialog {
public:
    MainMenuDialog();
    ~MainMenuDialog() override;

private:
    void onWindowDestroyed() override;
    void onOpen() override;
    void onCancel() override;
    void onPaint(ui::Painter& painter) override;

    void onExampleDocuments();
    void onCreate();
    void onContents();
    void onViewEdit();
    void newFromAnswers(const GivenAnswers& answers);
    void onDelete();
    void onDisclaimer();
    void onUsingHelp();
    void onAbout();

    static const ui::MessageMap<MainMenuDialog> messages;
};

}  // namespace tavrel
