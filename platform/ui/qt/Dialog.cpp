/*
 * Carries the calls a program makes on a dialog over to the Qt window that shows it, and the
 * window's events back to the dialog's handlers. A Dialog has a window only between makeWindow and
 * its destruction, and most calls on a dialog without one do nothing or return an empty value,
 * false or -1. doModal opens, waits and destroys in one call, while create leaves the window
 * standing until destroyWindow or the destructor. Ending and destroying only set flags while a
 * handler or a wait is running, so that the window does not vanish beneath the code using it.
 * Controls are found by template id and cast to the widget kind needed.
 */
#include "platform/ui/Dialog.h"
#include "platform/ui/Application.h"
#include "platform/ui/qt/Backend.h"
#include "platform/ui/qt/FrameMargins.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <vector>

namespace tavrel::ui {

namespace {

// Gives null for a missing dialog, window or control, and also for a control of another kind, so
// callers need one check only.
template <class W>
W* controlAs(const Dialog* dialog, int id)
{
    DialogWindow* w = windowOf(dialog);
    return w ? qobject_cast<W*>(w->control(id)) : nullptr;
}

QAbstractButton* buttonOf(const Dialog* dialog, int id) { return controlAs<QAbstractButton>(dialog, id); }

// Runs a change of a list without telling the dialog of it.
template <class F>
auto quietly(const Dialog* dialog, F&& change)
{
    // The dialog must have a window here; callers make sure of it by finding a list in it first.
    // The selection handlers of list boxes and drop-down lists test this flag before they notify.
    DialogWindow* w = windowOf(dialog);
    const bool was = w->quiet;
    w->quiet = true;
    auto result = change();
    // Putting the earlier value back, rather than false, keeps an outer quiet change quiet when
    // calls nest.
    w->quiet = was;
    return result;
}

// A list box or a drop-down list: Qt names the same list operations
// differently on the two, and the dialogs use them alike.
class ListControl {
public:
    static ListControl of(const Dialog* dialog, int id)
    {
        // A widget is at most one of the two kinds, so at most one pointer is set. With neither,
        // the object tests false and its other methods must not be called, as they would fall
        // through to a null drop-down list.
        return { controlAs<QListWidget>(dialog, id), controlAs<QComboBox>(dialog, id) };
    }
    explicit operator bool() const { return list_ || combo_; }

    int count() const { return list_ ? list_->count() : combo_->count(); }
    int current() const { return list_ ? list_->currentRow() : combo_->currentIndex(); }
    QString text(int index) const { return list_ ? list_->item(index)->text() : combo_->itemText(index); }

