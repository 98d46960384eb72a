#pragma once

#include "library/MessageReporter.h"

namespace tavrel {

// Shows the document index's messages in a message box that belongs to no
// window, with the program's caption, an OK button and no icon.
class MessageBoxReporter : public MessageReporter {
public:
    void show(std::string_view text) override;
};

}  // namespace tavrel
