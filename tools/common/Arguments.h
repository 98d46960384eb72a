#pragma once

#include <string_view>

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

}  // namespace tavrel
