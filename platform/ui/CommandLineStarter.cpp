/*
 * Splits a command line, maps its program name to one of the product's files, looks that up in the
 * product's folders and launches it detached.
 */
#include "platform/ui/CommandLineStarter.h"

#include "platform/ProgramStart.h"

namespace tavrel::ui {

void CommandLineStarter::start(std::string_view commandLine)
{
    const CommandLine split = splitCommandLine(commandLine);
    const std::optional<std::string_view> file = productProgramFile(split.program);
    if (!file)
        return;
    if (const std::optional<std::string> program = findProgram(*file, productProgramFolders()))
        startDetached(*program, split.argument);
}

}  // namespace tavrel::ui
