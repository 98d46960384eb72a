/*
 * Pins the exact text of the tools' messages: a table of findings goes through formatFinding, and
 * programError is checked once for a message that belongs to no file.
 */
#include "tools/common/Findings.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(LocatedMessage, NamesTheFileTheLineAndTheSeverity)
{
    const struct {
        const char* name;
        Finding finding;
        bool warningsAreErrors;
        const char* expected;
    } rows[] = {
        { "error", { "a.bld", 12, Severity::Error, "text" }, false, "a.bld:12: error: text" },
        { "warning", { "a.bld", 3, Severity::Warning, "text" }, false, "a.bld:3: warning: text" },
        { "werror", { "a.bld", 3, Severity::Warning, "text" }, true, "a.bld:3: error: text" },
        { "whole_file", { "a.cat", 0, Severity::Error, "text" }, false, "a.cat: error: text" },  // line 0: no line
    };
    // One failed row does not stop the others, so each comparison prints its row's name. The
    // second and third rows differ only in the flag, which turns the word "warning" into "error".
    for (const auto& row : rows)
        EXPECT_EQ(formatFinding(row.finding, row.warningsAreErrors), row.expected) << row.name;
    EXPECT_EQ(programError("tavrel-build", "text"), "tavrel-build: error: text");
}

}  // namespace
}  // namespace tavrel
