#pragma once

#include "platform/ui/Services.h"

namespace tavrel::ui {

// Starts the product's own programs from the program's command lines:
// "write <path>" opens the document in tavrel-write, found beside the running
// executable or in the product's install folder. No shell is involved and
// nothing is waited for; a command line naming any other program, or a
// program that is not there, starts nothing.
class CommandLineStarter final : public ProgramStarter {
public:
    void start(std::string_view commandLine) override;
};

}  // namespace tavrel::ui
