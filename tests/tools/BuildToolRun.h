#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"

namespace tavrel::test {

// Runs tavrel-build with the arguments inside the folder, as a shell would.
inline ProgramRun runBuildTool(const std::filesystem::path& folder, const std::vector<std::string>& args)
{
    std::string command = "'" TAVREL_BUILD_TOOL "'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    return runInFolder(folder, command);
}

}  // namespace tavrel::test
