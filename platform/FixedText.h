#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Charset.h"

namespace tavrel {

// A text with a fixed capacity, counted in bytes, one a character in a
// single-byte set (the terminating zero of the old buffers is not counted).
// Whatever is assigned or appended beyond the capacity is cut off, so a text
// can never outgrow the field it stands for; a UTF-8 text is never cut inside
// a character. Texts a person types are counted in characters before they
// come here (Charset.h).
template <std::size_t Capacity>
class FixedText {
public:
    static constexpr std::size_t capacity = Capacity;

    FixedText() = default;
    FixedText(std::string_view text) { assign(text); }  // NOLINT: cutting conversion is the point
    FixedText(const char* text) { assign(text); }        // NOLINT

    FixedText& operator=(std::string_view text) { assign(text); return *this; }
    FixedText& operator=(const char* text) { assign(text); return *this; }

    void assign(std::string_view text) { text_.assign(text.substr(0, fitting(text, Capacity))); }

    void append(std::string_view text)
    {
        const std::size_t room = Capacity - text_.size();
        text_.append(text.substr(0, fitting(text, room)));
    }

    void clear() { text_.clear(); }
    bool empty() const { return text_.empty(); }
    std::size_t size() const { return text_.size(); }
    char operator[](std::size_t i) const { return text_[i]; }
    void setAt(std::size_t i, char c) { text_[i] = c; }

    const std::string& str() const { return text_; }
    std::string_view view() const { return text_; }
    const char* c_str() const { return text_.c_str(); }
    operator std::string_view() const { return text_; }  // NOLINT

    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

private:
    static std::size_t fitting(std::string_view text, std::size_t room)
    {
        if (text.size() <= room)
            return text.size();
        // text[cut] is the first byte left out: a UTF-8 character goes whole or not at all.
        const auto continues = [&](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
        std::size_t cut = room;
        if (continues(cut) && isValidUtf8(text)) {
            while (cut > 0 && continues(cut))
                --cut;
        }
        return cut;
    }

    std::string text_;
};

}  // namespace tavrel
