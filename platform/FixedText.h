#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace tavrel {

// A text with a fixed capacity, counted in characters (the terminating zero of
// the old buffers is not counted). Whatever is assigned or appended beyond the
// capacity is cut off, so a text can never outgrow the field it stands for.
template <std::size_t Capacity>
class FixedText {
public:
    static constexpr std::size_t capacity = Capacity;

    FixedText() = default;
    FixedText(std::string_view text) { assign(text); }  // NOLINT: cutting conversion is the point
    FixedText(const char* text) { assign(text); }        // NOLINT

    FixedText& operator=(std::string_view text) { assign(text); return *this; }
    FixedText& operator=(const char* text) { assign(text); return *this; }

    void assign(std::string_view text) { text_.assign(text.substr(0, std::min(text.size(), Capacity))); }

    void append(std::string_view text)
    {
        const std::size_t room = Capacity - text_.size();
        text_.append(text.substr(0, std::min(text.size(), room)));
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
    std::string text_;
};

}  // namespace tavrel
