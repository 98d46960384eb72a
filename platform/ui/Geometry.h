#pragma once

#include <cstdint>

namespace tavrel::ui {

// Screen and window coordinates in pixels. `right` and `bottom` lie just
// outside the rectangle, so width = right - left.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Where a window goes to be centred on the screen. Coordinates are 16-bit
// signed values and every step wraps and truncates like the 16-bit integer
// arithmetic the dialogs were laid out for: a window larger than the screen
// gets a negative edge, and -5 / 2 is -2. The screen's own left and top are
// not added.
constexpr Point centredPosition(const Rect& screen, const Rect& window)
{
    const auto span = [](int from, int to) { return static_cast<std::int16_t>(to - from); };
    const auto half = [](std::int16_t outer, std::int16_t inner) {
        const auto room = static_cast<std::int16_t>(outer - inner);
        return static_cast<std::int16_t>(room / 2);
    };
    return { half(span(screen.left, screen.right), span(window.left, window.right)),
             half(span(screen.top, screen.bottom), span(window.top, window.bottom)) };
}

// Moves a window whose top left corner is at `at` as little as it takes to
// bring `part`, a rectangle measured from that corner (its buttons), onto the
// screen; a part larger than the screen keeps its top left corner on it.
constexpr Point keepPartOnScreen(Point at, const Rect& part, const Rect& screen)
{
    const auto axis = [](int position, int from, int to, int low, int high) {
        if (position + to > high)
            position = high - to;
        if (position + from < low)
            position = low - from;
        return position;
    };
    return { axis(at.x, part.left, part.right, screen.left, screen.right),
             axis(at.y, part.top, part.bottom, screen.top, screen.bottom) };
}

}  // namespace tavrel::ui
