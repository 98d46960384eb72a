/*
 * Words the tools' messages and counts the findings behind them. A finding goes through
 * formatFinding, which settles the severity to show, to locatedMessage, which joins the parts;
 * programError and programWarning serve messages tied to no file. summaryLine counts the same
 * findings again for the closing line, so both places must treat warningsAreErrors alike.
 */
#include "tools/common/Findings.h"

#include <algorithm>
#include <cstdio>

namespace tavrel {

namespace {

// Gives "1 error" but "0 errors" and "2 errors"; it only suits words whose plural adds an "s".
std::string counted(std::size_t n, const std::string& thing)
{
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

}  // namespace

std::string locatedMessage(std::string_view file, std::size_t line, Severity severity, std::string_view text)
{
    std::string message(file);
    if (line > 0)
        message += ":" + std::to_string(line);
    message += severity == Severity::Error ? ": error: " : ": warning: ";
    return message.append(text);
}

std::string programError(std::string_view program, std::string_view text)
{
    return std::string(program).append(": error: ").append(text);
}

std::string programWarning(std::string_view program, std::string_view text)
{
    return std::string(program).append(": warning: ").append(text);
}

int failWith(std::string_view program, std::string_view text, int status)
{
    std::fprintf(stderr, "%s\n", programError(program, text).c_str());
    return status;
}

std::size_t Findings::count(Severity severity) const
{
    return static_cast<std::size_t>(
        std::count_if(all_.begin(), all_.end(), [&](const Finding& f) { return f.severity == severity; }));
}

std::string formatFinding(const Finding& finding, bool warningsAreErrors)
{
    // Only the word shown changes. The finding keeps its own severity, so count() still takes it
    // for a warning.
    const Severity shown = warningsAreErrors ? Severity::Error : finding.severity;
    return locatedMessage(finding.file, finding.line, shown, finding.text);
}

std::string summaryLine(const Findings& findings, std::size_t filesChecked, bool warningsAreErrors)
{
    std::size_t errors = findings.count(Severity::Error);
    std::size_t warnings = findings.count(Severity::Warning);
    // Moves the warnings over to agree with the lines formatFinding printed: 2 errors and 3
    // warnings are summed up as "5 errors, 0 warnings".
    if (warningsAreErrors) {
        errors += warnings;
        warnings = 0;
    }
    return "tavrel-check: " + counted(errors, "error") + ", " + counted(warnings, "warning") + " in "
        + counted(filesChecked, "file");
}

}  // namespace tavrel
