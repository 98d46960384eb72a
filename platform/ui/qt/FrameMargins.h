#pragma once

#include <QMargins>

class QWidget;

namespace tavrel::ui {

// The frame the window manager will draw around this top-level window of a
// fixed size, known before the window is shown: a dialog that centres
// itself, or puts a pop-up below itself, as it opens needs its whole
// rectangle, frame included, while on X11 the frame only comes once the
// window is mapped. Nothing where no window manager draws frames.
// Known once per kind of window (its flags): the manager's frames do not
// change.
QMargins expectedFrameMargins(const QWidget* window);

}  // namespace tavrel::ui
