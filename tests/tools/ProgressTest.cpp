// The batch's progress bar: drawn only where it is asked for, messages on
// lines of their own above it, a summary at the end.

#include "tools/tavrel-build/Progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using tavrel::build::Progress;

// The rewind is needed between writing and reading the same stream, and makes the text start at
// the first byte. The file stays open for the caller to close.
std::string written(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

TEST(Progress, OnATerminalShowsRowsRateAndTimeLeftThenASummary)
{
    std::FILE* file = std::tmpfile();
    // The last argument says whether to draw, so a temporary file can stand in for a terminal.
    Progress progress(file, 4, true);
    progress.update(2);
    progress.message("rows.csv:3: error: bad");
    progress.update(4);
    progress.finish(4, 3);
    const std::string text = written(file);
    std::fclose(file);
    // Two rows of four fill half of the bar, 15 of its 30 places.
    EXPECT_NE(text.find("[===============               ] 2/4 rows"), std::string::npos) << text;
    // "\r\033[K" goes back to the start of the line and clears it, so the message replaces the bar
    // instead of following it.
    EXPECT_NE(text.find("\r\033[Krows.csv:3: error: bad\n"), std::string::npos) << text;
    EXPECT_NE(text.find("] 4/4 rows"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\r\033[Ktavrel-build: 4 of 4 rows done, 3 documents written in 0:00\n")) << text;
}

TEST(Progress, ElsewhereOnlyTheMessages)
{
    // A total of 0 covers a batch without rows, where a share of the total cannot be worked out by
    // dividing.
    for (const std::size_t total : {std::size_t{0}, std::size_t{5}}) {
        std::FILE* file = std::tmpfile();
        Progress progress(file, total, false);
        progress.update(total);
        progress.message("rows.csv:2: error: bad");
        progress.finish(total, 0);
        // The whole output is compared, so a bar, a control sequence or a summary would each fail
        // the test.
        EXPECT_EQ(written(file), "rows.csv:2: error: bad\n");
        std::fclose(file);
    }
}

}  // namespace
