#include "library/MessageBoxReporter.h"

#include "platform/ui/MessageBox.h"
#include "resources/Texts.h"

namespace tavrel {

void MessageBoxReporter::show(std::string_view text)
{
    ui::messageBox(nullptr, text, res::productCaption, ui::MessageIcon::None, ui::MessageButtons::Ok);
}

}  // namespace tavrel
