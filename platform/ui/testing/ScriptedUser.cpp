/*
 * Plays a scripted person against the real widgets. A ScriptedUser starts the window system if
 * needed and installs its Hooks as observer, program starter and help viewer. Windows that start
 * waiting go on a stack, and a zero-delay timer lets takeTurn deal with the innermost one: it
 * matches the window against the front step, wraps it in a Turn and runs the step's action, whose
 * clicks and keys go through QTest to the native window. A mismatch, an impossible action or a
 * long silence ends in fail, which records a test failure and asks the program to quit.
 */
#include "platform/ui/testing/ScriptedUser.h"
#include "platform/ui/Application.h"
#include "platform/ui/qt/Backend.h"
#include "platform/ui/qt/MessageBoxWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <list>
#include <memory>
#include <vector>

namespace tavrel::ui::testing {

// One entry of the stack of waiting windows. A Turn sees it as const, so the fields that change
// during turns are mutable: held ends the window's turns, and activationWaits counts the polls
// spent on its becoming active.
struct Turn::Window {
    WaitingWindow waiting;
    ScriptedUser* user;
    mutable bool held = false;
    mutable int activationWaits = 0;
};

namespace {

// The offscreen screen's description, in a folder of the test's own that no
// one else can put a link in; gone when the window system is.
class OffscreenConfig {
public:
    OffscreenConfig()
    {
        const char* temp = std::getenv("TMPDIR");
        // mkdtemp overwrites the six X in place, so the name has to be a writable string. When it
        // fails, both members stay empty and the destructor has nothing to remove.
        std::string folder = std::string(temp && *temp ? temp : "/tmp") + "/tavrel-offscreen-XXXXXX";
        if (!mkdtemp(folder.data()))
            return;
        folder_ = folder;
        const std::string file = folder_ + "/screen.json";
        // O_EXCL together with O_CREAT makes the open fail if the name already exists, even as a
        // link.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        const std::string_view text =
            "{ \"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": false, \"screens\": "
            "[ { \"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": 800, \"height\": 600, "
            "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n";
        // A short write counts as a failure, so file_ never names a description that was cut off.
        const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0)
            ::close(fd);
        if (written)
            file_ = file;
    }
    ~OffscreenConfig()
    {
        // The file has to go first, since rmdir removes only an empty folder.
        if (!file_.empty())
            ::unlink(file_.c_str());
        if (!folder_.empty())
            ::rmdir(folder_.c_str());
    }
    OffscreenConfig(const OffscreenConfig&) = delete;
    OffscreenConfig& operator=(const OffscreenConfig&) = delete;

    // Empty when it could not be written.
    const std::string& file() const { return file_; }

private:
    std::string folder_;
    std::string file_;
};

class WindowSystemEnvironment : public ::testing::Environment {
public:
    // config_ is declared before system_, so the description is already owned here while the
    // window system starts.
    WindowSystemEnvironment(int& argc, char** argv, std::unique_ptr<OffscreenConfig> config)
        : config_(std::move(config)), system_(std::make_unique<WindowSystem>(argc, argv))
    {
    }
    ~WindowSystemEnvironment() override { TearDown(); }
    void TearDown() override
    {
        // The window system goes before the description it was started with. Both resets do
        // nothing on an empty pointer, so stopWindowSystem, the test runner and the destructor may
        // each call this.
        system_.reset();
        config_.reset();
    }

private:
    std::unique_ptr<OffscreenConfig> config_;
    std::unique_ptr<WindowSystem> system_;
};

// googletest owns the environment once it is added; this pointer only lets stopWindowSystem reach
// it earlier.
WindowSystemEnvironment* windowSystemEnvironment = nullptr;

}  // namespace

void stopWindowSystem()
{
    if (windowSystemEnvironment)
        windowSystemEnvironment->TearDown();
}

