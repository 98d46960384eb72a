#pragma once

#include <string_view>

namespace tavrel {

// Where operations without a window of their own send a message the user must
// see: the program shows it in a message box, tests record it.
class MessageReporter {
public:
    virtual ~MessageReporter() = default;
    virtual void show(std::string_view text) = 0;
};

}  // namespace tavrel
