/*
 * Checks the library's functions that work on strings alone, with no file or folder touched. Two
 * tables of named rows drive the tests of the temporary file's path and of the names accepted as
 * plain file names. The plain tests then hand raw index bytes to indexLines and completeLines.
 * Together they fix what counts as one entry: bytes up to a line end or Ctrl-Z.
 */
#include "library/IndexLines.h"

#include <gtest/gtest.h>

namespace {

using tavrel::IndexLine;

struct TemporaryCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup, so a failure shows the row's name and
    // not its raw bytes.
    friend void PrintTo(const TemporaryCase& row, std::ostream* os) { *os << row.name; }
    const char* index;
    const char* temporary;
};

class TemporaryIndexPath : public testing::TestWithParam<TemporaryCase> {};

TEST_P(TemporaryIndexPath, ReplacesTheFileNamesExtension)
{
    EXPECT_EQ(tavrel::temporaryIndexPath(GetParam().index), GetParam().temporary);
}

// Only a dot after the last slash counts, and the first such dot starts the part replaced:
// docs.idx.bak loses .idx.bak, while t.d in a folder name stays.
INSTANTIATE_TEST_SUITE_P(Cases, TemporaryIndexPath, testing::Values(
    TemporaryCase{"extension", "/a/docs.idx", "/a/docs.tmp"},
    TemporaryCase{"no_extension_appends", "/a/docs", "/a/docs.tmp"},
    TemporaryCase{"from_the_first_dot", "/a/docs.idx.bak", "/a/docs.tmp"},
    TemporaryCase{"dot_in_folder_ignored", "/home/u/.config/t.d/docs.idx", "/home/u/.config/t.d/docs.tmp"},
    TemporaryCase{"dot_folder_and_plain_name", "/home/u/.tavrel/docs", "/home/u/.tavrel/docs.tmp"},
    TemporaryCase{"no_folder", "docs.idx", "docs.tmp"},
    // Never the index itself: its removal would delete the index.
    TemporaryCase{"index_named_like_temporary", "/a/docs.tmp", "/a/docs.tmp.tmp"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    friend void PrintTo(const NameCase& row, std::ostream* os) { *os << row.name; }
    // A view with its own length, since a C string would end at the zero byte: the row "a\0/b" has
    // 4 bytes, and the slash is behind the zero.
    std::string_view fileName;
    bool plain;
};

class PlainFileNames : public testing::TestWithParam<NameCase> {};

TEST_P(PlainFileNames, StayInTheDocumentsFolder)
{
    EXPECT_EQ(tavrel::isPlainFileName(GetParam().fileName), GetParam().plain);
}

// Dots refuse a name only when it is exactly "." or "..", so "..a.wri" passes. Both kinds of slash
// are refused wherever they stand.
INSTANTIATE_TEST_SUITE_P(Cases, PlainFileNames, testing::Values(
    NameCase{"number", "12.wri", true},
    NameCase{"hand_written", "notes.txt", true},
    NameCase{"dots_inside", "..a.wri", true},
    NameCase{"empty", "", false},
    NameCase{"dot", ".", false},
    NameCase{"dot_dot", "..", false},
    NameCase{"slash", "../x.wri", false},
    NameCase{"backslash", "sub\\x.wri", false},
    NameCase{"zero_byte", std::string_view("a\0/b", 4), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IndexLines, AreWholeLinesWithTheirBytesKept)
{
    const std::string longLine = "123.wri " + std::string(127, 'd');  // 136 with CR LF
    // The Ctrl-Z stands in a literal of its own because a hex escape takes every hex digit that
    // follows, and the 5 of 5.wri would join it.
    const std::string bytes = "1.wri a\r\n2.wri b c\n" + longLine + "\r\nx\rstill x\r\n4.wri" + "\x1a" + "5.wri z\r\n";
    const std::vector<IndexLine> lines = tavrel::indexLines(bytes);
    // Asserted, not expected, because the checks below index up to lines[4].
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].bytes, "1.wri a\r\n");
    EXPECT_EQ(lines[1].bytes, "2.wri b c\n");
    EXPECT_EQ(lines[1].description(), "b c");
    EXPECT_EQ(lines[2].text, longLine);
    EXPECT_EQ(lines[2].fileName(), "123.wri");
    EXPECT_EQ(lines[3].text, "x\rstill x");  // a lone CR is text
    // The name ends at the first blank, so a lone CR before it belongs to the name.
    EXPECT_EQ(lines[3].fileName(), "x\rstill");
    EXPECT_EQ(lines[4].bytes, "4.wri");  // Ctrl-Z ends the text, and the line it cuts
    EXPECT_EQ(lines[4].description(), "");
}

TEST(IndexLines, ALastLineWithoutItsLineEndIsACutAppendAndNoEntry)
{
    // Two lines end in LF and "201.wri " does not, so the count is 2 and completeLines drops those
    // last 8 bytes.
    const std::string bytes = "1.wri a\r\n2.wri b\r\n201.wri ";
    ASSERT_EQ(tavrel::indexLines(bytes).size(), 2u);
    EXPECT_EQ(tavrel::completeLines(bytes), "1.wri a\r\n2.wri b\r\n");
    EXPECT_EQ(tavrel::completeLines("3.wri c"), "");
}

}  // namespace
