#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace tavrel::build {

// A one-line progress bar on a terminal: rows done, rate, time left. Where
// the output is not a terminal it shows nothing, and messages are printed
// as they come.
class Progress {
public:
    Progress(std::FILE* terminal, std::size_t total, bool shown);

    void update(std::size_t done);
    // A line of its own above the bar.
    void message(const std::string& text);
    // Clears the bar and leaves a summary line.
    void finish(std::size_t done, std::size_t written);

    static bool isTerminal(std::FILE* file);

private:
    void draw(std::size_t done);
    void clear();
    double seconds() const;

    std::FILE* out_;
    std::size_t total_;
    bool shown_;
    std::size_t done_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace tavrel::build
