#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <sys/types.h>

class QSocketNotifier;

// The programs a help window was opened for. The window closes when the last
// of them has ended, as it did when it belonged to Tavrel's main window; a
// window asked for by no program (from a terminal) stays until it is closed.
class Owners {
public:
    explicit Owners(std::function<void()> allGone);
    ~Owners();

    void follow(std::optional<pid_t> owner);

private:
    void ended(pid_t owner);

    std::function<void()> allGone_;
    std::map<pid_t, std::unique_ptr<QSocketNotifier>> watched_;
    bool kept_ = false;  // asked for by no program, or by one that cannot be followed
};
