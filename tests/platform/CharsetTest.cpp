/*
 * Checks the conversion between stored bytes and characters in two sets, Windows-1252 and UTF-8.
 * Two tables drive encoding and decoding, and single cases cover refusal notes, round trips,
 * cutting by character or by buffer size, outside text and set names. Expected text is mostly
 * spelled in UTF-8 literals and decoded by the same decodeText that is under test, so a fault in
 * its UTF-8 path can show up in many tests at once. The comparison with iconv brings in a table
 * from outside the project.
 */
#include "platform/Charset.h"
#include "platform/FixedText.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace tavrel {
namespace {

// UTF-8 as the source file spells it.
std::string utf8(std::u8string_view text) { return { reinterpret_cast<const char*>(text.data()), text.size() }; }
// The expected side leans on the UTF-8 decoder too; the byte strings and counts written out in the
// tables hold it to fixed values.
Characters characters(std::u8string_view text) { return decodeText(utf8(text), Charset::utf8); }

struct WriteRow {
    const char* name;
    std::u8string_view typed;
    Charset charset;
    std::optional<std::string> bytes;  // nothing: refused
    // Zero when nothing is refused, matching the value_or(0) in the test, so a row cannot expect
    // U+0000 to be refused.
    char32_t firstRefused;
};

// Some byte strings are split in two because a hex escape takes every hex digit after it: the B of
// Brien and the digit 5 would otherwise join the escape before them.
const WriteRow writeRows[] = {
    { "typographic_1252", u8"O’Brien – Škoda €5", Charset::windows1252, std::string("O\x92" "Brien \x96 \x8Akoda \x80" "5"), 0 },
    { "latin1_1252", u8"Zoë Müller", Charset::windows1252, std::string("Zo\xEB M\xFCller"), 0 },
    { "polish_refused_1252", u8"Zoë Łukasiewicz", Charset::windows1252, std::nullopt, U'Ł' },
    { "polish_kept_utf8", u8"Zoë Łukasiewicz", Charset::utf8, utf8(u8"Zoë Łukasiewicz"), 0 },
    { "emoji_refused_1252", u8"ok 😀", Charset::windows1252, std::nullopt, U'😀' },
    { "emoji_kept_utf8", u8"ok 😀", Charset::utf8, utf8(u8"ok 😀"), 0 },
    { "han_refused_1252", u8"王小明", Charset::windows1252, std::nullopt, U'王' },
    { "c1_control_refused_1252", u8"a\u0085b", Charset::windows1252, std::nullopt, U'\u0085' },  // 0x85 is "…"
    { "undefined_byte_kept_1252", u8"a\u0081b", Charset::windows1252, std::string("a\x81" "b"), 0 },
};

TEST(Charset, WritesEveryCharacterTheSetHoldsAndRefusesTheFirstItLacks)
{
    for (const WriteRow& row : writeRows) {
        SCOPED_TRACE(row.name);
        const Characters text = characters(row.typed);
        // A refused row expects no bytes at all, not the part before the refused character.
        EXPECT_EQ(encodeText(text, row.charset), row.bytes);
        const std::optional<char32_t> refused = firstUnwritable(text, row.charset);
        EXPECT_EQ(refused.value_or(0), row.firstRefused);
        if (row.bytes) {  // what was written reads back as typed
            EXPECT_EQ(decodeText(*row.bytes, row.charset), text);
        }
    }
}

TEST(Charset, NamesTheRefusedCharacterInTheNote)
{
    EXPECT_EQ(unwritableNote(U'Ł', Charset::windows1252), utf8(u8"Ł cannot be written in this document (Windows-1252)"));
}

struct ReadRow {
    const char* name;
    std::string bytes;
    Charset charset;
    std::u8string_view shown;
    // Counted in characters, not bytes: "Łódź" is 7 bytes in UTF-8 but 4 characters.
    std::size_t count;
};

// One bad sequence makes the whole text read as Windows-1252. In "ab\xC5" the last byte opens a
// two-byte sequence that never ends, so it is shown as Å and the count is 3.
const ReadRow readRows[] = {
    { "old_latin1_in_1252", "Caf\xE9 cr\xE8me", Charset::windows1252, u8"Café crème", 10 },
    { "old_latin1_in_utf8", "Caf\xE9 cr\xE8me", Charset::utf8, u8"Café crème", 10 },  // not UTF-8: read as 1252
    { "utf8_in_utf8", utf8(u8"Łódź"), Charset::utf8, u8"Łódź", 4 },
    { "utf8_bytes_in_1252", utf8(u8"é"), Charset::windows1252, u8"Ã©", 2 },
    { "overlong_slash_is_not_utf8", "\xC0\xAF", Charset::utf8, u8"À¯", 2 },
    { "surrogate_is_not_utf8", "\xED\xA0\x80", Charset::utf8, u8"í\u00A0€", 3 },
    { "cut_sequence_is_not_utf8", "ab\xC5", Charset::utf8, u8"abÅ", 3 },
    { "emoji_is_one_character", utf8(u8"😀!"), Charset::utf8, u8"😀!", 2 },
};

TEST(Charset, ReadsTheLibrarysSetAndOldSingleByteTextAsWritten)
{
    for (const ReadRow& row : readRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(decodeText(row.bytes, row.charset), characters(row.shown));
        EXPECT_EQ(characterCount(row.bytes, row.charset), row.count);
    }
}

TEST(Charset, EveryByteOfASingleByteFileComesBackAsItWas)
{
    std::string all;
    // Starts at 1, so a zero byte is not covered here.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(encodeText(decodeText(all, Charset::windows1252), Charset::windows1252), all);
    // The two fallbacks differ so that two failed encodings cannot compare equal.
    EXPECT_EQ(encodeText(decodeText(all, Charset::windows1252), Charset::utf8).value_or(""),
              encodeText(decodeEitherSet(all), Charset::utf8).value_or("-"));
}

// The table of 0x80 to 0x9F against glibc's own, for every byte glibc defines.
TEST(Charset, Windows1252AgreesWithIconv)
{
    // Naming the byte order keeps iconv from writing a byte order mark first; the result is read
    // in place as a char32_t, which needs a little-endian machine.
    iconv_t cd = iconv_open("UTF-32LE", "CP1252");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (int b = 0x20; b < 0x100; ++b) {
        char in = static_cast<char>(b);
        char32_t out = 0;
        char* inAt = &in;
        char* outAt = reinterpret_cast<char*>(&out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        // Null buffers put the converter back in its initial state before each byte.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1))
            continue;  // one of the five bytes glibc leaves undefined
        SCOPED_TRACE(b);
        EXPECT_EQ(decodeText(std::string(1, in), Charset::windows1252), Characters(1, out));
    }
    iconv_close(cd);
}

TEST(Charset, CutsAtCharactersNeverInsideOne)
{
    const std::string text = utf8(u8"Łódź");
    EXPECT_EQ(firstCharacters(text, 2, Charset::utf8), utf8(u8"Łó"));
    EXPECT_EQ(firstCharacters("Caf\xE9", 3, Charset::utf8), "Caf");
    // The same bytes count as one character each here, so two characters are just the two bytes of
    // Ł.
    EXPECT_EQ(firstCharacters(text, 2, Charset::windows1252), text.substr(0, 2));
}

// A fixed buffer cuts a script's UTF-8 text before a character, never inside one.
TEST(Charset, AFixedTextKeepsUtf8CharactersWhole)
{
    // The size is in bytes: Ł takes two, and ó would need a fourth.
    EXPECT_EQ(FixedText<3>(utf8(u8"Łó")).str(), utf8(u8"Ł"));
    EXPECT_EQ(FixedText<4>(utf8(u8"Łó")).str(), utf8(u8"Łó"));
    EXPECT_EQ(FixedText<3>("ab\xE9\xE9").str(), "ab\xE9");  // single-byte: one byte a character
    FixedText<3> text("a");
    // After "a" two bytes are free, so the first Ł fits and the second is dropped whole.
    text.append(utf8(u8"ŁŁ"));
    EXPECT_EQ(text.str(), "a" + utf8(u8"Ł"));
}

TEST(Charset, ConvertsOutsideTextIntoTheLibrarysSet)
{
    EXPECT_EQ(convertToSet(utf8(u8"O’Brien"), Charset::windows1252).text, std::string("O\x92" "Brien"));
    EXPECT_EQ(convertToSet("O\x92" "Brien", Charset::utf8).text, utf8(u8"O’Brien"));
    const ConvertedText refused = convertToSet(utf8(u8"Łódź"), Charset::windows1252);
    EXPECT_FALSE(refused.text);
    EXPECT_EQ(refused.unwritable, U'Ł');
    // Text that names its set is read in it: "Ã©" in Windows-1252 is not "é" in UTF-8.
    EXPECT_EQ(convertToSet("\xC3\xA9", Charset::windows1252, Charset::windows1252).text, std::string("\xC3\xA9"));
    // The last argument is the set the text is in: two characters here, but one in the next line,
    // where it is UTF-8.
    EXPECT_EQ(convertToSet("\xC3\xA9", Charset::utf8, Charset::windows1252).text, utf8(u8"Ã©"));
    EXPECT_EQ(convertToSet("\xC3\xA9", Charset::windows1252, Charset::utf8).text, std::string("\xE9"));
}

TEST(Charset, NamesAreTheProfilesSpellings)
{
    EXPECT_EQ(charsetNamed("windows-1252"), Charset::windows1252);
    EXPECT_EQ(charsetNamed("UTF-8"), Charset::utf8);
    // An unknown or empty name gives nothing rather than a default set.
    EXPECT_EQ(charsetNamed("latin1"), std::nullopt);
    EXPECT_EQ(charsetNamed(""), std::nullopt);
}

}  // namespace
}  // namespace tavrel
