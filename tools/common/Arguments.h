#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "tools/common/Findings.h"

namespace tavrel {

// Whether the command line holds `option` anywhere: a tool picks its mode by
// it before it parses the rest.
inline bool hasArgument(int argc, char** argv, std::string_view option)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == option)
            return true;
    }
    return false;
}

// Whether an argument is an option; a lone "-" is not.
inline bool isOption(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

// The value that follows the option argv[i], with i moved onto it; none, with
// `error` set to "OPTION needs WHAT", when the option comes last.
inline std::optional<std::string_view> optionValue(int argc, char** argv, int& i, std::string_view what,
                                                   std::string& error)
{
    if (i + 1 < argc)
        return argv[++i];
    error = std::string(argv[i]) + " needs " + std::string(what);
    return std::nullopt;
}

// A command line that cannot be run: why, then the usage, on standard error.
// Gives `status` back for the tool to exit with.
inline int commandLineError(std::string_view program, std::string_view error, const char* usage, int status)
{
    std::fprintf(stderr, "%s\n%s", programError(program, error).c_str(), usage);
    return status;
}

}  // namespace tavrel
