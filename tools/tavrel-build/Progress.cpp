/*
 * Keeps one terminal row up to date by rewriting it in place. update records the count and passes
 * it to draw at most once in 100 ms, and message clears the row, prints its text and redraws from
 * the recorded count. When the bar is not shown, message is the only method that still writes.
 */
#include "tools/tavrel-build/Progress.h"

#include <unistd.h>

namespace tavrel::build {

namespace {

constexpr int barWidth = 30;
constexpr auto redrawEvery = std::chrono::milliseconds(100);

std::string clock(double seconds)
{
    // Rounds to the nearest second, so 59.6 gives 1:00. Hours are not split off: 3600 gives 60:00.
    const long s = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

}  // namespace

Progress::Progress(std::FILE* terminal, std::size_t total, bool shown) : out_(terminal), total_(total), shown_(shown) {}

bool Progress::isTerminal(std::FILE* file) { return ::isatty(::fileno(file)) == 1; }

double Progress::seconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Progress::clear()
{
    if (shown_)
        std::fputs("\r\033[K", out_);
}

void Progress::draw(std::size_t done)
{
    const double elapsed = seconds();
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0;
    // An empty total counts as a full bar and avoids dividing by zero; 5 of 20 rows fill 30 * 5 /
    // 20 = 7 cells. done must not exceed total_, since total_ - done below is unsigned.
    const int filled = total_ == 0 ? barWidth : static_cast<int>(barWidth * done / total_);
    std::string bar(static_cast<std::size_t>(filled), '=');
    bar.resize(barWidth, ' ');
    const std::string left = rate > 0 ? clock(static_cast<double>(total_ - done) / rate) + " left" : "";
    std::fprintf(out_, "\r\033[K[%s] %zu/%zu rows  %.0f rows/s  %s", bar.c_str(), done, total_, rate, left.c_str());
    std::fflush(out_);
}

void Progress::update(std::size_t done)
{
    done_ = done;
    if (!shown_)
        return;
    const auto now = std::chrono::steady_clock::now();
    // The last row is drawn however soon it comes, so the bar ends full.
    if (now - lastDraw_ < redrawEvery && done != total_)
        return;
    lastDraw_ = now;
    draw(done);
}

void Progress::message(const std::string& text)
{
    clear();
    std::fprintf(out_, "%s\n", text.c_str());
    if (shown_)
        draw(done_);
    std::fflush(out_);
}

void Progress::finish(std::size_t done, std::size_t written)
{
    if (!shown_)
        return;
    clear();
    std::fprintf(out_, "tavrel-build: %zu of %zu rows done, %zu documents written in %s\n", done, total_, written,
                 clock(seconds()).c_str());
}

}  // namespace tavrel::build