    void insert(int at, const QString& text) { list_ ? list_->insertItem(at, text) : combo_->insertItem(at, text); }
    void remove(int index)
    {
        // takeItem hands the item's ownership to the caller, so it is deleted here; a drop-down
        // list frees its own.
        if (list_)
            delete list_->takeItem(index);
        else
            combo_->removeItem(index);
    }
    void clear() { list_ ? list_->clear() : combo_->clear(); }
    // -1 selects nothing; a list box then shows no selection either.
    void setCurrent(int index)
    {
        if (combo_) {
            combo_->setCurrentIndex(index);
        } else if (index < 0) {
            list_->setCurrentRow(-1);
            // Qt keeps the current row and the selected rows apart, so clearing the first does not
            // clear the second.
            list_->clearSelection();
        } else {
            list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        }
    }

private:
    ListControl(QListWidget* list, QComboBox* combo) : list_(list), combo_(combo) {}
    QListWidget* list_;
    QComboBox* combo_;
};

}  // namespace

DialogWindow* windowOf(const Dialog* dialog) { return dialog ? dialog->window_ : nullptr; }

Rect windowRectOf(const QWidget* window)
{
    QRect r = window->frameGeometry();
    // Until it is shown, Qt knows the window without the manager's frame;
    // its position is already the frame's, as a move before showing is.
    if (!window->isVisible())
        r.setSize(r.size().grownBy(expectedFrameMargins(window)));
    // Right and bottom lie one past the last pixel: a frame at 100 that is 400 wide ends at 500,
    // where QRect::right() would say 499.
    return { r.left(), r.top(), r.left() + r.width(), r.top() + r.height() };
}

// Asks for the frame margins of the window kinds these templates would have without an owner.
// Unknown ids are skipped.
void expectDialogs(std::initializer_list<int> templateIds)
{
    std::vector<Qt::WindowFlags> kinds;
    for (int id : templateIds) {
        if (const DialogTemplate* t = findDialogTemplate(id))
            kinds.push_back(dialogWindowFlags(*t, false));
    }
    askFrameMargins(kinds);
}

// An unknown id leaves the template null; construction still succeeds, and it is create or doModal
// that then fails.
Dialog::Dialog(int templateId, Dialog* parent, const MessageMapBase* messages)
    : template_(findDialogTemplate(templateId)), templateId_(templateId), parent_(parent), messages_(messages)
{
}

// Only the template's address is kept, so the template must outlive the dialog.
Dialog::Dialog(const DialogTemplate& dialogTemplate, Dialog* parent, const MessageMapBase* messages)
    : template_(&dialogTemplate), templateId_(dialogTemplate.id), parent_(parent), messages_(messages)
{
}

Dialog::~Dialog()
{
    if (mainWindow() == this)
        setMainWindow(nullptr);
    if (window_) {
        DialogWindow* w = window_;
        window_ = nullptr;
        // Detaching stops the timers and clears the window's way back to this object, so events
        // that arrive before the deferred deletion reach no dead dialog. onWindowDestroyed is not
        // called, since a derived class's part is already gone by now.
        w->detach();
        w->hide();
        w->deleteLater();
    }
}

int Dialog::templateId() const { return templateId_; }

bool Dialog::makeWindow()
{
    if (!template_ || window_ || !qApp)
        return false;
    // Only a modal dialog without a parent falls back to the main window as owner; a modeless one
    // then stands alone.
    Dialog* owner = parent_ ? parent_ : (modal_ ? mainWindow() : nullptr);
    DialogWindow* ownerWindow = windowOf(owner);
    window_ = new DialogWindow(*this, *template_, ownerWindow);
    // Comes before onOpen, so that a setFocusTo made there has the last word.
    window_->focusFirstTabStop();
    return true;
}

// Returns what endDialog was given, or -1 if the dialog could not open or its wait ended
// otherwise. A caller that passes -1 to endDialog cannot tell the two apart.
int Dialog::doModal()
{
    if (quitRequested() || window_)
        return -1;
    modal_ = true;
    ended_ = false;
    waitOver_ = false;
    result_ = -1;
    if (!makeWindow()) {
        modal_ = false;
        return -1;
    }
    window_->setWindowModality(Qt::ApplicationModal);
    // Taken before the new window is shown and takes the focus. The QPointer turns null if that
    // widget dies during the wait.
    const QPointer<QWidget> focusBefore = focusHolder(window_->parentWidget());

    // While this count is up, a destroyWindow from a handler only marks the window for later.
    ++busy_;
    onOpen();
    // An onOpen that already called endDialog gets its result returned without the window ever
    // being shown.
    if (window_ && !ended_ && !quitRequested()) {
        window_->show();
        window_->activateWindow();
        ModalLoop loop;
        loop_ = &loop;
        waitInLoop(loop, { window_, this, nullptr, &waitOver_ });
        loop_ = nullptr;
    }
    --busy_;

    // Copied now, because onWindowDestroyed below may delete this dialog. endDialog(1) followed by
    // destroyWindow still gives 1; destroyWindow alone gives -1.
    const int result = ended_ ? result_ : -1;
    modal_ = false;
    // The pointer can be null already, as a window that is destroyed clears it from its own
    // destructor.
    if (window_) {
        DialogWindow* w = window_;
        window_ = nullptr;
        destroyPending_ = false;
        w->detach();
        w->hide();
        delete w;
    }
    giveFocusBack(focusBefore);
    onWindowDestroyed();
    return result;
}

bool Dialog::create()
{
    if (!makeWindow())
        return false;
    // onOpen may destroy the window, so it is tested again afterwards and the answer is false if
    // it has gone.
    guarded([&] { onOpen(); });
    if (window_ && (template_->style & ds::visible)) {
        window_->show();
        window_->activateWindow();
    }
    return window_ != nullptr;
}

void Dialog::drawAhead()
{
    // Without a window manager's frame the window is drawn as soon as it is
    // shown, and there is no wait to draw in.
    if (!window_ || expectedFrameMargins(window_).isNull())
        return;
    // In bands of a few rows, so that no picture of the whole window is held
    // at any time; the format is the screen's, as the window's own drawing.
    constexpr int bandRows = 32;
    // The one image is drawn over for each band and then dropped. A window 200 high takes seven
    // passes, the last with 8 rows of it, and onPaint runs in each pass, so it must bear repeated
    // calls.
    QImage band(window_->width(), bandRows, QImage::Format_RGB32);
    for (int top = 0; top < window_->height(); top += bandRows)
        window_->render(&band, QPoint(), QRegion(0, top, window_->width(), bandRows));
}

// Records the result and ends the wait, but destroys nothing: doModal removes a modal window, and
// a modeless one is only hidden until destroyWindow or the destructor.
void Dialog::endDialog(int result)
{
    result_ = result;
    ended_ = true;
    waitOver_ = true;
    if (loop_)
        loop_->exit(0);
    else if (!modal_ && window_)
        window_->hide();
}

void Dialog::destroyWindow()
{
    if (!window_)
        return;
    if (mainWindow() == this)
        setMainWindow(nullptr);
    // A handler or doModal is still using the window, so it is hidden at once and its destruction
    // left to them.
    if (busy_ > 0 || modal_) {
        destroyPending_ = true;
        waitOver_ = true;
        window_->hide();
        if (loop_)
            loop_->exit(0);
        return;
    }
    finishDestroy();
}

void Dialog::finishDestroy()
{
    destroyPending_ = false;
    if (modal_)
        return;  // doModal destroys its own window once its wait is over
    DialogWindow* w = window_;
    // Cleared first, so that whatever hiding sets off already finds a dialog without a window.
    window_ = nullptr;
    if (w) {
        w->detach();
        w->hide();
        // The window may be in the middle of delivering the very event that
        // led here, so it goes once control is back in the message loop.
        w->deleteLater();
    }
    onWindowDestroyed();  // may delete this dialog
}

void Dialog::setCaption(std::string_view caption)
{
    if (window_)
        window_->setWindowTitle(toQt(caption));
}

std::string Dialog::caption(std::size_t capacity) const
{
    return window_ ? fromQt(window_->windowTitle(), capacity) : std::string();
}

Rect Dialog::windowRect() const
{
    if (!window_)
        return {};
    return windowRectOf(window_);
}

void Dialog::moveTo(int x, int y)
{
    // Qt's move places the frame's corner, the same corner windowRect reports.
    if (window_)
        window_->move(x, y);
}

bool Dialog::isMinimised() const { return window_ && window_->isMinimized(); }

bool Dialog::hasItem(int id) const { return window_ && window_->control(id); }

void Dialog::setItemText(int id, std::string_view text)
{
    QWidget* w = window_ ? window_->control(id) : nullptr;
    if (!w)
        return;
    QString s = toQt(text);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(s);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(s);
        // Shows the start of a text longer than its field, where Qt would leave the cursor at the
        // end.
        e->setCursorPosition(0);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        // A label's text therefore reads back changed: "a\r\nb" set here comes out of itemText as
        // "a\nb".
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        l->setText(s);
        // Brings the accessible name of the labelled control, or the title of its group, into step
        // with the new text.
        window_->labelChanged(l);
    } else {
        w->setWindowTitle(s);
    }
}

