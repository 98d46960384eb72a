#include "platform/ui/qt/Backend.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace tavrel::ui {

namespace {

class QtPainter final : public Painter {
public:
    explicit QtPainter(QPainter& painter) : painter_(painter) {}
    void drawIcon(const Icon& icon, Point at) override
    {
        if (const auto* pixmap = static_cast<const QPixmap*>(icon.image()))
            painter_.drawPixmap(at.x, at.y, *pixmap);
    }

private:
    QPainter& painter_;
};

}  // namespace

Qt::WindowFlags dialogWindowFlags(const DialogTemplate& t, bool owned)
{
    Qt::WindowFlags flags = Qt::CustomizeWindowHint;
    // A window with a minimise box stands on its own in the task bar.
    flags |= (t.style & ds::minimiseBox) && !owned ? Qt::Window : Qt::Dialog;
    if (t.style & ds::caption)
        flags |= Qt::WindowTitleHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (t.style & ds::sysMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t.style & ds::minimiseBox)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

DialogWindow::DialogWindow(Dialog& dialog, const DialogTemplate& t, QWidget* owner)
    : QDialog(owner, dialogWindowFlags(t, owner != nullptr)), dialog_(&dialog), template_(t)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(dialogFont(t.font));
    setWindowTitle(toQt(t.caption ? t.caption : ""));
    setAutoFillBackground(true);

    const BaseUnits units = baseUnits(font());
    setFixedSize(unitsToPixels(t.cx, units.width, 4), unitsToPixels(t.cy, units.height, 8));

    // A template's position is taken from the owner's client area, or from
    // the screen without an owner; dialogs usually centre themselves at once.
    QPoint at(unitsToPixels(t.x, units.width, 4), unitsToPixels(t.y, units.height, 8));
    if (owner)
        at = owner->mapToGlobal(at);
    move(at);

    installProgramAccess();
    for (const ControlTemplate& c : t.controls) {
        QWidget* w = makeControl(c, units);
        controls_.emplace_back(c.id, w);
    }
    nameControls();
    for (const auto& [id, w] : controls_) {
        if (w->isHidden())
            showControl(w, false);
    }
    orderTabsByScreen();
    followFocus_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { frameDefaultFor(now); });
    // Frames lie beneath the controls they frame, whatever the template order.
    for (const auto& [id, w] : controls_) {
        if (qobject_cast<QGroupBox*>(w))
            w->lower();
    }
}

DialogWindow::~DialogWindow()
{
    // The focus still moves while the window's widgets go, after its own
    // members have gone.
    disconnect(followFocus_);
    if (dialog_ && dialog_->window_ == this)
        dialog_->window_ = nullptr;
}

void DialogWindow::detach()
{
    dialog_ = nullptr;
    for (auto& [id, timer] : timers_)
        timer->stop();
}

QWidget* DialogWindow::control(int id) const
{
    for (const auto& [cid, w] : controls_) {
        if (cid == id)
            return w;
    }
    return nullptr;
}

int DialogWindow::controlId(const QWidget* widget) const
{
    for (const auto& [cid, w] : controls_) {
        if (w == widget || (widget && w->isAncestorOf(widget)))
            return cid;
    }
    return IDC_STATIC;
}

// The default frame is on the button Enter presses: a push button while it
// has the focus, else the template's default button (if any). Focus that
// leaves the window moves no frame.
void DialogWindow::frameDefaultFor(QWidget* focused)
{
    if (!focused || focused->window() != this)
        return;
    auto* framed = qobject_cast<QPushButton*>(focused);
    if (!framed || controlId(framed) == IDC_STATIC)
        framed = defaultButton_;
    for (const auto& [id, w] : controls_) {
        if (auto* b = qobject_cast<QPushButton*>(w); b && b != framed)
            b->setDefault(false);
    }
    if (framed)
        framed->setDefault(true);
}

void DialogWindow::enableControl(QWidget* control, bool enable)
{
    if (!enable && control == focusWidget()) {
        control->setEnabled(false);
        focusOwedTo_ = control;
        focusMovedTo_ = focusWidget();
        return;
    }
    control->setEnabled(enable);
    if (enable && control == focusOwedTo_) {
        if (focusWidget() == focusMovedTo_)
            control->setFocus(Qt::OtherFocusReason);
        focusOwedTo_ = nullptr;
        focusMovedTo_ = nullptr;
    }
}

void DialogWindow::notify(int id, Notify code)
{
    if (dialog_)
        dialog_->sendCommand(id, code);
}

void DialogWindow::keyPressEvent(QKeyEvent* event)
{
    if (!dialog_) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The focused push button, else the default button, else OK.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled()) {
            focused->click();
        } else if (defaultButton_) {
            if (defaultButton_->isEnabled() && !defaultButton_->isHidden())
                defaultButton_->click();
            else
                beep();
        } else {
            notify(IDOK, Notify::Clicked);
        }
        return;
    }
    case Qt::Key_Escape:
        notify(IDCANCEL, Notify::Clicked);
        return;
    case Qt::Key_F1:
        dialog_->guarded([&] { dialog_->onHelpKey(); });
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void DialogWindow::closeEvent(QCloseEvent* event)
{
    // Closing is Cancel; whether the window goes is the dialog's decision.
    event->ignore();
    notify(IDCANCEL, Notify::Clicked);
}

void DialogWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // A modal dialog is no window to put away: a window manager that offers
    // Minimise whatever the window asks (openbox) would hide the whole
    // program behind it, and the person could not find the question again.
    // It comes straight back, and the windows beneath it with it.
    if (event->type() == QEvent::WindowStateChange && isModal() && (windowState() & Qt::WindowMinimized)) {
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
            raise();
            activateWindow();
        });
    }
}

void DialogWindow::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    if (!(template_.style & ds::caption)) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    if (dialog_) {
        QtPainter p(painter);
        dialog_->guarded([&] { dialog_->onPaint(p); });
    }
}

void DialogWindow::mouseReleaseEvent(QMouseEvent* event)
{
    QDialog::mouseReleaseEvent(event);
    if (dialog_ && event->button() == Qt::LeftButton) {
        const Point at{ event->position().toPoint().x(), event->position().toPoint().y() };
        dialog_->guarded([&] { dialog_->onLeftButtonUp(at); });
    }
}

void DialogWindow::startDialogTimer(int timerId, int milliseconds)
{
    QTimer*& timer = timers_[timerId];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, timerId] {
            if (dialog_)
                dialog_->guarded([&] { dialog_->onTimer(timerId); });
        });
    }
    timer->start(milliseconds);
}

void DialogWindow::stopDialogTimer(int timerId)
{
    if (auto it = timers_.find(timerId); it != timers_.end())
        it->second->stop();
}

}  // namespace tavrel::ui
