/*
 * Turns each help request into an argument list and launches the separate viewer with it, looking
 * the viewer up afresh every time.
 */
#include "platform/ui/HelpProgram.h"

#include <unistd.h>

#include <optional>

#include "platform/ProgramPath.h"
#include "platform/ProgramStart.h"

namespace tavrel::ui {

HelpProgram::HelpProgram(const CataloguePathText& catalogue) : HelpProgram(productProgramFolders())
{
    // Only the address is kept, so the catalogue must outlive this object.
    catalogue_ = &catalogue;
}

HelpProgram::HelpProgram(std::vector<std::string> folders) : folders_(std::move(folders)) {}

void HelpProgram::showContents(std::string_view helpFilePath)
{
    // "--" first: a file name that begins with "-" is still a file.
    const std::string_view catalogue = catalogue_ ? catalogue_->view() : std::string_view();
    start({ "--contents", "--", nativePathForReading(helpFilePath, catalogue) });
}

void HelpProgram::showHelpOnHelp() { start({ "--help-on-help" }); }

void HelpProgram::start(std::vector<std::string> arguments) const
{
    const std::optional<std::string> viewer = findProgram("tavrel-help", folders_);
    if (!viewer)
        return;
    // The owner pair goes in front because whatever follows "--" counts as a file name: --owner
    // 1234 --contents -- FILE.
    arguments.insert(arguments.begin(), { "--owner", std::to_string(::getpid()) });
    startDetached(*viewer, arguments);
}

}  // namespace tavrel::ui
