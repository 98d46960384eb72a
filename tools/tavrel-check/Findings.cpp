/*
 * Counts the findings of a run by severity and words them for output, one line for each finding
 * and one closing summary.
 */
#include "tools/tavrel-check/Findings.h"

#include <algorithm>

namespace tavrel::check {

namespace {

std::string counted(std::size_t n, const std::string& thing)
{
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

}  // namespace

std::size_t Findings::count(Severity severity) const
{
    return static_cast<std::size_t>(
        std::count_if(all_.begin(), all_.end(), [&](const Finding& f) { return f.severity == severity; }));
}

std::string formatFinding(const Finding& finding, bool warningsAreErrors)
{
    // The stored severity is left alone; warnings are raised to errors only in the wording.
    const bool error = finding.severity == Severity::Error || warningsAreErrors;
    std::string text = finding.file;
    if (finding.line > 0)
        text += ":" + std::to_string(finding.line);
    text += error ? ": error: " : ": warning: ";
    return text + finding.text;
}

std::string summaryLine(const Findings& findings, std::size_t filesChecked, bool warningsAreErrors)
{
    std::size_t errors = findings.count(Severity::Error);
    std::size_t warnings = findings.count(Severity::Warning);
    if (warningsAreErrors) {
        // Warnings move over to the errors before printing, so 2 errors and 3 warnings read as "5
        // errors, 0 warnings".
        errors += warnings;
        warnings = 0;
    }
    return "tavrel-check: " + counted(errors, "error") + ", " + counted(warnings, "warning") + " in "
        + counted(filesChecked, "file");
}

}  // namespace tavrel::check
