#pragma once

#include "platform/DialogUnits.h"

#include <string_view>

// How much room a text takes in the question dialogs, without a window
// system: the dialogs' font (the system's sans-serif face, DejaVu Sans on
// Debian, at 8 points on a 96 dpi screen) measured once with the window
// layer's own font and style. tests/check/DialogTextTableTest.cpp checks that
// the figures still match the font the dialogs use.
namespace tavrel::check::dialogText {

// The dialog units of that font, in pixels: x · averageWidth / 4 and
// y · unitHeight / 8, as the window layer converts them.
inline constexpr int averageWidth = 7;
inline constexpr int unitHeight = 13;
inline constexpr BaseUnits dialogUnits{averageWidth, unitHeight};
inline constexpr int lineSpacing = 13;
// The mark of a radio button or check box and the room beside it.
inline constexpr int markWidth = 20;

// The width of one line of text: each character's advance, rounded up.
// Characters the font does not draw count as its widest.
int textWidth(std::string_view text);

// The lines a static text of this width needs, wrapped at blanks as the
// dialogs wrap it; a word too long for a line takes lines of its own.
int wrappedLines(std::string_view text, int widthPixels);

}  // namespace tavrel::check::dialogText
