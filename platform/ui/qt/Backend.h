#pragma once

// The Qt side of the window layer, shared by its sources and by the test
// harness. Nothing outside platform/ includes this.

#include <QDialog>
#include <QEventLoop>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DialogUnits.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtCharacters.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tavrel::ui {

// The program's texts, in the texts' set (textCharset), and Qt's strings.
// fromQt gives at most `capacity` characters.
QString toQt(std::string_view text);
std::string fromQt(const QString& text, std::size_t capacity);

// A text field's own rules (limitText): set up when the field is made.
void limitTextField(QLineEdit* edit);
void setTextFieldCapacity(QLineEdit* edit, std::size_t capacity);
// The note a text field shows now, if any.
QString fieldNoteShown();

QFont dialogFont(const FontTemplate& font);
QPixmap iconPixmap(int iconId);

// The dialog units of a font (platform/DialogUnits.h).
BaseUnits baseUnits(const QFont& font);

// A window that waits for the user: a modal dialog, a message box or the main
// window while the message loop runs.
struct WaitingWindow {
    QWidget* widget;
    Dialog* dialog;                // nullptr for a message box
    const MessageRecord* message;  // nullptr for a dialog
    const bool* over;              // set once the wait has been ended, before the loop returns
};
inline bool stillWaiting(const WaitingWindow& w) { return !(w.over && *w.over) && !quitRequested(); }

// Told of every wait for input and every message box; the test harness is the
// only one.
class Observer {
public:
    // Called as the wait begins; whatever the observer does in it must wait
    // for the loop to run (a zero timer, for example).
    virtual void waiting(const WaitingWindow& window) = 0;
    virtual void doneWaiting(QWidget* widget) = 0;
    virtual void messageShown(const MessageRecord& record) = 0;  // once answered
    virtual void beeped() = 0;

protected:
    ~Observer() = default;
};
void setObserver(Observer* observer);
Observer* observer();

// The window that has the keyboard focus as a modal window opens (else the
// modal window's owner), and the call that gives it the focus back once the
// modal window has gone: without a window manager nothing else does, and the
// keys would go to the root window.
QPointer<QWidget> focusHolder(QWidget* owner);
void giveFocusBack(const QPointer<QWidget>& holder);

// Waits in `loop` until it is ended or the program quits; false when it was
// cut short by quitting.
bool waitInLoop(QEventLoop& loop, const WaitingWindow& window);
// Puts the quit state back, for tests that run the program more than once.
void resetQuitState();

// The event loop a modal dialog waits in until it ends.
class ModalLoop : public QEventLoop {
public:
    using QEventLoop::QEventLoop;
};

// The window of one Dialog.
class DialogWindow : public QDialog {
public:
    DialogWindow(Dialog& dialog, const DialogTemplate& dialogTemplate, QWidget* owner);
    ~DialogWindow() override;

    Dialog* dialog() const { return dialog_; }
    void detach();
    QWidget* control(int id) const;
    int controlId(const QWidget* widget) const;
    const DialogTemplate& dialogTemplate() const { return template_; }
    // The first tab stop in the order of the screen.
    void focusFirstTabStop();

    // Shows or hides a control. A hidden control leaves the window's tree
    // for a holder of its own, so that a screen reader never meets it.
    void showControl(QWidget* control, bool show);
    // A static text's text has changed: what it labels is named anew.
    void labelChanged(QLabel* label);
    // Where the push buttons lie, from the frame's top left corner; empty
    // without a shown one.
    Rect buttonsRect() const;

    // Enables or disables a control. Qt moves the focus on from a control it
    // disables; the old dialog manager did not, so such a control takes the
    // focus back once enabled again, unless it has been given elsewhere.
    void enableControl(QWidget* control, bool enable);

    void startDialogTimer(int timerId, int milliseconds);
    void stopDialogTimer(int timerId);
    // For a test's clock: the period of a running timer (nothing when it is
    // not running), and the timer run out now, as if its time had passed.
    std::optional<int> timerPeriod(int timerId) const;
    void runOutTimer(int timerId);

    // While set, list changes made by the program send no notification.
    bool quiet = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where a control's widget goes: at the template's rectangle, or where
    // its factory put it (a drop-down list keeps its field's height, an icon
    // its own size).
    enum class Placement { Template, Own };
    // Whether a control takes the focus: never, as its tab-stop style says,
    // or as its radio-button group decides.
    enum class Focus { None, TabStopStyle, Group };
    using MakeControl = QWidget* (DialogWindow::*)(const ControlTemplate& c, const QRect& rect);
    struct ControlFactory {
        MakeControl make;
        Placement placement;
        Focus focus;
    };
    static const ControlFactory controlFactories[];

    QWidget* makeControl(const ControlTemplate& c, BaseUnits units);
    QWidget* makePushButton(const ControlTemplate& c, const QRect& rect);
    QWidget* makeRadioButton(const ControlTemplate& c, const QRect& rect);
    QWidget* makeCheckBox(const ControlTemplate& c, const QRect& rect);
    QWidget* makeEdit(const ControlTemplate& c, const QRect& rect);
    QWidget* makeListBox(const ControlTemplate& c, const QRect& rect);
    QWidget* makeDropDownList(const ControlTemplate& c, const QRect& rect);
    QWidget* makeStaticText(const ControlTemplate& c, const QRect& rect);
    QWidget* makeGroupBox(const ControlTemplate& c, const QRect& rect);
    QWidget* makeIcon(const ControlTemplate& c, const QRect& rect);
    void frameDefaultFor(QWidget* focused);
    void notify(int id, Notify code);
    void timerRanOut(int timerId);
    // Names the controls from the template: names of their own, and the
    // static texts that label them; a labelled run of options becomes one
    // named group.
    void nameControls();
    QWidget* groupRun(std::size_t member);
    // Tab goes through the controls as they stand on the screen: top to
    // bottom, and left to right within a row, whatever the template's order.
    void orderTabsByScreen();

    Dialog* dialog_;
    const DialogTemplate& template_;
    std::vector<std::pair<int, QWidget*>> controls_;
    std::vector<QWidget*> tabOrder_;
    std::vector<std::pair<QLabel*, QWidget*>> labels_;  // a static text and what it names
    QWidget hiddenControls_;  // no parent: the hidden controls are in no window's tree
    std::map<QWidget*, QWidget*> hiddenPlaces_;  // a hidden control and where it goes back to
    QButtonGroup* radioGroup_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
    std::map<int, QTimer*> timers_;
    QMetaObject::Connection followFocus_;
    QPointer<QWidget> focusOwedTo_;
    QPointer<QWidget> focusMovedTo_;
};

DialogWindow* windowOf(const Dialog* dialog);

// Qt's accessibility told what the program's windows are where Qt's own
// guess is wrong (a message box is an alert, a read-only field is no field
// to edit). Once per process.
void installProgramAccess();

// The flags of a dialog's window: its kind, as the window manager sees it.
Qt::WindowFlags dialogWindowFlags(const DialogTemplate& dialogTemplate, bool owned);

// A top-level window's rectangle on the screen with the window manager's
// frame, also before it is shown.
Rect windowRectOf(const QWidget* window);

}  // namespace tavrel::ui

namespace tavrel::ui {

// Every call from the window into its dialog runs through here, so that a
// window whose destruction was asked for during the call goes only once the
// last call has returned.
template <class F>
void Dialog::guarded(F&& call)
{
    ++busy_;
    call();
    if (--busy_ == 0 && destroyPending_)
        finishDestroy();  // may delete this dialog: nothing may follow
}

}  // namespace tavrel::ui
