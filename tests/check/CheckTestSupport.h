#pragma once

#include "tools/common/Findings.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ScratchFolder.h"

namespace tavrel::check::test {

using tavrel::test::ScratchFolder;

// The findings one per line, to show the whole list when a test fails.
inline std::string listed(const Findings& findings)
{
    std::string text;
    for (const Finding& f : findings.all())
        text += formatFinding(f, false) + "\n";
    return text.empty() ? "(no finding)\n" : text;
}

}  // namespace tavrel::check::test
