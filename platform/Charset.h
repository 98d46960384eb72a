#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel {

// The character set a document library is written in: its documents, its
// index lines and its answers files. Windows-1252 is Latin-1 with the
// typographic quotes, dashes, "€", "Š", "Œ" and the like in 0x80 to 0x9F;
// it holds one character a byte. UTF-8 holds every character.
enum class Charset { windows1252, utf8 };

// The names the profile key CHARSET and tavrel-build's --charset take,
// matched ignoring letter case; nothing for any other name.
std::optional<Charset> charsetNamed(std::string_view name);
std::string_view charsetName(Charset charset);   // "windows-1252", "utf-8"
std::string_view charsetTitle(Charset charset);  // "Windows-1252", "UTF-8", as messages name it

// A text's characters (Unicode code points) and back.
using Characters = std::u32string;

bool isValidUtf8(std::string_view bytes);

// The characters of text in the given set. UTF-8 text that is not valid
// UTF-8 is read as Windows-1252, so old single-byte files still read as
// they were written. The five bytes Windows-1252 leaves undefined stand for
// the control characters of the same number, so every byte comes back.
Characters decodeText(std::string_view bytes, Charset charset);
// As decodeText for text that may be in either set: UTF-8 where it is valid
// UTF-8, else Windows-1252. For files from outside a library (answers
// files and tables a person wrote on Linux, old single-byte files).
Characters decodeEitherSet(std::string_view bytes);

// Whether the set can write the character; the first one of a text it
// cannot write, if any.
bool canWrite(char32_t c, Charset charset);
std::optional<char32_t> firstUnwritable(std::u32string_view text, Charset charset);

// The bytes of the characters in the set; nothing when one of them cannot
// be written there (see firstUnwritable). Never replaces a character.
std::optional<std::string> encodeText(std::u32string_view text, Charset charset);

// The number of characters of text in the given set (as decodeText reads it).
std::size_t characterCount(std::string_view bytes, Charset charset);

// At most `capacity` characters of text in the given set, never cutting a
// character in two.
std::string_view firstCharacters(std::string_view bytes, std::size_t capacity, Charset charset);

// The UTF-8 bytes of one character, for messages on a terminal.
std::string utf8Character(char32_t c);

// The most bytes one character takes in any set: buffers that hold texts
// typed by a person are this many times their capacity in characters.
inline constexpr std::size_t maxBytesPerCharacter = 4;

// What the person is told when a character cannot be written:
// "Ł cannot be written in this document (Windows-1252)", in UTF-8.
std::string unwritableNote(char32_t c, Charset charset);

// Text from outside the library (an answers file, a table, a command line)
// converted to the library's set: read in the set `from` when the text
// names its own (an answers file Tavrel wrote), else by decodeEitherSet,
// then written in `charset`. Refused, with the first character the set
// cannot write, when there is one.
struct ConvertedText {
    std::optional<std::string> text;
    char32_t unwritable = 0;  // when text is nothing
};
ConvertedText convertToSet(std::string_view bytes, Charset charset, std::optional<Charset> from = std::nullopt);

}  // namespace tavrel
