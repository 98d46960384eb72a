#pragma once

#include "platform/ui/MessageBox.h"
#include "resources/Texts.h"

#include <string_view>

namespace tavrel {

// A message box of the program's own, captioned with the product's name.
inline ui::Answer tell(const ui::Dialog* owner, std::string_view text, ui::MessageIcon icon = ui::MessageIcon::None,
                       ui::MessageButtons buttons = ui::MessageButtons::Ok,
                       std::optional<Charset> textSet = std::nullopt)
{
    return ui::messageBox(owner, text, res::productCaption, icon, buttons, textSet);
}

}  // namespace tavrel
