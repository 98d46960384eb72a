#pragma once

#include "library/MessageReporter.h"

namespace tavrel {

// Shows the messages of operations without a window of their own in message
// boxes that belong to no window: the program's caption, no icon, OK.
class MessageBoxReporter final : public MessageReporter {
public:
    void show(std::string_view text) override;
};

}  // namespace tavrel
