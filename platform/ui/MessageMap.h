#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tavrel::ui {

class Dialog;

// What a control tells its dialog. The values are the old command
// notification codes, so a control may also send a code of its own.
enum class Notify : std::uint16_t {
    Clicked = 0,           // a button, check box or radio button was pressed
    SelectionChanged = 1,  // the user moved the selection of a list or drop-down list
    DoubleClicked = 2,     // the user double-clicked a list item
    CharRefused = 0x8000,  // a filtering text field dropped a typed character
    // Right arrow or "+" in a list, and Left arrow or "-": the user asks to
    // open or close the selected item, as in a tree. A handler that answers
    // nonzero has taken the key; otherwise the list does with it what it does.
    OpenKey = 0x8001,
    CloseKey = 0x8002,
};

class MessageMapBase {
public:
    // Calls the handler of (control id, code), if the map has one, and leaves
    // its answer (0 for a handler that gives none) in `answer`.
    virtual bool dispatch(Dialog& dialog, int id, Notify code, int& answer) const = 0;

protected:
    ~MessageMapBase() = default;
};

// A dialog's table of (control id, notification) to member handler. A handler
// takes nothing and returns nothing, or returns an answer to the control that
// sent the notification (a filtering text field takes -1 as "do not beep").
// The first row that matches is the one called.
template <class D>
class MessageMap final : public MessageMapBase {
public:
    struct Entry {
        Entry(int id, Notify code, void (D::*handler)()) : id(id), code(code), handler(handler) {}
        Entry(int id, Notify code, int (D::*answering)()) : id(id), code(code), answering(answering) {}

        int id;
        Notify code;
        void (D::*handler)() = nullptr;
        int (D::*answering)() = nullptr;
    };

    MessageMap(std::initializer_list<Entry> entries) : entries_(entries) {}

    bool dispatch(Dialog& dialog, int id, Notify code, int& answer) const override
    {
        for (const Entry& e : entries_) {
            if (e.id != id || e.code != code)
                continue;
            D& d = static_cast<D&>(dialog);
            answer = 0;
            if (e.handler)
                (d.*e.handler)();
            else
                answer = (d.*e.answering)();
            return true;
        }
        return false;
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace tavrel::ui
