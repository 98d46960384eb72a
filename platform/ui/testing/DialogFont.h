#pragma once

// The dialogs' font for tests that hold figures measured without Qt (the
// checker's table of the dialog font) against what the dialogs really draw.

#include <QFont>

#include "platform/DialogUnits.h"
#include "platform/ui/DialogTemplate.h"

namespace tavrel::ui::testing {

// The font a dialog with this template font is drawn in, and its dialog units.
QFont dialogFontOf(const FontTemplate& font);
BaseUnits dialogUnitsOf(const QFont& font);

}  // namespace tavrel::ui::testing