std::string Dialog::itemText(int id, std::size_t capacity) const
{
    QWidget* w = window_ ? window_->control(id) : nullptr;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return fromQt(b->text(), capacity);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return fromQt(e->text(), capacity);
    if (auto* l = qobject_cast<QLabel*>(w))
        return fromQt(l->text(), capacity);
    if (auto* c = qobject_cast<QComboBox*>(w))
        return fromQt(c->currentText(), capacity);
    return {};
}

void Dialog::setChecked(int id, bool checked)
{
    QAbstractButton* b = buttonOf(this, id);
    if (!b || !b->isCheckable())
        return;
    // A radio group refuses to be left without a checked button unless told.
    QButtonGroup* group = b->group();
    // Exclusiveness is lifted only to uncheck, and put back straight after; checking needs no such
    // step, as the group itself unchecks the others.
    const bool exclusive = group && group->exclusive();
    if (exclusive && !checked)
        group->setExclusive(false);
    // Qt sends no clicked signal for this, so the dialog gets no Clicked command from its own
    // change.
    b->setChecked(checked);
    if (exclusive && !checked)
        group->setExclusive(true);
}

bool Dialog::isChecked(int id) const
{
    QAbstractButton* b = buttonOf(this, id);
    return b && b->isChecked();
}

void Dialog::enableItem(int id, bool enable)
{
    // Goes through the window, which remembers a focused control that is disabled and may give it
    // the focus back when it is enabled again.
    if (QWidget* w = window_ ? window_->control(id) : nullptr)
        window_->enableControl(w, enable);
}

bool Dialog::isItemEnabled(int id) const
{
    QWidget* w = window_ ? window_->control(id) : nullptr;
    return w && w->isEnabled();
}

void Dialog::showItem(int id, bool show)
{
    if (QWidget* w = window_ ? window_->control(id) : nullptr)
        window_->showControl(w, show);
}

bool Dialog::isItemVisible(int id) const
{
    QWidget* w = window_ ? window_->control(id) : nullptr;
    // Asks whether the control itself is hidden; isVisible would be false for every control until
    // the dialog is shown.
    return w && !w->isHidden();
}

