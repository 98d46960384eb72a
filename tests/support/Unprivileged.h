#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace tavrel::test {

// The user "nobody": a file without read permission is unreadable for it even
// when the tests run as root, as they do in CI.
inline constexpr uid_t unprivilegedId = 65534;

// Makes this process unprivilegedId when it is root (as `setpriv
// --reuid=65534 --regid=65534 --clear-groups` would); any other user stays
// as it is. Empty, or why it is still root.
inline std::string dropRoot()
{
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(unprivilegedId, unprivilegedId, unprivilegedId) != 0 ||
                           setresuid(unprivilegedId, unprivilegedId, unprivilegedId) != 0))
        return std::string("cannot drop root: ") + std::strerror(errno);
    return geteuid() == 0 ? "still root" : "";
}

// Runs `probe` in a child process that is not root (dropRoot). Returns what
// the probe returned, or a text that says why it could not run; a probe that
// cannot drop its privileges fails the test instead of skipping it.
inline std::string runUnprivileged(const std::function<std::string()>& probe)
{
    int out[2];
    if (pipe(out) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        std::string result = dropRoot();
        if (result.empty())
            result = probe();
        const ssize_t written = write(out[1], result.data(), result.size());
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    close(out[1]);
    std::string result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            result.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the probe did not finish: " + result;
    return result;
}

}  // namespace tavrel::test
