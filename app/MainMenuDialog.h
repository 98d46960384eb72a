#pragma once

#include "engine/GivenAnswers.h"
#include "platform/ui/Dialog.h"
#include "resources/ProgramSession.h"

namespace tavrel {

// The main window: a modeless dialog that lives on the heap for the whole run
// and deletes itself when its window is destroyed. Quit, Escape, the system
// menu's Close and every close request ask the quit confirmation. It hands the
// program's session to the dialogs of its commands. Start-up makes its
// settings check before building it: the constructor checks nothing.
class MainMenuDialog : public ui::Dialog {
public:
    explicit MainMenuDialog(ProgramSession& session);
    ~MainMenuDialog() override;

    ProgramSession& session() const { return session_; }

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

    ProgramSession& session_;

    static const ui::MessageMap<MainMenuDialog> messages;
};

}  // namespace tavrel
