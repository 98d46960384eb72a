#pragma once

#include <QMargins>
#include <Qt>

namespace tavrel::ui {

// The frame the window manager will draw around a top-level window of a
// fixed size with these flags, known before the window is shown: a dialog that centres
// itself, or puts a pop-up below itself, as it opens needs its whole
// rectangle, frame included, while on X11 the frame only comes once the
// window is mapped. Nothing where no window manager draws frames.
QMargins expectedFrameMargins(Qt::WindowFlags flags);

}  // namespace tavrel::ui
