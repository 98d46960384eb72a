#include "app/MainMenuDialog.h"

#include "app/DocumentGeneration.h"

#include <string>
#include <string_view>

#include "app/AboutDialog.h"
#include "app/DisclaimerDialog.h"
#include "app/InterviewDriver.h"
#include "library/DisplayDocumentDialog.h"
#include "library/RemoveDocumentDialog.h"
#include "platform/ProgramPath.h"
#include "platform/Profile.h"
#include "platform/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Services.h"
#include "resources/ResourceIds.h"
#include "resources/Texts.h"

namespace tavrel {

MainMenuDialog::MainMenuDialog(ProgramSession& session)
    : ui::Dialog(res::IDD_MAIN_MENU, nullptr, &messages), session_(session)
{
}

MainMenuDialog::~MainMenuDialog() = default;

void MainMenuDialog::onWindowDestroyed() { delete this; }

void MainMenuDialog::onOpen()
{
    // Tab goes through the buttons as they stand, top to bottom; the menu
    // still opens on Quit, the last of them, so that Tab starts at the top.
    setFocusTo(res::IDC_QUIT);
    ui::centreOnScreen(*this);
}

void MainMenuDialog::onCancel()
{
    const ui::Answer answer = ui::messageBox(this, "Really quit Tavrel ?", " Orvane Tavrel", ui::MessageIcon::Question,
                                             ui::MessageButtons::YesNo);
    // A box that could not be shown counts as an answer other than No.
    if (answer == ui::Answer::No)
        return;
    destroyWindow();
    ui::postQuitRequest(0);
}

void MainMenuDialog::onPaint(ui::Painter& painter)
{
    if (!isMinimised())
        return;
    // Loaded at the first paint and kept until the process ends, past the
    // window system's own end.
    static const ui::Icon& minimisedIcon = *new ui::Icon(ui::Icon::load(res::IDI_MAIN_WINDOW));
    painter.drawIcon(minimisedIcon, { 0, 0 });
}

namespace {

// How PATH ends is not looked at, and an empty one is not refused: the help
// viewer says itself when there is no such file. A long PATH is passed whole,
// never cut to another file's name.
void showHelpFile(std::string_view fileName)
{
    std::string path = readSetting(settings::helpFolderKey, settings::helpFolderCapacity);
    path += '\\';
    path += fileName;
    ui::helpViewer().showContents(path);
}

}  // namespace

void MainMenuDialog::onExampleDocuments() { showHelpFile("extavrel.hlp"); }
void MainMenuDialog::onCreate()
{
    InterviewDriver driver(*this, session_);
    driver.run();
}
void MainMenuDialog::onContents() { showHelpFile("contents.hlp"); }
// An interview of the answers file's script that shows its answers; the
// result is saved as a new document.
void MainMenuDialog::newFromAnswers(const GivenAnswers& answers)
{
    InterviewDriver driver(*this, session_);
    driver.runFromAnswers(answers);
}

void MainMenuDialog::onViewEdit()
{
    DisplayDocumentDialog display(session_);
    const int result = display.doModal();
    if (result == res::IDC_NEW_FROM_ANSWERS) {
        newFromAnswers(display.reusedAnswers());
        return;
    }
    if (result != res::IDOK)
        return;
    // A path without a "." names no document: the dialog's look-up failed.
    const std::string_view chosen = session_.selectedDocumentPath;
    if (chosen.find('.') == std::string_view::npos)
        return;
    openInWordProcessor(nativePathForReading(chosen, session_.idxFileValue.view()), session_.idxFileValue.view());
}
// The dialog removes the documents itself; however it ends, nothing follows.
void MainMenuDialog::onDelete()
{
    RemoveDocumentDialog remove(session_);
    remove.doModal();
}
// However the disclaimer ends, nothing follows.
void MainMenuDialog::onDisclaimer()
{
    DisclaimerDialog disclaimer(session_);
    disclaimer.doModal();
}
void MainMenuDialog::onUsingHelp() { ui::helpViewer().showHelpOnHelp(); }
void MainMenuDialog::onAbout()
{
    AboutDialog about;
    about.doModal();
}

const ui::MessageMap<MainMenuDialog> MainMenuDialog::messages = {
    { res::IDC_EXAMPLE_DOCUMENTS, ui::Notify::Clicked, &MainMenuDialog::onExampleDocuments },
    { res::IDC_CREATE, ui::Notify::Clicked, &MainMenuDialog::onCreate },
    { res::IDC_CONTENTS, ui::Notify::Clicked, &MainMenuDialog::onContents },
    { res::IDC_VIEW_EDIT, ui::Notify::Clicked, &MainMenuDialog::onViewEdit },
    { res::IDC_DELETE, ui::Notify::Clicked, &MainMenuDialog::onDelete },
    { res::IDC_DISCLAIMER, ui::Notify::Clicked, &MainMenuDialog::onDisclaimer },
    { res::IDC_USING_HELP, ui::Notify::Clicked, &MainMenuDialog::onUsingHelp },
    { res::IDC_ABOUT, ui::Notify::Clicked, &MainMenuDialog::onAbout },
};

}  // namespace tavrel
