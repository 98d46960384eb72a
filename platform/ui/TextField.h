#pragma once

#include <memory>

namespace tavrel::ui {

class Dialog;

// Takes over an existing text field of a dialog and sees every character the
// user types into it before the field does. Derive from it and override
// acceptCharacter; the object must outlive its use, and it lets go of the
// field when it is destroyed or the field's window goes.
class TextField {
public:
    TextField();
    virtual ~TextField();
    TextField(const TextField&) = delete;
    TextField& operator=(const TextField&) = delete;

    // False when the dialog has no text field with this id (or no window yet).
    bool attach(Dialog& dialog, int id);
    void detach();
    Dialog* dialog() const { return dialog_; }
    int id() const { return id_; }

protected:
    // A typed character (its single-byte code); false drops it. Control codes
    // (Backspace, Enter, Ctrl+V and the like) come here too; keys that type
    // nothing (arrows, Delete) and pasted text do not.
    virtual bool acceptCharacter(unsigned char c) = 0;

private:
    friend class TextFieldFilter;
    Dialog* dialog_ = nullptr;
    int id_ = 0;
    std::unique_ptr<class TextFieldFilter> filter_;
};

}  // namespace tavrel::ui
