#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Services.h"

class QWindow;

// A person at the keyboard, for tests: a script of the windows the user
// expects to see, in order, and what the user does in each. Every time a
// modal dialog, a message box or the main window starts waiting for input,
// the next step of the script gets it. A window the script does not expect,
// a step that cannot be done, or a wait that goes on too long fails the test
// and makes the program quit, which ends every open dialog with -1.
namespace tavrel::ui::testing {

// Starts the window system once per test process (offscreen unless
// QT_QPA_PLATFORM says otherwise). ScriptedUser calls it too.
void startWindowSystem();

// Takes the window system down. The test runner does this after its last test;
// a program that drives dialogs without it (a benchmark) calls this before it
// returns, since at the exit handlers Qt's own globals are already gone.
void stopWindowSystem();

enum class Key { Enter, Escape, Up, Down, Left, Right, Home, End, Tab, BackTab, Space, Backspace, Delete, F1 };

// The waiting window, as the script sees it. Input goes through the window
// system to the real widgets, as a person's would: a disabled window or
// control takes none of it.
class Turn {
public:
    struct Window;
    explicit Turn(const Window& window) : window_(window) {}

    bool isMessageBox() const;
    int templateId() const;  // -1 for a message box
    std::string caption() const;
    Dialog* dialog() const;  // nullptr for a message box
    const MessageRecord* message() const;

    void click(int controlId);                    // the middle of the control
    void selectItem(int listId, int index);       // a click on a list item; arrow keys in a drop-down list
    void doubleClickItem(int listId, int index);  // both clicks of a double-click
    void press(Key key);                          // to the control with the focus
    // One key per character, to the control with the focus; the text is
    // UTF-8 (or single-byte where it is not valid UTF-8).
    void typeText(std::string_view text);
    void paste(std::string_view text);            // puts the text on the clipboard, then Ctrl+V
    std::string note() const;                     // the note shown at a text field, in UTF-8; empty for none
    void typeInto(int controlId, std::string_view text);  // clicks the field, then types
    void closeWindow();                           // the Close button of the caption bar
    void answer(Answer answer);                   // clicks a message box's button
    void minimise();
    // Does nothing and lets the window wait; it gets no further turn until
    // it goes (closing itself on a timer, for example).
    void wait();
    // The test's clock for a dialog's timers: the period a timer runs with
    // (nothing when it is not running), and a running timer run out now, as
    // if its period had passed; a test checks what a timer does without
    // waiting for it.
    std::optional<std::chrono::milliseconds> timerPeriod(int timerId) const;
    void runOutTimer(int timerId);
    bool saveScreenshot(const std::string& path) const;
    // The push button drawn with the default frame (IDC_STATIC for none).
    int framedButton() const;
    // Whether list item `index` is drawn whole, not cut short with "…": its
    // row is as wide as its text, and the list scrolls sideways that far.
    bool itemDrawnWhole(int listId, int index) const;

private:
    QWindow* keyboardWindow() const;
    const Window& window_;
};

struct HelpRequest {
    enum Kind { Contents, HelpOnHelp } kind;
    std::string file;  // empty for HelpOnHelp
    friend bool operator==(const HelpRequest&, const HelpRequest&) = default;
};

class ScriptedUser {
public:
    using Action = std::function<void(Turn&)>;

    ScriptedUser();
    ~ScriptedUser();  // fails the test for steps never taken
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // The next window is the dialog made from this template (with this caption).
    ScriptedUser& onDialog(int templateId, Action action);
    ScriptedUser& onDialog(int templateId, std::string caption, Action action);
    // The next window is a message box with exactly this text.
    ScriptedUser& onMessage(std::string text, Action action);
    ScriptedUser& onMessage(std::string text, Answer answer);

    // Gives up and fails when no window has asked for input for this long.
    void setWatchdog(std::chrono::milliseconds limit);

    std::size_t stepsLeft() const { return steps_.size(); }
    bool failed() const { return failed_; }
    const std::vector<MessageRecord>& messages() const { return messages_; }
    int beeps() const { return beeps_; }
    const std::vector<std::string>& programStarts() const { return programStarts_; }
    const std::vector<HelpRequest>& helpRequests() const { return helpRequests_; }

    // What the user saw, one line per window, for failure messages.
    const std::vector<std::string>& seen() const { return seen_; }

    // Drops what was seen, shown and started so far, so that a script that
    // runs for a long time (a memory measurement, say) does not grow with it.
    void forgetHistory();

private:
    struct Step {
        bool message;
        int templateId;
        std::string text;  // a message's text or a dialog's caption
        bool checkCaption;
        Action action;
    };
    class Hooks;
    friend class Hooks;
    friend class Turn;

    void fail(const std::string& why);

    std::deque<Step> steps_;
    std::vector<MessageRecord> messages_;
    std::vector<std::string> programStarts_;
    std::vector<HelpRequest> helpRequests_;
    std::vector<std::string> seen_;
    int beeps_ = 0;
    bool failed_ = false;
    std::unique_ptr<Hooks> hooks_;
};

// A dialog's window as an image, for the screenshots of the documentation.
bool saveScreenshot(const Dialog& dialog, const std::string& path);

// A click on a control of a window that is not the one waiting, as a person
// might try on a window behind a modal dialog.
void clickControl(const Dialog& dialog, int controlId);

// Pixels as 0xAARRGGBB, row by row.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y * width + x)]; }
};
Pixels windowPixels(const Dialog& dialog);
Pixels iconPixels(int iconId);

}  // namespace tavrel::ui::testing
