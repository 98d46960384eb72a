// tavrel-check: finds the mistakes in build scripts and catalogues that
// would otherwise show only when an interview stops without a word, a
// section vanishes from a document or a reference prints nothing.

#include "platform/ProgramVersion.h"
#include "platform/TextFile.h"
#include "tools/common/Arguments.h"
#include "tools/tavrel-check/CatalogueCheck.h"
#include "formats/Letterhead.h"
#include "tools/common/Findings.h"
#include "tools/tavrel-check/ScriptCheck.h"
#include "tools/tavrel-check/VariantCommand.h"
#include "platform/AsciiText.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tavrel;
using namespace tavrel::check;

constexpr int exitClean = 0;
constexpr int exitFindings = 1;
constexpr int exitUsage = 2;

constexpr const char* usage = "usage: tavrel-check [--werror] [--catalogue FILE]... [--letterhead FILE]... [SCRIPT.bld]...\n"
                               "       tavrel-check --variants SCRIPT.bld [-o FOLDER] [--limit N]\n";

// The exit statuses and the default limit of 256 are written out here by hand, so a change to the
// constants above, or to defaultLimit in VariantCommand.cpp, has to be repeated in this text.
constexpr const char* helpText =
    "tavrel-check [--werror] [--catalogue FILE]... [--letterhead FILE]... [SCRIPT.bld]...\n"
    "tavrel-check --variants SCRIPT.bld [-o FOLDER] [--limit N]\n"
    "\n"
    "Checks build scripts (.bld) and catalogues before a user meets their\n"
    "mistakes. A catalogue given with --catalogue is checked with every\n"
    "document list its \"D\" nodes name and every build script those lists\n"
    "name; \"\\\" paths are found below the catalogue's folder.\n"
    "\n"
    "Findings are printed one a line as file:line: error: text or\n"
    "file:line: warning: text, then a summary line. Errors make the\n"
    "interview or the document go wrong; warnings are probably not what the\n"
    "author meant.\n"
    "\n"
    "--werror  report warnings as errors\n"
    "--letterhead FILE\n"
    "          check an office's .docx or .odt letterhead: it opens, holds\n"
    "          at most one paragraph {{document}} and that paragraph no other\n"
    "          text; without one the documents go at the end of its body.\n"
    "\n"
    "--variants runs the script's interview once for every combination of\n"
    "the answers that decide something (yes/no, yes boxes, choices, check\n"
    "boxes; texts, amounts and dates get a sample answer such as [@1]) and\n"
    "lists each distinct document once with the answers that give it, and\n"
    "the questions no path asks. -o FOLDER writes variant-001.txt ... and\n"
    "index.txt there. It stops past N variants (--limit, default 256) and\n"
    "names the questions that multiply them.\n"
    "\n"
    "Exit status: 0 no error; 1 an error was found; 2 wrong arguments.\n";

// What one run is to check. parseArguments binds the options to these fields, so readOptions fills
// them directly; the scripts are the plain names that stand without an option.
struct Arguments {
    std::vector<std::string> scripts;
    std::vector<std::string> catalogues;
    std::vector<std::string> letterheads;
    bool warningsAreErrors = false;
    bool help = false;
};

bool isBuildScriptName(std::string_view name)
{
    // Judges the name alone and ignores case, so "LEASE.BLD" passes; whether the file can be read
    // shows later, when main opens it.
    return endsWithIgnoringCase(name, ".bld");
}

std::optional<Arguments> parseArguments(int argc, char** argv, std::string& error)
{
    Arguments args;
    const Option options[] = {
        flag("--help", args.help),
        flag("--werror", args.warningsAreErrors),
        eachValue("--catalogue", "a file name", args.catalogues),
        eachValue("--letterhead", "a file name", args.letterheads),
    };
    // Takes the names that follow no option. One without the .bld ending is refused with a hint,
    // so that a catalogue given without --catalogue is not read as a script.
    const auto script = [&](std::string_view name, std::string& why) {
        if (!isBuildScriptName(name)) {
            why = std::string(name) + " is not a build script (.bld); check a catalogue with --catalogue " +
                  std::string(name);
            return false;
        }
        args.scripts.emplace_back(name);
        return true;
    };
    if (!readOptions(argc, argv, {.options = options, .names = script}, error))
        return std::nullopt;
    // A run with no file at all is an error, except with --help, which needs none.
    if (!args.help && args.scripts.empty() && args.catalogues.empty() && args.letterheads.empty()) {
        error = "nothing to check";
        return std::nullopt;
    }
    return args;
}

}  // namespace

int main(int argc, char** argv)
{
    // The version and the variants are asked for before parseArguments runs, because its table has
    // no entry for --variants and that mode has a parser of its own.
    if (asksForVersion(argc, argv))
        return printVersion("tavrel-check");
    if (asksForVariants(argc, argv))
        return runVariantCommand(argc, argv);
    std::string error;
    const std::optional<Arguments> args = parseArguments(argc, argv, error);
    // A refused argument is reported before --help is looked at, so the two together give the
    // error and status 2.
    if (!args)
        return commandLineError("tavrel-check", error, usage, exitUsage);
    if (args->help) {
        std::fputs(helpText, stdout);
        return exitClean;
    }

    // All three kinds of file add to this one collection, and nothing is printed until the last of
    // them is checked.
    Findings findings;
    std::size_t filesChecked = 0;
    // One catalogue leads to document lists and scripts, so the count it returns is added; a
    // letterhead or a script given by name counts as one.
    for (const std::string& catalogue : args->catalogues)
        filesChecked += checkCatalogue(catalogue, findings);
    for (const std::string& path : args->letterheads) {
        // Counted before it is loaded, so a letterhead that cannot be used is still in the
        // summary's number.
        ++filesChecked;
        std::string why;
        const std::optional<formats::Letterhead> letterhead = formats::Letterhead::load(path, why);
        // A letterhead that does not load is an error. One without the marker still works, with
        // the documents at the end of its body, so it gets just a warning.
        if (!letterhead)
            findings.error(path, 0, "this letterhead cannot be used: " + why);
        else if (!letterhead->hasMarker())
            findings.warning(path, 0, "no paragraph holds {{document}} alone, so documents go at the end of its body");
    }
    for (const std::string& path : args->scripts) {
        ++filesChecked;
        // Not const, unlike the letterhead above: checkScript takes the reader by value, and it is
        // moved out of here. A file that cannot be read becomes a finding, and the loop goes on to
        // the next script.
        std::optional<TextReader> script = TextReader::openFile(path);
        if (!script)
            findings.error(path, 0, "this file cannot be read");
        else
            checkScript(std::move(*script), path, findings);
    }

    // The findings keep their own severity even with --werror. The flag is applied three times
    // instead, to each printed line, to the summary and to the exit status, and these have to
    // agree.
    for (const Finding& finding : findings.all())
        std::printf("%s\n", formatFinding(finding, args->warningsAreErrors).c_str());
    std::printf("%s\n", summaryLine(findings, filesChecked, args->warningsAreErrors).c_str());
    // One warning and no error gives status 0, but status 1 with --werror.
    const bool failed = findings.count(Severity::Error) > 0
        || (args->warningsAreErrors && findings.count(Severity::Warning) > 0);
    return failed ? exitFindings : exitClean;
}