void startWindowSystem()
{
    // An application object that already exists, from an earlier call or made by the program
    // itself, is left as it is.
    if (qApp)
        return;
    // The offscreen screen is given a fixed size and resolution, so that
    // positions and screenshots come out the same on every machine.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::unique_ptr<OffscreenConfig> config;
    // Only an unset variable or the plain name gets the description. A value such as "xcb", or one
    // that already carries options, is kept.
    if (!platform || std::string_view(platform) == "offscreen") {
        config = std::make_unique<OffscreenConfig>();
        if (!config->file().empty())
            setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config->file()).c_str(), 1);
    }
    // Static storage keeps the arguments valid after this function returns; a QApplication refers
    // to them for its whole life.
    static int argc = 1;
    static char name[] = "tavrel-test";
    static char* argv[] = { name, nullptr };
    // Lives through every test of the program, one after another, and is
    // taken down when the last has run: at the exit handlers it would be too
    // late, since Qt's own globals are gone by then.
    windowSystemEnvironment = new WindowSystemEnvironment(argc, argv, std::move(config));
    ::testing::AddGlobalTestEnvironment(windowSystemEnvironment);
}

namespace {

// Names a window the same way in the list of seen windows and in failure messages. A message is
// looked for before a dialog.
std::string describe(const WaitingWindow& w)
{
    if (w.message)
        return "message box \"" + w.message->text + "\"";
    if (w.dialog)
        return "dialog " + std::to_string(w.dialog->templateId()) + " \"" + w.dialog->caption(255) + "\"";
    return "a window without a dialog";
}

// A key as the X server delivers it: the key code with the text it types.
// Delete carries the text code 127 and Backspace 8, which a key made inside
// Qt leaves out; the arrows, Home and End type nothing.
struct KeyStroke {
    Qt::Key code;
    Qt::KeyboardModifiers modifiers;
    const char* text;
};

KeyStroke strokeOf(Key key)
{
    switch (key) {
    case Key::Enter: return { Qt::Key_Return, Qt::NoModifier, "\r" };
    case Key::Escape: return { Qt::Key_Escape, Qt::NoModifier, "\x1b" };
    case Key::Up: return { Qt::Key_Up, Qt::NoModifier, "" };
    case Key::Down: return { Qt::Key_Down, Qt::NoModifier, "" };
    case Key::Left: return { Qt::Key_Left, Qt::NoModifier, "" };
    case Key::Right: return { Qt::Key_Right, Qt::NoModifier, "" };
    case Key::Home: return { Qt::Key_Home, Qt::NoModifier, "" };
    case Key::End: return { Qt::Key_End, Qt::NoModifier, "" };
    case Key::Tab: return { Qt::Key_Tab, Qt::NoModifier, "\t" };
    // Shift+Tab has a key code of its own and still reports Shift as held.
    case Key::BackTab: return { Qt::Key_Backtab, Qt::ShiftModifier, "\t" };
    case Key::Space: return { Qt::Key_Space, Qt::NoModifier, " " };
    case Key::Backspace: return { Qt::Key_Backspace, Qt::NoModifier, "\b" };
    case Key::Delete: return { Qt::Key_Delete, Qt::NoModifier, "\x7f" };
    case Key::F1: return { Qt::Key_F1, Qt::NoModifier, "" };
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new Key lacks its stroke.
    return { Qt::Key_unknown, Qt::NoModifier, "" };
}

}  // namespace

// The link between the program and the script. It records messages, beeps, program starts and help
// requests in the user, and keeps the stack of waiting windows from which the turns are dealt.
class ScriptedUser::Hooks final : public Observer, public ProgramStarter, public HelpViewer {
public:
    explicit Hooks(ScriptedUser& user) : user_(user)
    {
        // Every scheduleTurn starts this timer afresh, so it measures the silence since the last
        // one, not the length of the whole script.
        watchdog_.setSingleShot(true);
        watchdog_.setInterval(20000);
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            std::string where = waiting_.empty() ? "nothing" : describe(waiting_.back().waiting);
            user_.fail("nothing happened for " + std::to_string(watchdog_.interval()) + " ms; waiting: " + where);
        });
    }

    void waiting(const WaitingWindow& window) override
    {
        waiting_.push_back({ window, &user_ });
        // The window is noted before any step is matched, so that an unexpected one also appears
        // in the failure's list.
        user_.seen_.push_back(describe(window));
        scheduleTurn();
    }

    void doneWaiting(QWidget* widget) override
    {
        // The entry is found by its widget and not taken from the back, so a window may stop
        // waiting while another still waits above it. An unknown widget changes nothing.
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
            if (it->waiting.widget == widget) {
                waiting_.erase(it);
                break;
            }
        }
        // The window that is now innermost may go on with the script.
        scheduleTurn();
    }

    void messageShown(const MessageRecord& record) override { user_.messages_.push_back(record); }
    void beeped() override { ++user_.beeps_; }
    void start(std::string_view commandLine) override { user_.programStarts_.emplace_back(commandLine); }
    void showContents(std::string_view file) override
    {
        user_.helpRequests_.push_back({ HelpRequest::Contents, std::string(file) });
    }
    void showHelpOnHelp() override { user_.helpRequests_.push_back({ HelpRequest::HelpOnHelp, {} }); }

    void scheduleTurn()
    {
        // Restarted even when a turn is already pending: the call still shows that something
        // happened.
        watchdog_.start();
        if (turnPending_)
            return;
        turnPending_ = true;
        // The turn runs from the event loop, after the caller has returned, and not inside the
        // observer call. With watchdog_ as its context, a turn still queued is dropped when the
        // Hooks are destroyed.
        QTimer::singleShot(0, &watchdog_, [this] { takeTurn(); });
    }

    QTimer watchdog_;

