#pragma once

#include <cstdio>
#include <string_view>

#include "platform/Product.h"

namespace tavrel {

// Whether the command line asks for the version: "--version" among the
// arguments before a "--". Every program answers it before anything else,
// without a window.
inline bool asksForVersion(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            return false;
        if (arg == "--version")
            return true;
    }
    return false;
}

// "PROGRAM VERSION" on standard output, the form packagers and help2man read;
// gives the exit status 0.
inline int printVersion(const char* program)
{
    std::printf("%s %s\n", program, TAVREL_VERSION);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace tavrel
