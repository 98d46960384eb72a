#include "tools/tavrel-check/DialogText.h"

#include <algorithm>
#include <array>

namespace tavrel::check::dialogText {

namespace {

constexpr int widest = 11;

// Advances in pixels of the characters 32 to 255 (Latin-1); the control codes
// 127 to 159 draw nothing and count as the widest.
constexpr std::array<unsigned char, 224> advances = {
    4, 5, 6, 10, 7, 11, 9, 4, 5, 5, 6, 10, 4, 4, 4, 4,      // blank to /
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 4, 4, 10, 10, 10, 6,      // 0 to ?
    11, 8, 8, 8, 9, 7, 7, 9, 9, 4, 4, 8, 7, 10, 9, 9,       // @ to O
    7, 9, 8, 7, 7, 9, 8, 11, 8, 7, 8, 5, 4, 5, 10, 6,       // P to _
    6, 7, 7, 7, 7, 7, 4, 7, 7, 4, 4, 7, 4, 11, 7, 7,        // ` to o
    7, 7, 5, 6, 5, 7, 7, 9, 7, 7, 6, 7, 4, 7, 10, widest,   // p to 127
    widest, widest, widest, widest, widest, widest, widest, widest,
    widest, widest, widest, widest, widest, widest, widest, widest,
    widest, widest, widest, widest, widest, widest, widest, widest,
    widest, widest, widest, widest, widest, widest, widest, widest,
    4, 5, 7, 7, 7, 7, 4, 6, 6, 11, 6, 7, 10, 4, 11, 6,      // 160 to 175
    6, 10, 5, 5, 6, 7, 7, 4, 6, 5, 6, 7, 11, 11, 11, 6,     // 176 to 191
    8, 8, 8, 8, 8, 8, 11, 8, 7, 7, 7, 7, 4, 4, 4, 4,        // 192 to 207
    9, 9, 9, 9, 9, 9, 9, 10, 9, 9, 9, 9, 9, 7, 7, 7,        // 208 to 223
    7, 7, 7, 7, 7, 7, 11, 7, 7, 7, 7, 7, 4, 4, 4, 4,        // 224 to 239
    7, 7, 7, 7, 7, 7, 7, 10, 7, 7, 7, 7, 7, 7, 7, 7,        // 240 to 255
};

int advance(unsigned char c) { return c < 32 ? widest : advances[c - 32]; }

}  // namespace

int textWidth(std::string_view text)
{
    int width = 0;
    for (const char c : text)
        width += advance(static_cast<unsigned char>(c));
    return width;
}

int wrappedLines(std::string_view text, int widthPixels)
{
    int lines = 0;
    int used = -1;  // nothing on the current line yet
    const int blank = advance(' ');
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const int width = textWidth(word);
        if (used >= 0 && used + blank + width <= widthPixels) {
            used += blank + width;
            continue;
        }
        // A new line; a word wider than a line is broken over several.
        const int taken = widthPixels > 0 ? std::max(1, (width + widthPixels - 1) / widthPixels) : 1;
        lines += taken;
        used = width - (taken - 1) * widthPixels;
    }
    return lines;
}

}  // namespace tavrel::check::dialogText
