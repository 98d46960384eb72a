#pragma once

#include <QMargins>
#include <Qt>

#include <vector>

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

// Asks for the frame of windows of these kinds now and reads the answers
// only when expectedFrameMargins needs them: the manager works them out
// while the program goes on, instead of while a dialog waits to open.
void askFrameMargins(const std::vector<Qt::WindowFlags>& kinds);
// Lets go of the windows whose frame was asked for and never read; called
// before the application object goes, which the windows may not outlive.
void dropFrameQuestions();

}  // namespace tavrel::ui
