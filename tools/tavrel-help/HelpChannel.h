#pragma once

#include <optional>
#include <string>

// Where the help window of one file can be reached: a local socket in a
// folder that only this user can use, named from the file's canonical path,
// so that a second start for the same file finds the window of the first.
// The socket of the viewer's own instructions has a name of its own.
class HelpChannel {
public:
    // The channel for this key (a canonical file path, or empty for the
    // instructions); nothing, with the reason, when there is no private
    // folder to put it in.
    static std::optional<HelpChannel> open(const std::string& key, std::string& problem);
    // The name of the channel's socket and lock files, without their endings.
    static std::string baseName(const std::string& key);
    ~HelpChannel();
    HelpChannel(HelpChannel&& other) noexcept;
    HelpChannel& operator=(HelpChannel&&) = delete;

    // Held while a start looks for a window and, finding none, opens its
    // own: two starts at once make one window. Given up after a while, so
    // a start that hangs holding it cannot stop the others.
    void lock();
    void unlock();

    // Sends one request line to the window there and gives its answer;
    // nothing when no window of this user answers. `reached` tells a window
    // that took the request but did not answer in time from none at all.
    std::optional<std::string> ask(const std::string& request, bool* reached = nullptr) const;

    const std::string& socketPath() const { return socketPath_; }

private:
    HelpChannel(std::string socketPath, std::string lockPath);

    std::string socketPath_;
    std::string lockPath_;
    int lockFd_ = -1;
};

// The user id of the program at the other end of a connected local socket,
// or nothing when the system does not say.
std::optional<unsigned> peerUser(int socketFd);
