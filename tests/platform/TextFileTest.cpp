/*
 * Checks how TextReader splits, converts and numbers the lines of a text, and how toDiskText
 * writes line ends. A reader drops the carriage return of a CR LF pair and hands out lines through
 * readLine, in pieces of at most 131 characters, or uncut through readWholeLine. Conversion to
 * another character set comes before the first read and changes positions, so the line numbers
 * have to follow the converted text. Positions taken with mark serve both to step back and to ask
 * for a line number.
 */
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tavrel::TextReader;

namespace {

// Gathers pieces until readLine returns false, so a long line appears as several entries.
std::vector<std::string> linesOf(std::string_view bytes)
{
    TextReader reader(bytes);
    std::vector<std::string> lines;
    std::string line;
    while (reader.readLine(line))
        lines.push_back(line);
    return lines;
}

struct LineCase {
    const char* name;
    // Holds its length, so a row may contain a NUL byte.
    std::string bytes;
    std::vector<std::string> lines;
};

class TextReaderLines : public testing::TestWithParam<LineCase> {};

TEST_P(TextReaderLines, SplitsAsTheOldTextModeDid)
{
    EXPECT_EQ(linesOf(GetParam().bytes), GetParam().lines);
}

// These two lengths lie on either side of the point where a line feed no longer fits in the same
// piece.
const std::string a130(130, 'a');
const std::string a131(131, 'a');

// The limit applies after the carriage return is dropped, so 130 characters and CR LF still make
// one piece. The line of 300 comes back as 131 + 131 + 38. Ctrl-Z drops everything after it, even
// in mid-line, and the part before it comes back without a line feed. That literal is split in two
// because the e would otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(Cases, TextReaderLines, testing::Values(
    LineCase{"empty", "", {}},
    LineCase{"lf", "one\ntwo\n", {"one\n", "two\n"}},
    LineCase{"crlf", "one\r\ntwo\r\n", {"one\n", "two\n"}},
    LineCase{"lone_cr_kept", "a\rb\n", {"a\rb\n"}},
    LineCase{"last_line_without_lf", "one\ntwo", {"one\n", "two"}},
    LineCase{"ctrl_z_ends_file", "one\n\x1atwo\n", {"one\n"}},
    LineCase{"ctrl_z_inside_line", "on\x1a" "e\n", {"on"}},
    // 130 characters and the line feed are still one line.
    LineCase{"130_is_one_line", a130 + "\n", {a130 + "\n"}},
    // 131 characters fill the piece; the line feed comes back on its own.
    LineCase{"131_splits", a131 + "\n", {a131, "\n"}},
    LineCase{"crlf_does_not_count", a130 + "\r\n", {a130 + "\n"}},
    LineCase{"long_line_in_pieces", std::string(300, 'b') + "\n",
             {std::string(131, 'b'), std::string(131, 'b'), std::string(38, 'b') + "\n"}},
    LineCase{"nul_is_a_byte", std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}}),
    [](const auto& info) { return std::string(info.param.name); });

std::string times(int n, std::string_view piece)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += piece;
    return text;
}

// The set named here is the one to convert into; the set of the bytes themselves is not given, and
// the reader has to tell it from them.
struct ScriptCase {
    const char* name;
    std::string bytes;
    tavrel::Charset charset;
    std::vector<std::string> lines;
};

// A build script's text in the library's set, its lines split where a
// single-byte library splits them.
TEST(TextReader, ReadsAScriptInTheLibrarysSet)
{
    const auto utf8 = tavrel::Charset::utf8;
    const auto w1252 = tavrel::Charset::windows1252;
    const std::string e = "\xC3\xA9";  // "é" in UTF-8
    // Pieces are counted in characters, not bytes: 130 accented letters take 260 bytes in UTF-8
    // and still share a piece with their line feed. A character that windows-1252 lacks leaves the
    // UTF-8 bytes as they were.
    const ScriptCase cases[] = {
        {"single_byte_into_utf8", "Caf\xE9\nO\x92" "Brien", utf8, {"Caf" + e + "\n", "O\xE2\x80\x99" "Brien"}},
        {"utf8_stays_utf8", "Caf" + e + "\n", utf8, {"Caf" + e + "\n"}},
        {"130_characters_and_the_line_feed_are_one_piece", std::string(130, '\xE9') + "\n", utf8,
         {times(130, e) + "\n"}},
        {"131_characters_leave_the_line_feed_to_a_piece_of_its_own", std::string(131, '\xE9') + "\n", utf8,
         {times(131, e), "\n"}},
        {"utf8_into_windows_1252", "O\xE2\x80\x99" "Brien " + e + "\n", w1252, {"O\x92" "Brien \xE9\n"}},
        {"utf8_the_set_cannot_write_stays", "\xC5\x81" "od\n", w1252, {"\xC5\x81" "od\n"}},
        {"single_byte_stays_windows_1252", std::string(131, '\xE9') + "\n", w1252, {std::string(131, '\xE9'), "\n"}},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextReader reader(c.bytes);
        // Must come before the first readLine, since the text handed out is the converted one.
        reader.convertTo(c.charset);
        std::vector<std::string> lines;
        for (std::string line; reader.readLine(line);)
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(TextReader, StepsBackToAMarkedLine)
{
    TextReader reader("one\ntwo\nthree\n");
    std::string line;
    ASSERT_TRUE(reader.readLine(line));
    // Taken after the first line, so it stands at the start of the second.
    const auto mark = reader.mark();
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "two\n");
    reader.reset(mark);
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "two\n");
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_FALSE(reader.readLine(line));
    // A failed read also empties the string, so the caller is not left with the previous line.
    EXPECT_TRUE(line.empty());
}

