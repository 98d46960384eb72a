#include "tools/common/Arguments.h"

#include "tools/common/Findings.h"

#include <algorithm>
#include <cstdio>

namespace tavrel {

namespace {

bool isOption(std::string_view arg, const OptionTable& table)
{
    return arg.size() > (table.loneDashIsName ? 1 : 0) && arg[0] == '-';
}

std::string unknownArgument(std::string_view arg, const OptionTable& table)
{
    std::string text = std::string(table.refusal) + " " + std::string(arg);
    if (!table.mode.empty())
        text += " with " + std::string(table.mode);
    return text;
}

}  // namespace

Option flag(std::string_view name, bool& set)
{
    return {name, {}, [&set](std::string_view, std::string&) {
                set = true;
                return true;
            }};
}

Option eachValue(std::string_view name, std::string_view needs, std::vector<std::string>& values)
{
    return {name, needs, [&values](std::string_view value, std::string&) {
                values.emplace_back(value);
                return true;
            }};
}

ArgumentTaker collectNames(std::vector<std::string>& names)
{
    return [&names](std::string_view name, std::string&) {
        names.emplace_back(name);
        return true;
    };
}

// getopt_long reads a different command line from the one the tools have
// always taken: it takes any unambiguous abbreviation ("--lib" for
// "--library") and "--opt=value" and "-ovalue", ends the options at "--" in
// every tool, and words its own messages; its state is global besides. So the
// table is read here, an option only by its whole name.
bool readOptions(int argc, char** argv, const OptionTable& table, std::string& error)
{
    bool onlyNames = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (onlyNames || !isOption(arg, table)) {
            if (!table.names) {
                error = unknownArgument(arg, table);
                return false;
            }
            if (!table.names(arg, error))
                return false;
            continue;
        }
        if (table.dashDashEndsOptions && arg == "--") {
            onlyNames = true;
            continue;
        }
        const auto option =
            std::find_if(table.options.begin(), table.options.end(), [&](const Option& o) { return o.name == arg; });
        if (option == table.options.end()) {
            error = unknownArgument(arg, table);
            return false;
        }
        std::string_view value;
        if (!option->needs.empty()) {
            if (i + 1 == argc) {
                error = std::string(arg) + " needs " + std::string(option->needs);
                return false;
            }
            value = argv[++i];
        }
        if (!option->take(value, error))
            return false;
    }
    return true;
}

int commandLineError(std::string_view program, std::string_view error, const char* usage, int status)
{
    std::fprintf(stderr, "%s\n%s", programError(program, error).c_str(), usage);
    return status;
}

}  // namespace tavrel
