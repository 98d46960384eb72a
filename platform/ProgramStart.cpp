/*
 * Starts other programs without a shell and without the search path. A command line is split at
 * its first blank, its program name is looked up in a fixed table, and a file name is searched for
 * in a list of full folder paths. The start itself forks twice and waits only for the short-lived
 * middle child. Opening a file with the desktop first asks xdg-mime through a pipe for an
 * application, then starts xdg-open in the same detached way.
 */
#include "platform/ProgramStart.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#ifndef TAVREL_INSTALL_BINDIR
#define TAVREL_INSTALL_BINDIR ""
#endif

namespace tavrel {

namespace {

struct ProductProgram {
    std::string_view name;
    std::string_view file;
};

const ProductProgram productPrograms[] = {
    { "write", "tavrel-write" },
};

std::string folderOfRunningProgram()
{
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, and a result that fills the buffer may have been cut, so
    // a full buffer counts as a failure.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer)
        return {};
    const std::string path(buffer, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isExecutableFile(const std::string& path)
{
    struct stat info;
    // A folder can pass the X_OK check too, hence the test for a regular file; stat follows links,
    // so a link to a program counts.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

CommandLine splitCommandLine(std::string_view commandLine)
{
    // Further blanks belong to the argument: "write A B" gives "A B", and a second blank right
    // after the name would become its first character.
    const std::size_t blank = commandLine.find(' ');
    if (blank == std::string_view::npos)
        return { std::string(commandLine), std::nullopt };
    CommandLine split{ std::string(commandLine.substr(0, blank)), std::nullopt };
    // "write " with nothing after it opens the word processor on no file.
    if (blank + 1 < commandLine.size())
        split.argument = std::string(commandLine.substr(blank + 1));
    return split;
}

std::optional<std::string_view> productProgramFile(std::string_view programName)
{
    for (const ProductProgram& p : productPrograms) {
        if (p.name == programName)
            return p.file;
    }
    return std::nullopt;
}

std::optional<std::string> findProgram(std::string_view fileName, const std::vector<std::string>& folders)
{
    // A "/" in the name could lead out of the folders listed.
    if (fileName.empty() || fileName.find('/') != std::string_view::npos)
        return std::nullopt;
    for (const std::string& folder : folders) {
        // Only full folder paths: a relative one would depend on the current folder.
        if (folder.empty() || folder[0] != '/')
            continue;
        std::string path = folder;
        if (path.back() != '/')
            path.push_back('/');
        path.append(fileName);
        if (isExecutableFile(path))
            return path;
    }
    return std::nullopt;
}

std::vector<std::string> productProgramFolders()
{
    std::vector<std::string> folders;
    if (std::string own = folderOfRunningProgram(); !own.empty())
        folders.push_back(std::move(own));
    // When both folders are the same, it is listed once and not searched twice.
    if (std::string_view installed = TAVREL_INSTALL_BINDIR; !installed.empty() && (folders.empty() || installed != folders.front()))
        folders.emplace_back(installed);
    return folders;
}

bool startDetached(const std::string& programPath, const std::optional<std::string>& argument)
{
    return startDetached(programPath, argument ? std::vector<std::string>{ *argument } : std::vector<std::string>{});
}

bool startDetached(const std::string& programPath, const std::vector<std::string>& arguments)
{
    // Everything the children need is ready before the fork: after it, only
    // calls that are safe in the child of a threaded process follow.
    std::string programCopy = programPath;
    // execv takes pointers to writable, zero-ended text. The copies must not change once argv
    // points into them; argv[0] is the program's path and a null ends the list.
    std::vector<std::string> argumentCopies = arguments;
    std::vector<char*> argv;
    argv.push_back(programCopy.data());
    for (std::string& a : argumentCopies)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t middle = ::fork();
    if (middle < 0)
        return false;
    if (middle == 0) {
        // The middle child ends at once, so the program becomes nobody's
        // child but init's and never lingers as ours.
        ::setsid();
        // As setsid came before this fork, the program is in the new session without leading it,
        // so opening a terminal does not make that its controlling one.
        const pid_t program = ::fork();
        if (program == 0) {
            // Blocked and ignored signals stay so across execv, so the mask and the two signals
            // below are reset for the new program.
            sigset_t none;
            ::sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            struct sigaction defaults {};
            defaults.sa_handler = SIG_DFL;
            ::sigaction(SIGPIPE, &defaults, nullptr);
            ::sigaction(SIGCHLD, &defaults, nullptr);
            ::execv(programCopy.c_str(), argv.data());
            ::_exit(127);
        }
        ::_exit(program < 0 ? 1 : 0);
    }
    // This reaps the middle child, which would otherwise stay a zombie; a signal that interrupts
    // the wait only repeats it.
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace tavrel

namespace tavrel {

bool openWithDesktopApplication(const std::string& path, std::string_view mediaType)
{
    const std::vector<std::string> folders{"/usr/local/bin", "/usr/bin", "/bin"};
    const std::optional<std::string> mime = findProgram("xdg-mime", folders);
    const std::optional<std::string> open = findProgram("xdg-open", folders);
    if (!mime || !open)
        return false;
    // xdg-mime answers on its standard output; no shell sees the type.
    int pipeEnds[2];
    // O_CLOEXEC closes both ends when a child runs its program; the copy dup2 makes on descriptor
    // 1 lacks the flag and stays open for the answer.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    const std::string type(mediaType);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        ::dup2(pipeEnds[1], 1);
        const int nothing = ::open("/dev/null", O_RDWR);
        ::dup2(nothing, 0);
        ::dup2(nothing, 2);
        ::execl(mime->c_str(), mime->c_str(), "query", "default", type.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // The write end had to be closed here first: while the parent held it, read would never report
    // the end of the answer.
    std::string answer;
    char chunk[256];
    ssize_t got = 0;
    // An interrupted read is repeated. Reading stops once 4096 bytes are in, so the last chunk can
    // bring the answer to 4351 at most.
    while (answer.size() < 4096 && ((got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)))
        if (got > 0)
            answer.append(chunk, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A good exit status is not enough: an answer that names no ".desktop" entry, such as an empty
    // one, means there is no application.
    const bool hasApplication = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                                answer.find(".desktop") != std::string::npos;
    return hasApplication && startDetached(*open, std::vector<std::string>{path});
}

}  // namespace tavrel
