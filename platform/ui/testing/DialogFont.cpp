/*
 * Forwards both test calls to the dialog backend's own font and unit functions.
 */
#include "platform/ui/testing/DialogFont.h"

#include "platform/ui/qt/Backend.h"

namespace tavrel::ui::testing {

QFont dialogFontOf(const FontTemplate& font) { return dialogFont(font); }

BaseUnits dialogUnitsOf(const QFont& font) { return baseUnits(font); }

}  // namespace tavrel::ui::testing
