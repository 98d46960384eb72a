/*
 * Lists every distinct document a script can give, from the command line. The arguments are parsed
 * first, then the script is opened and walked to the end or to a limit, and a report turns the
 * finished walk into text. The report holds a reference to the walk, so the walk has to outlive
 * it. A walk that stopped early gives just its limit message on stderr; a complete one goes to the
 * folder, if one was named, and then to stdout as the index.
 */
#include "tools/tavrel-check/VariantCommand.h"

#include "platform/TextFile.h"
#include "tools/common/OutputFolder.h"
#include "tools/tavrel-check/VariantReport.h"
#include "tools/tavrel-check/VariantWalk.h"
#include "tools/common/Findings.h"
#include "tools/common/Arguments.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tavrel::check {

namespace {

using tools::OutputFolder;

constexpr int exitDone = 0;
constexpr int exitFindings = 1;
constexpr int exitUsage = 2;
constexpr std::size_t defaultLimit = 256;

constexpr const char* usage = "usage: tavrel-check --variants SCRIPT.bld [-o FOLDER] [--limit N]\n";

struct VariantArguments {
    std::string script;
    std::optional<std::string> folder;
    std::size_t limit = defaultLimit;
};

std::optional<VariantArguments> parse(int argc, char** argv, std::string& error)
{
    VariantArguments args;
    const Option options[] = {
        valueOption("--variants", "a value", args.script),
        valueOption("-o", "a value", args.folder),
        {"--limit", "a value",
         [&](std::string_view value, std::string& why) {
             const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), args.limit);
             // Each test catches something else: from_chars reads "12x" as 12 and leaves the end
             // pointer on the x, a number too big for size_t or a text such as "-5" sets the error
             // code, and 0 parses well but is refused here.
             if (ec != std::errc{} || end != value.data() + value.size() || args.limit == 0) {
                 why = "--limit needs a whole number above 0, not " + std::string(value);
                 return false;
             }
             return true;
         }},
    };
    if (!readOptions(argc, argv, {.options = options, .refusal = "unknown argument", .mode = "--variants"}, error))
        return std::nullopt;
    return args;
}

bool isVariantFileName(const std::string& name)
{
    // The digits start at index 8, right after "variant-", and must run up to ".txt": in
    // "variant-012.txt", 15 characters long, the first other character is at 11, which is 15 - 4.
    return name.starts_with("variant-") && name.ends_with(".txt") &&
           name.find_first_not_of("0123456789", 8) == name.size() - 4;
}

// Writes every variant and the index; a variant file an earlier run left that
// this run has no variant for is removed, so the folder shows this script only.
bool writeFolder(const OutputFolder& folder, const VariantWalk& walk, const VariantReport& report, std::string& error)
{
    std::set<std::string> written;
    for (std::size_t i = 0; i < walk.variants.size(); ++i) {
        const std::string name = report.fileName(i);
        if (!folder.writeFile(name, report.variantFile(i), error))
            return false;
        written.insert(name);
    }
    // Clean-up waits until every variant is written, so a failed write returns before any older
    // file is removed.
    folder.removeOthers(isVariantFileName, written);
    return folder.writeFile("index.txt", report.index(), error);
}

}  // namespace

bool asksForVariants(int argc, char** argv) { return hasArgument(argc, argv, "--variants"); }

int runVariantCommand(int argc, char** argv)
{
    std::string error;
    const std::optional<VariantArguments> args = parse(argc, argv, error);
    if (!args)
        return commandLineError("tavrel-check", error, usage, exitUsage);
    const std::optional<TextReader> script = TextReader::openFile(args->script);
    if (!script) {
        return failWith("tavrel-check", "cannot read the script " + args->script, exitUsage);
    }
    const VariantWalk walk = walkVariants(*script, args->limit);
    const VariantReport report(walk, args->script);
    if (walk.outcome != VariantWalk::Complete) {
        std::fputs(report.limitMessage(args->limit).c_str(), stderr);
        return exitFindings;
    }
    if (args->folder) {
        const std::optional<OutputFolder> folder = OutputFolder::open(*args->folder, error);
        if (!folder || !writeFolder(*folder, walk, report, error))
            return failWith("tavrel-check", error, exitUsage);
    }
    std::fputs(report.index().c_str(), stdout);
    // Questions that no path asks are listed in the index but do not change the exit status.
    return walk.stops.empty() && walk.tooLarge.empty() ? exitDone : exitFindings;
}

}  // namespace tavrel::check
