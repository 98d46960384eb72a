#include "platform/ui/HelpProgram.h"

#include <unistd.h>

#include <optional>

#include "platform/ProgramPath.h"
#include "platform/ProgramStart.h"

namespace tavrel::ui {

HelpProgram::HelpProgram() : HelpProgram(productProgramFolders()) {}

HelpProgram::HelpProgram(std::vector<std::string> folders) : folders_(std::move(folders)) {}

void HelpProgram::showContents(std::string_view helpFilePath)
{
    // "--" first: a file name that begins with "-" is still a file.
    start({ "--contents", "--", nativePathForReading(helpFilePath) });
}

void HelpProgram::showHelpOnHelp() { start({ "--help-on-help" }); }

void HelpProgram::start(std::vector<std::string> arguments) const
{
    const std::optional<std::string> viewer = findProgram("tavrel-help", folders_);
    if (!viewer)
        return;
    arguments.insert(arguments.begin(), { "--owner", std::to_string(::getpid()) });
    startDetached(*viewer, arguments);
}

}  // namespace tavrel::ui