// 300 characters would be three pieces for readLine. CR LF still becomes a line feed, and a last
// line without one is returned as it is.
TEST(TextReader, AWholeLineIsNotCutIntoPieces)
{
    const std::string long300(300, 'c');
    TextReader reader(long300 + "\r\nnext\nlast");
    std::string line;
    ASSERT_TRUE(reader.readWholeLine(line));
    EXPECT_EQ(line, long300 + "\n");
    ASSERT_TRUE(reader.readWholeLine(line));
    EXPECT_EQ(line, "next\n");
    ASSERT_TRUE(reader.readWholeLine(line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(reader.readWholeLine(line));
}

TEST(TextReader, NamesTheFileLineOfAPosition)
{
    // The second piece of a long line still belongs to file line 2.
    TextReader reader("one\r\n" + std::string(200, 'x') + "\nthree\n");
    std::string line;
    EXPECT_EQ(reader.lineNumberAt(reader.mark()), 1u);
    reader.readLine(line);
    reader.readLine(line);
    EXPECT_EQ(reader.lineNumberAt(reader.mark()), 2u);
    reader.readLine(line);
    EXPECT_EQ(reader.lineNumberAt(reader.mark()), 3u);
    reader.readLine(line);
    EXPECT_EQ(reader.lineNumberAt(reader.mark()), 4u);  // the end of the file
    EXPECT_EQ(reader.lineCount(), 3u);
    EXPECT_EQ(TextReader("one\ntwo").lineCount(), 2u);
    EXPECT_EQ(TextReader("").lineCount(), 0u);
}

// Over a text of several kilobytes, with carriage returns dropped and lines
// of every length, each position's number is the line feeds before it plus one.
TEST(TextReader, NamesTheLineOfEveryPositionOfALongText)
{
    std::string bytes;
    std::string kept;  // the text as the reader keeps it
    // The lengths run 0, 3, 24, 171, 1200 and so on; odd ones end in CR LF, so dropped bytes are
    // spread through the text and positions in bytes and in kept differ.
    for (std::size_t length = 0; kept.size() < 5000; length = (length * 7 + 3) % 1500) {
        bytes += std::string(length, 'a') + (length % 2 ? "\r\n" : "\n");
        kept += std::string(length, 'a') + "\n";
    }
    const TextReader reader(bytes);
    std::size_t feeds = 0;
    // Goes one past the end of the text, where the number must stay that of the end. The check
    // comes before the count, so a line feed belongs to the line it closes.
    for (std::size_t p = 0; p <= kept.size() + 1; ++p) {
        ASSERT_EQ(reader.lineNumberAt(p), 1 + feeds) << "at " << p;
        feeds += p < kept.size() && kept[p] == '\n' ? 1 : 0;
    }
    EXPECT_EQ(reader.lineCount(), feeds);
}

// A conversion changes the length of every line that holds a character of
// more than one byte, so the line numbers are counted again after it.
TEST(TextReader, NamesEveryLineOfAConvertedScript)
{
    // Ten accented letters and a line feed take 11 bytes here and 21 in UTF-8, so numbers counted
    // before the conversion would be wrong soon after the first line.
    const std::string w1252Line = std::string(10, '\xE9') + "\n";
    const std::string utf8Line = times(10, "\xC3\xA9") + "\n";
    const struct {
        const char* name;
        std::string line;
        tavrel::Charset into;
    } cases[] = {
        {"windows_1252_into_utf8", w1252Line, tavrel::Charset::utf8},
        {"utf8_into_windows_1252", utf8Line, tavrel::Charset::windows1252},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextReader reader(times(300, c.line));
        reader.convertTo(c.into);
        std::string line;
        // After a whole line the mark is at the start of the next one; one back is the line feed
        // just read, which still has this line's number.
        for (std::size_t number = 1; reader.readWholeLine(line); ++number)
            ASSERT_EQ(reader.lineNumberAt(reader.mark() - 1), number);
        // The loop would pass if reading stopped early, so the total is checked too.
        EXPECT_EQ(reader.lineCount(), 300u);
    }
}

// On Unix a folder can be opened for reading like a file, so its refusal is checked apart from
// that of a missing path.
TEST(TextReader, AMissingOrFolderPathDoesNotOpen)
{
    EXPECT_FALSE(TextReader::openFile("/nonexistent/tavrel/file"));
    EXPECT_FALSE(TextReader::openFile("/"));
}

// Empty lines get their own CR LF, and a text that does not end in a line feed gets none added.
TEST(ToDiskText, WritesEveryLineFeedAsCrLf)
{
    EXPECT_EQ(tavrel::toDiskText("a\nb\n\nc"), "a\r\nb\r\n\r\nc");
    EXPECT_EQ(tavrel::toDiskText(" one\ntwo"), " one\r\ntwo");
    EXPECT_EQ(tavrel::toDiskText(""), "");
}

}  // namespace
