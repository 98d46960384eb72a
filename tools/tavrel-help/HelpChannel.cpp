/*
 * Works out a socket path and a lock path for a key, and carries one request to whichever window
 * listens on that socket. Opening a channel picks the folder and builds both names but creates
 * neither file; locking creates the lock file, and asking makes a fresh connection that is closed
 * before it returns. Asking and starting to listen are separate steps, so a start has to hold the
 * lock from before it asks until its own server listens.
 */
#include "HelpChannel.h"

#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/time.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto lockPatience = std::chrono::seconds(10);
// Used as the send timeout, which on Linux also bounds a blocking connect to a local socket.
constexpr int connectMilliseconds = 2000;
// The window answers once it shows the file, which may take a moment.
constexpr int answerMilliseconds = 10000;
constexpr std::size_t longestAnswer = 4096;

// A folder of this user's alone: no link, nobody else may enter it.
bool isPrivateFolder(const std::string& path)
{
    // lstat looks at a link itself, so a link to a folder fails the S_ISDIR test. The mask 077
    // covers group and others: mode 0700 passes, while 0750 leaves 050 and is refused.
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 077) == 0;
}

std::optional<std::string> privateFolder(std::size_t room, std::string& problem)
{
    std::vector<std::string> candidates;
    // The session's own folder, where the desktop keeps such sockets.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/' && isPrivateFolder(runtime))
        candidates.push_back(std::string(runtime) + "/tavrel-help");
    candidates.push_back("/tmp/tavrel-help-" + std::to_string(::getuid()));
    for (const std::string& folder : candidates) {
        // The room covers all that follows the folder, and >= leaves a byte for the closing zero.
        // With a 40-digit name the room is 48, so where sun_path holds 108 bytes a folder of up to
        // 59 characters fits.
        if (folder.size() + room >= sizeof(sockaddr_un{}.sun_path))
            continue;
        // EEXIST is the usual case after the first start. The folder found may have been made by
        // anyone, so it is accepted only after the check of owner and mode below.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            problem = folder + ": " + std::strerror(errno);
            continue;
        }
        if (isPrivateFolder(folder))
            return folder;
        problem = folder + " is not a folder of this user's alone";
    }
    return std::nullopt;
}

void setTimeout(int fd, int option, int milliseconds)
{
    // 2500 milliseconds would become 2 seconds and 500000 microseconds.
    const timeval limit{ milliseconds / 1000, (milliseconds % 1000) * 1000 };
    ::setsockopt(fd, SOL_SOCKET, option, &limit, sizeof limit);
}

}  // namespace

std::optional<unsigned> peerUser(int socketFd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // An answer of another size counts as no answer, so callers never compare a half-filled user
    // id.
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

std::string HelpChannel::baseName(const std::string& key)
{
    // A digest keeps the name short and free of the path's characters.
    if (key.empty())
        return "help-on-help";
    // 40 of the 64 hex digits are kept. The fixed name above contains hyphens, so no digest can
    // equal it.
    return QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256)
        .toHex()
        .left(40)
        .toStdString();
}

std::optional<HelpChannel> HelpChannel::open(const std::string& key, std::string& problem)
{
    const std::string name = baseName(key);
    // The 8 is the slash plus ".socket", the longer of the two endings.
    const std::optional<std::string> folder = privateFolder(name.size() + 8, problem);
    if (!folder)
        return std::nullopt;
    return HelpChannel(*folder + "/" + name + ".socket", *folder + "/" + name + ".lock");
}

HelpChannel::HelpChannel(std::string socketPath, std::string lockPath)
    : socketPath_(std::move(socketPath)), lockPath_(std::move(lockPath))
{
}

HelpChannel::HelpChannel(HelpChannel&& other) noexcept
    : socketPath_(std::move(other.socketPath_)), lockPath_(std::move(other.lockPath_)), lockFd_(other.lockFd_)
{
    // Both objects would otherwise close the same descriptor, and the end of the moved-from one
    // would drop the lock.
    other.lockFd_ = -1;
}

HelpChannel::~HelpChannel() { unlock(); }

void HelpChannel::lock()
{
    // A second call keeps the lock already held; opening the file again would wait for our own
    // first descriptor.
    if (lockFd_ >= 0)
        return;
    lockFd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0)
        return;
    const auto giveUp = Clock::now() + lockPatience;
    // Tried every 20 milliseconds without blocking, so that the ten-second limit can apply. On
    // giving up, lockFd_ is -1 again and the caller goes on without the lock, with nothing
    // reported.
    while (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() > giveUp) {
            unlock();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void HelpChannel::unlock()
{
    // Makes repeated calls harmless: the destructor calls this also after an explicit unlock.
    if (lockFd_ < 0)
        return;
    ::close(lockFd_);  // releases the lock
    lockFd_ = -1;
}

std::optional<std::string> HelpChannel::ask(const std::string& request, bool* reached) const
{
    if (reached)
        *reached = false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal length is refused too, because the copy below includes the closing zero.
    if (socketPath_.size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, socketPath_.c_str(), socketPath_.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    // A window that is stuck makes this start give up, not hang.
    setTimeout(fd, SO_SNDTIMEO, connectMilliseconds);
    setTimeout(fd, SO_RCVTIMEO, answerMilliseconds);
    std::optional<std::string> answer;
    // Only a window of this same user is told anything.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && peerUser(fd) == ::getuid()) {
        // Set before anything is sent, so a window that accepts and then stalls counts as reached
        // although no answer is returned.
        if (reached)
            *reached = true;
        const std::string line = request + "\n";
        std::size_t sent = 0;
        // One send may take only part of the line. MSG_NOSIGNAL turns a closed peer into an error
        // here instead of a SIGPIPE that would end the program.
        while (sent < line.size()) {
            const ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        std::string reply;
        // Skipped when the request went out only in part. A reply that ends, times out or reaches
        // the limit without a line feed gives no answer.
        while (sent == line.size() && reply.size() < longestAnswer) {
            char buffer[512];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            reply.append(buffer, static_cast<std::size_t>(n));
            if (const std::size_t end = reply.find('\n'); end != std::string::npos) {
                answer = reply.substr(0, end);
                break;
            }
        }
    }
    ::close(fd);
    return answer;
}
