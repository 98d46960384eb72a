#pragma once

#include "platform/Charset.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavrel::ui {

class Dialog;

enum class MessageIcon { None, Error, Stop, Question };
enum class MessageButtons { Ok, YesNo };
// What the user pressed; None when the box could not be shown or the program
// is quitting.
enum class Answer { None = 0, Ok = 1, Yes = 6, No = 7 };

// Shows a modal message box and waits for the answer. Enter presses the first
// button, Escape and the Close button answer an OK box with OK (a Yes/No box
// has no Close and ignores Escape), and Y and N press Yes and No. Without an
// owner the box belongs to no window, but no other window takes input while
// it is open. The text is in the texts' set (textCharset, Application.h),
// or in `textSet` where it names a character that set cannot write.
Answer messageBox(const Dialog* owner, std::string_view text, std::string_view caption, MessageIcon icon,
                  MessageButtons buttons, std::optional<Charset> textSet = std::nullopt);

// A message box as the program showed it, for tests.
struct MessageRecord {
    int ownerTemplateId;  // -1 without an owner
    std::string text;
    std::string caption;
    MessageIcon icon;
    MessageButtons buttons;
    Answer answer;

    friend bool operator==(const MessageRecord&, const MessageRecord&) = default;
};

}  // namespace tavrel::ui
