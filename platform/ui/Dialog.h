#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/MessageMap.h"

namespace tavrel::ui {

class Dialog;
class DialogWindow;
class ModalLoop;  // the backend's wait for an answer
class Painter;
DialogWindow* windowOf(const Dialog* dialog);

// A dialog built from a template. Derive one class per template, override the
// on-open, on-OK and on-Cancel operations where the dialog does more than
// close, and route control notifications to member handlers through a
// MessageMap passed to the constructor.
//
// Texts are strings in the texts' character set (textCharset, Application.h).
// A capacity is the most characters a read gives back; the terminating zero
// of the old buffers is not counted.
class Dialog {
public:
    // The template is looked up in the program's resources; a dialog whose
    // template is missing cannot be shown (doModal gives -1, create false).
    // Without a parent the program's main window, if there is one, owns a
    // modal dialog.
    Dialog(int templateId, Dialog* parent, const MessageMapBase* messages = nullptr);
    Dialog(const DialogTemplate& dialogTemplate, Dialog* parent, const MessageMapBase* messages = nullptr);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    int templateId() const;
    Dialog* parent() const { return parent_; }

    // Shows the dialog, disables every other window of the program and waits
    // until endDialog. Gives endDialog's result, or -1 when the window could
    // not be made or when the program is quitting: callers take -1 as the end
    // of what they were doing.
    int doModal();
    // Makes a modeless dialog; shown at once if its template says visible.
    bool create();
    // Draws the shown window once off screen, so that what its first drawing
    // loads (the style's images, the glyphs) is loaded while the window
    // manager frames the window, and the window is drawn as soon as it can
    // be seen. Nothing where no window manager frames the windows.
    void drawAhead();
    void endDialog(int result);
    // Destroys a modeless dialog's window; onWindowDestroyed follows. While a
    // handler of this dialog is running the window is only hidden, and it is
    // destroyed when the last handler has returned.
    void destroyWindow();
    bool hasWindow() const { return window_ != nullptr; }

    void setCaption(std::string_view caption);
    std::string caption(std::size_t capacity) const;
    // What a screen reader says of the window: its name (the caption where
    // it has none of its own) and its description.
    void setAccessibleName(std::string_view name);
    void setAccessibleDescription(std::string_view description);
    Rect windowRect() const;  // screen coordinates, frame included
    void moveTo(int x, int y);  // keeps size and stacking order
    bool isMinimised() const;

    bool hasItem(int id) const;
    void setItemText(int id, std::string_view text);
    std::string itemText(int id, std::size_t capacity) const;
    // A text field takes at most `capacity` characters: a character typed or
    // a text pasted that would pass it is not taken, and a note at the field
    // says so. Every text field also refuses, the same way, a text holding a
    // character the texts' set cannot write, and its note names the
    // character. Nothing typed is ever cut or replaced.
    void limitText(int id, std::size_t capacity);
    void setChecked(int id, bool checked);
    bool isChecked(int id) const;
    void enableItem(int id, bool enable);
    bool isItemEnabled(int id) const;
    void showItem(int id, bool show);
    bool isItemVisible(int id) const;
    void setFocusTo(int id);
    int focusedItem() const;  // IDC_STATIC when no control of the dialog has the focus

    // List boxes and drop-down lists. Indexes count from 0; -1 is "none" for
    // a selection and "at the end" for an insertion. None of these sends a
    // notification: only the user's actions do.
    int addListItem(int id, std::string_view text);                  // its index, or -1
    int insertListItem(int id, int index, std::string_view text);    // its index, or -1
    int deleteListItem(int id, int index);                           // items left, or -1
    void resetList(int id);
    int listCount(int id) const;                                     // -1 without such a list
    int listSelection(int id) const;
    bool setListSelection(int id, int index);  // false when there is no such item; -1 clears
    std::string listItemText(int id, int index, std::size_t capacity) const;

    void startTimer(int timerId, std::chrono::milliseconds period);
    void stopTimer(int timerId);

    // A control tells the dialog (control id, code); gives the handler's
    // answer, or 0 when the table has no handler for it. Clicks of IDOK and
    // IDCANCEL without a row of their own go to onOK and onCancel.
    int sendCommand(int id, Notify code);

protected:
    virtual void onOpen() {}
    virtual void onOK() { endDialog(IDOK); }
    virtual void onCancel() { endDialog(IDCANCEL); }
    virtual void onTimer(int /*timerId*/) {}
    // F1, where people look for help.
    virtual void onHelpKey() {}
    // After the platform has painted the window.
    virtual void onPaint(Painter& /*painter*/) {}
    // The left button was released over the dialog, not over a control that
    // takes clicks; the platform has already handled the release.
    virtual void onLeftButtonUp(Point /*at*/) {}
    // The window is gone; a dialog that lives on the heap may delete itself.
    virtual void onWindowDestroyed() {}

private:
    friend class DialogWindow;
    friend DialogWindow* windowOf(const Dialog* dialog);
    template <class F> void guarded(F&& call);
    bool makeWindow();
    void finishDestroy();

    const DialogTemplate* template_;
    int templateId_;
    Dialog* parent_;
    const MessageMapBase* messages_;
    DialogWindow* window_ = nullptr;
    int busy_ = 0;
    bool destroyPending_ = false;
    bool modal_ = false;
    bool ended_ = false;
    bool waitOver_ = false;
    int result_ = -1;
    ModalLoop* loop_ = nullptr;  // while a modal dialog waits
};

// Draws on a dialog's window during onPaint.
class Icon;
class Painter {
public:
    virtual void drawIcon(const Icon& icon, Point at) = 0;

protected:
    ~Painter() = default;
};

// An icon resource, loaded once and kept as long as a copy exists.
class Icon {
public:
    static Icon load(int iconId);  // a null icon when the resource is missing
    bool isNull() const { return !image_; }
    const void* image() const { return image_.get(); }

private:
    std::shared_ptr<const void> image_;
};

// Centres a dialog on the screen (see centredPosition) and gives its new top
// left corner; a dialog larger than the screen is moved so far that its push
// buttons are on it (see keepPartOnScreen).
Point centreOnScreen(Dialog& dialog);

}  // namespace tavrel::ui