void Dialog::setFocusTo(int id)
{
    if (QWidget* w = window_ ? window_->control(id) : nullptr)
        w->setFocus(Qt::OtherFocusReason);
}

// A focused widget inside a control counts as that control. No focus, or focus outside the
// controls, gives IDC_STATIC.
int Dialog::focusedItem() const { return window_ ? window_->controlId(window_->focusWidget()) : IDC_STATIC; }

int Dialog::addListItem(int id, std::string_view text) { return insertListItem(id, -1, text); }

int Dialog::insertListItem(int id, int index, std::string_view text)
{
    ListControl list = ListControl::of(this, id);
    // An index equal to the count appends: with 3 items, 3 is accepted and 4 gives -1. A negative
    // index appends too.
    if (!list || index > list.count())
        return -1;
    const int at = index < 0 ? list.count() : index;
    return quietly(this, [&] { list.insert(at, toQt(text)); return at; });
}

int Dialog::deleteListItem(int id, int index)
{
    ListControl list = ListControl::of(this, id);
    if (!list || index < 0 || index >= list.count())
        return -1;
    // Returns how many items are left, so deleting one of 3 gives 2, and 0 means an emptied list,
    // not a failure.
    return quietly(this, [&] { list.remove(index); return list.count(); });
}

void Dialog::resetList(int id)
{
    // The 0 is there only because quietly needs a value to hand back.
    if (ListControl list = ListControl::of(this, id))
        quietly(this, [&] { list.clear(); return 0; });
}

int Dialog::listCount(int id) const
{
    const ListControl list = ListControl::of(this, id);
    return list ? list.count() : -1;
}

int Dialog::listSelection(int id) const
{
    const ListControl list = ListControl::of(this, id);
    return list ? list.current() : -1;
}

bool Dialog::setListSelection(int id, int index)
{
    ListControl list = ListControl::of(this, id);
    // -1 is let through here, as it clears the selection.
    if (!list || index < -1 || index >= list.count())
        return false;
    return quietly(this, [&] { list.setCurrent(index); return true; });
}

std::string Dialog::listItemText(int id, int index, std::size_t capacity) const
{
    const ListControl list = ListControl::of(this, id);
    return list && index >= 0 && index < list.count() ? fromQt(list.text(index), capacity) : std::string();
}

void Dialog::startTimer(int timerId, std::chrono::milliseconds period)
{
    // Starting a timer id that is already running restarts it with the new period.
    if (window_)
        window_->startDialogTimer(timerId, static_cast<int>(period.count()));
}

void Dialog::stopTimer(int timerId)
{
    if (window_)
        window_->stopDialogTimer(timerId);
}

// Clicks, list notices, Enter, Escape and closing the window all arrive here. The message map is
// asked first; only what it leaves unhandled reaches onOK or onCancel, and the answer then stays
// 0.
int Dialog::sendCommand(int id, Notify code)
{
    int answer = 0;
    guarded([&] {
        if (messages_ && messages_->dispatch(*this, id, code, answer))
            return;
        if (code == Notify::Clicked && id == IDOK)
            onOK();
        else if (code == Notify::Clicked && id == IDCANCEL)
            onCancel();
    });
    return answer;
}

Icon Icon::load(int iconId)
{
    Icon icon;
    const QPixmap pixmap = iconPixmap(iconId);
    // An icon that is not found keeps a null image, for which the painter draws nothing. Copies of
    // an Icon share one pixmap.
    if (!pixmap.isNull())
        icon.image_ = std::make_shared<const QPixmap>(pixmap);
    return icon;
}

Point centreOnScreen(Dialog& dialog)
{
    const Rect window = dialog.windowRect();
    Point at = centredPosition(screenRect(), window);
    // A dialog larger than the screen keeps its buttons on it.
    if (const DialogWindow* w = windowOf(&dialog)) {
        // The buttons' rectangle is measured from the frame's corner, so it can be added to the
        // position directly. A dialog with no visible push button gives an empty one and stays
        // centred.
        if (const Rect buttons = w->buttonsRect(); buttons.width() > 0)
            at = keepPartOnScreen(at, buttons, screenRect());
    }
    dialog.moveTo(at.x, at.y);
    return at;
}

void Dialog::setAccessibleName(std::string_view name)
{
    if (window_)
        window_->setAccessibleName(toQt(name));
}

void Dialog::setAccessibleDescription(std::string_view description)
{
    // Describes the window as a whole; the controls get their names from the template and their
    // labels.
    if (window_)
        window_->setAccessibleDescription(toQt(description));
}

}  // namespace tavrel::ui
