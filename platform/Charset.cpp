#include "platform/Charset.h"

#include "platform/AsciiText.h"

#include <array>

namespace tavrel {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F, so the whole set is
// this fixed table of 32 characters. It is written out here rather than taken
// from iconv because glibc's CP1252 refuses the five bytes the set leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), which an old Latin-1 file may
// hold; here they stand for the control characters of the same number and
// come back as they were. A test holds the table to iconv's.
constexpr std::array<char32_t, 32> windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

char32_t windows1252Character(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? windows1252High[byte - 0x80] : char32_t{ byte };
}

// The Windows-1252 byte of a character, or nothing.
std::optional<char> windows1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < windows1252High.size(); ++i) {
        if (windows1252High[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

// The character of the UTF-8 sequence at `at`, and its length; length 0 when
// the bytes there are not well-formed UTF-8 (overlong forms, surrogates and
// code points past U+10FFFF included). UTF-8's rules are few and fixed, so
// they are written out here rather than taken from the locale's mbrtowc.
std::pair<char32_t, std::size_t> utf8At(std::string_view bytes, std::size_t at)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80)
        return { lead, 1 };
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return { 0, 0 };
    }
    if (at + length > bytes.size())
        return { 0, 0 };
    for (std::size_t i = 1; i < length; ++i) {
        if ((b(i) & 0xC0) != 0x80)
            return { 0, 0 };
        c = (c << 6) | (b(i) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return { 0, 0 };
    return { c, length };
}

Characters decodeWindows1252(std::string_view bytes)
{
    Characters text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text.push_back(windows1252Character(static_cast<unsigned char>(byte)));
    return text;
}

}  // namespace

std::optional<Charset> charsetNamed(std::string_view name)
{
    if (equalIgnoringCase(name, "windows-1252"))
        return Charset::windows1252;
    if (equalIgnoringCase(name, "utf-8"))
        return Charset::utf8;
    return std::nullopt;
}

std::string_view charsetName(Charset charset) { return charset == Charset::utf8 ? "utf-8" : "windows-1252"; }

std::string_view charsetTitle(Charset charset) { return charset == Charset::utf8 ? "UTF-8" : "Windows-1252"; }

bool isValidUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8At(bytes, at).second;
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

Characters decodeText(std::string_view bytes, Charset charset)
{
    if (charset == Charset::windows1252 || !isValidUtf8(bytes))
        return decodeWindows1252(bytes);
    Characters text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto [c, length] = utf8At(bytes, at);
        text.push_back(c);
        at += length;
    }
    return text;
}

Characters decodeEitherSet(std::string_view bytes) { return decodeText(bytes, Charset::utf8); }

bool canWrite(char32_t c, Charset charset)
{
    if (charset == Charset::windows1252)
        return windows1252Byte(c).has_value();
    return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

std::optional<char32_t> firstUnwritable(std::u32string_view text, Charset charset)
{
    for (const char32_t c : text) {
        if (!canWrite(c, charset))
            return c;
    }
    return std::nullopt;
}

std::optional<std::string> encodeText(std::u32string_view text, Charset charset)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text) {
        if (!canWrite(c, charset))
            return std::nullopt;
        if (charset == Charset::windows1252)
            bytes += *windows1252Byte(c);
        else
            bytes += utf8Character(c);
    }
    return bytes;
}

std::size_t characterCount(std::string_view bytes, Charset charset)
{
    if (charset == Charset::windows1252 || !isValidUtf8(bytes))
        return bytes.size();
    std::size_t count = 0;
    for (const char byte : bytes)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

std::string_view firstCharacters(std::string_view bytes, std::size_t capacity, Charset charset)
{
    if (charset == Charset::windows1252 || !isValidUtf8(bytes))
        return bytes.substr(0, capacity);
    std::size_t at = 0;
    for (std::size_t count = 0; at < bytes.size() && count < capacity; ++count)
        at += utf8At(bytes, at).second;
    return bytes.substr(0, at);
}

std::string utf8Character(char32_t c)
{
    std::string bytes;
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
    return bytes;
}

std::string unwritableNote(char32_t c, Charset charset)
{
    return utf8Character(c) + " cannot be written in this document (" + std::string(charsetTitle(charset)) + ")";
}

ConvertedText convertToSet(std::string_view bytes, Charset charset, std::optional<Charset> from)
{
    const Characters text = from ? decodeText(bytes, *from) : decodeEitherSet(bytes);
    if (const std::optional<char32_t> c = firstUnwritable(text, charset))
        return { std::nullopt, *c };
    return { encodeText(text, charset), 0 };
}

}  // namespace tavrel