private:
    void takeTurn()
    {
        // Cleared before anything else, so that windows opened by the step below can queue turns
        // of their own while it runs.
        turnPending_ = false;
        // None of these cases uses up a step. When a held window goes, doneWaiting schedules the
        // turn of the one beneath it.
        if (waiting_.empty() || waiting_.back().held || quitRequested() || !stillWaiting(waiting_.back().waiting))
            return;
        // A list keeps this reference valid while the action opens and closes further windows; a
        // vector could move its entries when it grows.
        const Turn::Window& window = waiting_.back();
        // A window whose last step is still running (a click that ran a
        // whole command and its dialogs, and then let the events that were
        // waiting through) gets its next step once that one has returned,
        // as a person's next click comes after the last one has been dealt
        // with. Taken inside it, each step would run a level deeper than the
        // one before, and hold that step's stack and everything on it.
        if (std::find(acting_.begin(), acting_.end(), window.waiting.widget) != acting_.end())
            return;
        // A person acts on a window once it has appeared and taken the
        // keyboard focus; a window that never takes it gets its turn all the
        // same, and the keys typed there are lost.
        if (QApplication::activeWindow() != window.waiting.widget && window.activationWaits < maxActivationWaits) {
            // At 100 polls of 5 ms a window gets about half a second to become active. The count
            // is not reset, so a window that has used it up gets its later turns at once.
            // turnPending_ stays set meanwhile to keep a second turn from being queued, and the
            // watchdog is not restarted by the polls.
            ++window.activationWaits;
            turnPending_ = true;
            QTimer::singleShot(activationPoll, &watchdog_, [this] { takeTurn(); });
            return;
        }
        if (user_.steps_.empty()) {
            user_.fail("unexpected " + describe(window.waiting));
            return;
        }
        // Taken off the script before it runs, because the action may open windows whose own turns
        // take the steps that follow.
        Step step = std::move(user_.steps_.front());
        user_.steps_.pop_front();
        const WaitingWindow& w = window.waiting;
        // A message must match in its whole text, a dialog in its template and, if asked for, its
        // caption. A window with neither matches no step.
        const bool matches = step.message
            ? w.message && w.message->text == step.text
            : w.dialog && w.dialog->templateId() == step.templateId &&
                  (!step.checkCaption || w.dialog->caption(255) == step.text);
        if (!matches) {
            const std::string expected = step.message ? "message box \"" + step.text + "\""
                                                      : "dialog " + std::to_string(step.templateId) +
                                                            (step.checkCaption ? " \"" + step.text + "\"" : "");
            user_.fail("expected " + expected + ", got " + describe(w));
            return;
        }
        // Kept apart from the entry, which may be erased while the action runs; afterwards the
        // address is only compared.
        const QWidget* widget = w.widget;
        Turn turn(window);
        // Nested turns push and pop in pairs inside the action, so the last element is this widget
        // again when it returns.
        acting_.push_back(widget);
        step.action(turn);
        acting_.pop_back();
        // The same window still waits after the step: it gets the next turn.
        if (!waiting_.empty() && waiting_.back().waiting.widget == widget && stillWaiting(waiting_.back().waiting))
            scheduleTurn();
    }

    static constexpr int activationPoll = 5;  // ms
    static constexpr int maxActivationWaits = 100;

    ScriptedUser& user_;
    // Innermost last; only the back one is given turns.
    std::list<Turn::Window> waiting_;
    std::vector<const QWidget*> acting_;  // the windows whose step is running, innermost last
    // Whether a takeTurn is queued, including one that polls for activation.
    bool turnPending_ = false;
};

