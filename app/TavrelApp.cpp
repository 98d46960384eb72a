#include "app/TavrelApp.h"

#include <memory>
#include <string>

#include "app/DisclaimerDialog.h"
#include "app/MainMenuDialog.h"
#include "platform/Profile.h"
#include "platform/ui/MessageBox.h"
#include "resources/ProgramSettings.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"
#include "resources/Texts.h"
#include "resources/ProductMessage.h"

namespace tavrel {

namespace {

void reportLongSetting(std::string_view key, std::size_t capacity)
{
    tell(nullptr,
         "TAVREL: The value of " + std::string(key) + " in <ntavrel.ini> is longer than " + std::to_string(capacity)
             + " characters",
         ui::MessageIcon::Error);
}

}  // namespace

bool TavrelApp::initInstance()
{
    setLongSettingReporter(&reportLongSetting);
    ui::useResources(res::programResources());
    ui::setDialogColours({ 192, 192, 192 }, { 0, 0, 0 });
    ui::setProgramIcon(res::IDI_MAIN_WINDOW);
    // Asked before the first dialog loads its font, which takes long enough
    // for the window manager to answer meanwhile.
    ui::expectDialogs({ res::IDD_DISCLAIMER, res::IDD_MAIN_MENU });

    // However the disclaimer ends, start-up goes on.
    auto disclaimer = std::make_unique<DisclaimerDialog>(session_);
    disclaimer->doModal();

    // The main menu's settings check, before the main menu is built.
    checkProgramSettings(session_);
    auto* mainMenu = new MainMenuDialog(session_);
    if (!mainMenu->create()) {
        delete mainMenu;
        tell(nullptr, "TAVREL: Unable to open the main menu", ui::MessageIcon::Error);
        return false;
    }
    mainMenu->setCaption(res::productCaption);
    mainMenu->drawAhead();
    ui::setMainWindow(mainMenu);

    disclaimer.reset();
    return true;
}

}  // namespace tavrel
