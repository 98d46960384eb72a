// The one reader of the tools' command lines: what it takes, in what order,
// and the first argument it refuses, as every tool words it.

#include "tools/common/Arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavrel {
namespace {

// Checks the command-line reader from both ends: what it hands to an option's taker, and what the
// ready-made takers store. In the first test each table row is a command line; readLine builds an
// option table whose takers write to a log, runs readOptions over the line and returns the log
// joined into one string. The row then compares that string and the error text, so order, values
// and the stopping point are checked together. The second test binds options to local variables
// and looks at what they hold after one successful read.
struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* taken;  // what was taken, in order, "|" between
    const char* error;  // empty when the whole line was read
    bool withNames = true;
    // Opens the message for an argument that is not taken; the argument follows, then " with " and
    // the mode if the row sets one, as in "unknown option --help with --batch".
    std::string_view refusal = "unknown option";
    std::string_view mode = {};
    bool dashDashEndsOptions = false;
    bool loneDashIsName = true;
};

// Each option and name is logged as it is taken; --jobs refuses 0.
std::string readLine(const Row& row, std::string& error)
{
    std::vector<std::string> log;
    const auto logged = [&](std::string_view what) {
        // The taker holds log by reference and what as a view, so it must be used while log lives
        // and be given text that outlasts it; the callers here pass literals.
        return [&log, what](std::string_view value, std::string&) {
            // An empty value adds nothing after the name, so "--out" followed by "" is logged as
            // plain "--out", just like a flag.
            log.push_back(std::string(what) + (value.empty() ? "" : " " + std::string(value)));
            return true;
        };
    };
    const Option options[] = {
        {"--strict", {}, logged("--strict")},
        {"--out", "a folder", logged("--out")},
        {"-o", "a file name", logged("-o")},
        {"--jobs", "a number",
         [&](std::string_view value, std::string& why) {
             // Refusing means filling why and returning false before anything is logged, so
             // "--jobs 0" leaves the taken string empty.
             if (value == "0") {
                 why = "--jobs takes 1 to 4, not 0";
                 return false;
             }
             log.push_back("--jobs " + std::string(value));
             return true;
         }},
    };
    // With withNames false the name taker is an empty ArgumentTaker, which is how a row says that
    // the tool accepts no names.
    const OptionTable table{options,    row.withNames ? logged("name") : ArgumentTaker{}, row.refusal, row.mode,
                            row.dashDashEndsOptions, row.loneDashIsName};
    std::vector<char*> argv{const_cast<char*>("tool")};
    // A copy, because row is const and argv needs writable characters. It must not change once
    // argv points into its strings.
    std::vector<std::string> args = row.args;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    readOptions(static_cast<int>(argv.size()), argv.data(), table, error);
    std::string taken;
    // The separator goes before every entry but the first: "name a" and "--strict" become "name
    // a|--strict".
    for (const std::string& entry : log)
        taken += (taken.empty() ? "" : "|") + entry;
    return taken;
}

TEST(OptionTable, TakesWholeOptionsInOrderAndRefusesTheFirstItCannotTake)
{
    const Row rows[] = {
        {"nothing", {}, "", ""},
        {"names_between_options", {"a", "--strict", "b", "-o", "f"}, "name a|--strict|name b|-o f", ""},
        {"repeated", {"--out", "x", "--strict", "--out", "y", "--strict"}, "--out x|--strict|--out y|--strict", ""},
        // An option that takes a value takes the next argument, whatever it is.
        {"value_like_an_option", {"--out", "--strict"}, "--out --strict", ""},
        {"empty_value", {"--out", "", "--strict"}, "--out|--strict", ""},
        {"missing_value", {"--strict", "--out"}, "--strict", "--out needs a folder"},
        {"missing_value_of_a_short_option", {"-o"}, "", "-o needs a file name"},
        // Only the whole name is an option.
        {"equals_form", {"--out=x"}, "", "unknown option --out=x"},
        {"abbreviation", {"--str"}, "", "unknown option --str"},
        {"value_joined_to_a_short_option", {"-ofile"}, "", "unknown option -ofile"},
        {"first_error_wins", {"--strict", "--fast", "--out"}, "--strict", "unknown option --fast"},
        {"refused_value_stops_the_reading", {"--jobs", "0", "--fast"}, "", "--jobs takes 1 to 4, not 0"},
        {"taken_value", {"--jobs", "2"}, "--jobs 2", ""},
        {.name = "unknown_in_a_mode", .args = {"a", "--help"}, .taken = "name a",
         .error = "unknown option --help with --batch", .mode = "--batch"},
        {.name = "no_names_taken", .args = {"--strict", "x.bld"}, .taken = "--strict",
         .error = "unknown argument x.bld with --variants", .withNames = false, .refusal = "unknown argument",
         .mode = "--variants"},
        {"lone_dash_is_a_name", {"-"}, "name -", ""},
        {.name = "lone_dash_refused", .args = {"-"}, .taken = "", .error = "unknown option -", .loneDashIsName = false},
        {"double_dash_is_unknown", {"--", "x"}, "", "unknown option --"},
        {.name = "double_dash_ends_the_options", .args = {"--strict", "--", "--out", "-x", "--"},
         .taken = "--strict|name --out|name -x|name --", .error = "", .dashDashEndsOptions = true},
    };
    for (const Row& row : rows) {
        // Fresh for each row, so a message from one row cannot reach the next.
        std::string error;
        EXPECT_EQ(readLine(row, error), row.taken) << row.name;
        EXPECT_EQ(error, row.error) << row.name;
    }
}

TEST(OptionTable, OneValueKeepsTheLastAndEachValueKeepsAll)
{
    bool strict = false;
    // Starts with a value that the line replaces twice, first with "pdf" and then with "docx".
    std::string format = "wri";
    std::optional<std::string> out;
    std::vector<std::string> columns;
    std::vector<std::string> names;
    const Option options[] = {
        flag("--strict", strict),
        valueOption("--format", "a value", format),
        valueOption("--out", "a value", out),
        eachValue("--ignore-column", "a value", columns),
    };
    std::vector<std::string> args = {"tool", "--format", "pdf", "--ignore-column", "b", "a.csv", "--format",
                                     "docx", "--ignore-column", "a", "--strict", "--strict", "x.bld"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    std::string error;
    // An assertion that ends the test, since the values below mean little after a failed read.
    ASSERT_TRUE(readOptions(static_cast<int>(argv.size()), argv.data(), {options, collectNames(names)}, error)) << error;
    EXPECT_TRUE(strict);
    EXPECT_EQ(format, "docx");
    EXPECT_FALSE(out.has_value());  // never given: left as it was
    // "b" before "a" shows that the values stay in command-line order and are not sorted.
    EXPECT_EQ(columns, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(names, (std::vector<std::string>{"a.csv", "x.bld"}));
}

}  // namespace
}  // namespace tavrel