ScriptedUser::ScriptedUser()
{
    // The application has to exist before the Hooks, whose timer depends on its event loop.
    startWindowSystem();
    // A quit request left over from an earlier test would make takeTurn ignore every window.
    resetQuitState();
    hooks_ = std::make_unique<Hooks>(*this);
    setObserver(hooks_.get());
    setProgramStarter(hooks_.get());
    setHelpViewer(hooks_.get());
}

ScriptedUser::~ScriptedUser()
{
    // After a failure the remaining steps are only its consequence and are not reported again.
    if (!failed_ && !steps_.empty()) {
        std::string left;
        for (const Step& s : steps_)
            left += s.message ? "\n  message box \"" + s.text + "\"" : "\n  dialog " + std::to_string(s.templateId);
        ADD_FAILURE() << "the script has steps that were never taken:" << left;
    }
    // These registrations are plain pointers to hooks_, so they are withdrawn before the members
    // are destroyed, and before the main window closes below.
    setObserver(nullptr);
    setProgramStarter(nullptr);
    setHelpViewer(nullptr);
    // A main window that a failed test left behind goes with the test.
    if (Dialog* main = mainWindow())
        main->destroyWindow();
    // Keeps a quit posted by fail from reaching the next test.
    resetQuitState();
    // Objects given to deleteLater wait for an event loop, which may not run again before the next
    // test. This deletes them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ScriptedUser& ScriptedUser::onDialog(int templateId, Action action)
{
    // The second false turns the caption check off, so only the template is compared.
    steps_.push_back({ false, templateId, {}, false, std::move(action) });
    return *this;
}

ScriptedUser& ScriptedUser::onDialog(int templateId, std::string caption, Action action)
{
    steps_.push_back({ false, templateId, std::move(caption), true, std::move(action) });
    return *this;
}

ScriptedUser& ScriptedUser::onMessage(std::string text, Action action)
{
    // A message step is known by its text alone; the template id of 0 is not looked at.
    steps_.push_back({ true, 0, std::move(text), false, std::move(action) });
    return *this;
}

ScriptedUser& ScriptedUser::onMessage(std::string text, Answer answer)
{
    // The answer is captured by value, since the action runs long after this call has returned.
    return onMessage(std::move(text), [answer](Turn& t) { t.answer(answer); });
}

void ScriptedUser::setWatchdog(std::chrono::milliseconds limit)
{
    // QTimer counts in int milliseconds. A watchdog that is already running starts again with the
    // new limit.
    hooks_->watchdog_.setInterval(static_cast<int>(limit.count()));
}

void ScriptedUser::forgetHistory()
{
    // Only the recorded history goes; the remaining steps, the beep count and the failed state are
    // kept.
    messages_ = {};
    programStarts_ = {};
    helpRequests_ = {};
    seen_ = {};
}

void ScriptedUser::fail(const std::string& why)
{
    std::string trail;
    for (const std::string& s : seen_)
        trail += "\n  " + s;
    // ADD_FAILURE does not leave the function or throw by default, so callers must return by
    // themselves after a failure.
    ADD_FAILURE() << why << "\nwindows seen:" << trail;
    failed_ = true;
    postQuitRequest(1);
}

// ---- Turn

bool Turn::isMessageBox() const { return window_.waiting.message != nullptr; }
int Turn::templateId() const { return window_.waiting.dialog ? window_.waiting.dialog->templateId() : -1; }
Dialog* Turn::dialog() const { return window_.waiting.dialog; }
const MessageRecord* Turn::message() const { return window_.waiting.message; }

std::string Turn::caption() const { return fromQt(window_.waiting.widget->windowTitle(), 255); }

namespace {

QWidget* controlOf(const Turn::Window& window, int id)
{
    DialogWindow* dw = windowOf(window.waiting.dialog);
    QWidget* w = dw ? dw->control(id) : nullptr;
    return w;
}

// Qt normally gives only the top-level widget a native window, so input for a control is sent
// there.
QWindow* handleOf(QWidget* widget)
{
    QWidget* top = widget->window();
    return top->windowHandle();
}

void clickAt(QWidget* widget, QPoint local, bool twice)
{
    QWidget* top = widget->window();
    // The point is converted to the window's coordinates: (40, 10) in a control placed at (20, 30)
    // becomes (60, 40). Qt then finds the widget under that point, so a control covered by another
    // one does not get the click.
    const QPoint at = widget->mapTo(top, local);
    if (twice)
        QTest::mouseDClick(handleOf(widget), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(handleOf(widget), Qt::LeftButton, {}, at);
}

}  // namespace

void Turn::click(int controlId)
{
    QWidget* w = controlOf(window_, controlId);
    // A click at the place of a hidden control would land on whatever is shown there, so it fails
    // here instead. A disabled control is still clicked and simply does not react.
    if (!w || !w->isVisible()) {
        window_.user->fail("cannot click control " + std::to_string(controlId) + " of " + describe(window_.waiting) +
                           (w ? ": it is hidden" : ": there is none"));
        return;
    }
    clickAt(w, w->rect().center(), false);
}

void Turn::selectItem(int listId, int index)
{
    QWidget* w = controlOf(window_, listId);
    if (auto* list = qobject_cast<QListWidget*>(w); list && index >= 0 && index < list->count()) {
        // The row is scrolled into view first, because its rectangle is measured in the viewport
        // and could otherwise lie outside the visible part.
        list->scrollToItem(list->item(index));
        clickAt(list->viewport(), list->visualItemRect(list->item(index)).center(), false);
        return;
    }
    if (auto* box = qobject_cast<QComboBox*>(w); box && index >= 0 && index < box->count()) {
        box->setFocus(Qt::TabFocusReason);
        // Going from entry 1 to entry 3 takes two Down keys, and going back takes two Up keys. A
        // key that leaves the index unchanged, as in a disabled box, ends the loop, which would
        // otherwise never finish.
        while (box->currentIndex() != index) {
            const int before = box->currentIndex();
            QTest::keyClick(handleOf(box), before < index ? Qt::Key_Down : Qt::Key_Up);
            if (box->currentIndex() == before)
                break;
        }
        return;
    }
    window_.user->fail("no item " + std::to_string(index) + " in list " + std::to_string(listId) + " of " +
                       describe(window_.waiting));
}

void Turn::doubleClickItem(int listId, int index)
{
    auto* list = qobject_cast<QListWidget*>(controlOf(window_, listId));
    // Only a list widget will do here; a drop-down list fails like an index out of range.
    if (!list || index < 0 || index >= list->count()) {
        window_.user->fail("no item " + std::to_string(index) + " to double-click in list " + std::to_string(listId));
        return;
    }
    list->scrollToItem(list->item(index));
    // The window system's double-click is a whole click and then a second
    // press; the list sees both, as it would a person's.
    clickAt(list->viewport(), list->visualItemRect(list->item(index)).center(), true);
}

// Keys go to the window that has the keyboard focus, as the X server sends
// them; with none, they are lost and the step fails.
QWindow* Turn::keyboardWindow() const
{
    // A person types once the window system has dealt with what went before,
    // a window that has just closed included.
    QElapsedTimer waited;
    // Waits up to 500 ms while events are handled. Turns that fall due in between do not start
    // another step for the window whose step is running, since it is in acting_.
    waited.start();
    while (!QGuiApplication::focusWindow() && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QWindow* focused = QGuiApplication::focusWindow();
    if (!focused)
        window_.user->fail("a key was pressed while no window had the keyboard focus, in " + describe(window_.waiting));
    return focused;
}

void Turn::press(Key key)
{
    // The key goes to the focused window, which need not be the one this turn belongs to, and Qt
    // passes it on to the focused widget.
    const KeyStroke stroke = strokeOf(key);
    if (QWindow* target = keyboardWindow())
        QTest::sendKeyEvent(QTest::Click, target, stroke.code, QString::fromLatin1(stroke.text), stroke.modifiers);
}

void Turn::typeText(std::string_view text)
{
    for (const char32_t c : decodeEitherSet(text)) {
        // Asked again for each character, as a key may close the window or move the focus to
        // another one.
        QWindow* target = keyboardWindow();
        if (!target)
            return;
        // "a" (0x61) has a key of its own, which QTest finds from the character. "é" (0xE9) does
        // not fit that call and travels as text with an unknown key code.
        if (c < 0x80)
            QTest::keyClick(target, static_cast<char>(c));
        else  // a key of a keyboard layout that types this character
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, fromCharacters(std::u32string_view(&c, 1)),
                                Qt::NoModifier);
    }
}

void Turn::paste(std::string_view text)
{
    // The clipboard keeps this text after the paste, replacing what it held before.
    QGuiApplication::clipboard()->setText(fromCharacters(decodeEitherSet(text)));
    if (QWindow* target = keyboardWindow())
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

std::string Turn::note() const
{
    // Looks among all top-level windows, so the note may belong to a field of another window. Text
    // that cannot be encoded comes back as an empty string.
    return encodeText(toCharacters(fieldNoteShown()), Charset::utf8).value_or("");
}

void Turn::typeInto(int controlId, std::string_view text)
{
    // The click gives the field the focus and sets the cursor. Text already there is not cleared,
    // so the new characters are added to it.
    click(controlId);
    typeText(text);
}

// Closes the native window, not the widget, so that the widget receives a close event that it may
// refuse.
void Turn::closeWindow() { handleOf(window_.waiting.widget)->close(); }

void Turn::answer(Answer answer)
{
    // The cast gives null for a dialog, which then fails in the same way as a box without that
    // button.
    auto* box = dynamic_cast<MessageBoxWindow*>(window_.waiting.widget);
    QPushButton* button = box ? box->button(answer) : nullptr;
    if (!button) {
        window_.user->fail("cannot answer " + describe(window_.waiting) + " with that button");
        return;
    }
    clickAt(button, button->rect().center(), false);
}

void Turn::minimise() { window_.waiting.widget->showMinimized(); }

// takeTurn passes over a held window, but the watchdog goes on running: the window has to go
// before the limit is reached.
void Turn::wait() { window_.held = true; }

std::optional<std::chrono::milliseconds> Turn::timerPeriod(int timerId) const
{
    const DialogWindow* dw = windowOf(window_.waiting.dialog);
    const std::optional<int> period = dw ? dw->timerPeriod(timerId) : std::nullopt;
    return period ? std::optional(std::chrono::milliseconds(*period)) : std::nullopt;
}

void Turn::runOutTimer(int timerId)
{
    DialogWindow* dw = windowOf(window_.waiting.dialog);
    // A timer that is not running fails the test, so a script cannot set off one that the dialog
    // never started or has already stopped.
    if (!dw || !dw->timerPeriod(timerId)) {
        window_.user->fail("timer " + std::to_string(timerId) + " of " + describe(window_.waiting) + " is not running");
        return;
    }
    dw->runOutTimer(timerId);
}

bool Turn::saveScreenshot(const std::string& path) const
{
    // The widget is drawn into an image of its own, so windows lying over it do not show. False
    // means that the file could not be saved.
    return window_.waiting.widget->grab().save(QString::fromStdString(path), "PNG");
}

int Turn::framedButton() const
{
    DialogWindow* dw = windowOf(window_.waiting.dialog);
    if (!dw)
        return IDC_STATIC;
    // Controls are tried in template order and the first default button wins; anything that is not
    // a push button is passed over.
    for (const ControlTemplate& c : dw->dialogTemplate().controls) {
        auto* button = qobject_cast<QPushButton*>(dw->control(c.id));
        if (button && button->isDefault())
            return c.id;
    }
    return IDC_STATIC;
}

bool Turn::itemDrawnWhole(int listId, int index) const
{
    auto* list = qobject_cast<QListWidget*>(controlOf(window_, listId));
    const QListWidgetItem* item = list ? list->item(index) : nullptr;
    if (!item)
        return false;
    const int textWidth = list->fontMetrics().horizontalAdvance(item->text());
    // The furthest text position that scrolling can show: a maximum of 40 with a viewport of 200
    // reaches 240, enough for a text of 230. The row's width is checked as well, since a narrower
    // row would cut the text short however far the list scrolls.
    const int reach = list->horizontalScrollBar()->maximum() + list->viewport()->width();
    return list->visualItemRect(item).width() >= textWidth && reach >= textWidth;
}

bool saveScreenshot(const Dialog& dialog, const std::string& path)
{
    DialogWindow* w = windowOf(&dialog);
    return w && w->grab().save(QString::fromStdString(path), "PNG");
}

void clickControl(const Dialog& dialog, int controlId)
{
    DialogWindow* w = windowOf(&dialog);
    // A missing window or control is passed over without failing the test, unlike in Turn::click.
    if (QWidget* control = w ? w->control(controlId) : nullptr)
        clickAt(control, control->rect().center(), false);
}

namespace {

Pixels pixelsOf(const QImage& source)
{
    // The conversion gives every source the same form, with colours not multiplied by alpha.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    Pixels p;
    p.width = image.width();
    p.height = image.height();
    for (int y = 0; y < image.height(); ++y) {
        // Rows are appended from left to right, the order that Pixels::at counts on: with a width
        // of 10, the pixel (3, 2) is element 23.
        for (int x = 0; x < image.width(); ++x)
            p.argb.push_back(image.pixel(x, y));
    }
    return p;
}

}  // namespace

Pixels windowPixels(const Dialog& dialog)
{
    DialogWindow* w = windowOf(&dialog);
    // Without a window the result has zero width and height and no pixels, so check its size
    // before calling at.
    return w ? pixelsOf(w->grab().toImage()) : Pixels();
}

Pixels iconPixels(int iconId) { return pixelsOf(iconPixmap(iconId).toImage()); }

}  // namespace tavrel::ui::testing
