#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// What a tool does with an option's value, or with an argument that is no
// option; false, with `error` set, refuses it and ends the reading there.
using ArgumentTaker = std::function<bool(std::string_view value, std::string& error)>;

// One option of a tool's command line: its name exactly as it is typed
// ("--charset", "-o"), what its value is called when it is missing ("a
// character set", giving "--charset needs a character set"; empty for an
// option that takes no value), and what taking it does.
struct Option {
    std::string_view name;
    std::string_view needs;
    ArgumentTaker take;
};

// An option without a value that sets `set`.
Option flag(std::string_view name, bool& set);
// An option whose value goes into `value` (a std::string or a
// std::optional<std::string>); given twice, the last one counts.
template <class Value>
Option valueOption(std::string_view name, std::string_view needs, Value& value)
{
    return {name, needs, [&value](std::string_view given, std::string&) {
                value = std::string(given);
                return true;
            }};
}
// An option that may be given again and again; every value is kept in order.
Option eachValue(std::string_view name, std::string_view needs, std::vector<std::string>& values);
// The arguments that are no option, each kept in order.
ArgumentTaker collectNames(std::vector<std::string>& names);

// A tool's command line: its options, what it does with the other arguments,
// and how it refuses an argument it does not know.
struct OptionTable {
    std::span<const Option> options = {};
    // None: every argument must be an option.
    ArgumentTaker names = {};
    // The refusal of an unknown argument: "unknown option --fast", or with a
    // mode "unknown option --fast with --batch".
    std::string_view refusal = "unknown option";
    std::string_view mode = {};
    // "--" ends the options: every argument after it is a name, even "-x".
    bool dashDashEndsOptions = false;
    // A lone "-" is a name, as most tools read it; else an unknown option.
    bool loneDashIsName = true;
};

// Reads argv[1] ... in order through the table; the first argument that
// cannot be taken ends it, with `error` saying why. An option is only ever
// its whole name: "--charset=utf-8", "--char" and "-ofile" are unknown
// options, and an option that takes a value takes the next argument
// whatever it is.
bool readOptions(int argc, char** argv, const OptionTable& table, std::string& error);

// A command line that cannot be run: why, then the usage, on standard error.
// Gives `status` back for the tool to exit with.
int commandLineError(std::string_view program, std::string_view error, const char* usage, int status);

}  // namespace tavrel
