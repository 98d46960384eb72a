// tavrel-help: the help viewer that Tavrel opens its help files in. One
// window per file; a second start for the same file brings that window up
// and hands it the request, so a window of its own stays usable while any
// dialog of Tavrel waits.

#include "HelpChannel.h"
#include "HelpServer.h"
#include "HelpWindow.h"
#include "Owners.h"
#include "platform/ProgramVersion.h"
#include "tools/common/Arguments.h"
#include "tools/common/Findings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

const char* const usage =
    "usage: tavrel-help FILE [--contents | --help-on-help] [--owner PID]\n"
    "       tavrel-help --help-on-help [--owner PID]\n"
    "       tavrel-help [FILE] --state\n";

// Said when this start cannot share its window: it opens one all the same.
std::string windowOfItsOwn(const std::string& why)
{
    return tavrel::programWarning("tavrel-help", why + "; a later start opens a window of its own");
}

struct Request {
    std::optional<std::string> file;
    bool helpOnHelp = false;
    bool state = false;  // for tests and scripts: print the window's process and title
    std::optional<pid_t> owner;
};

std::optional<pid_t> processNumber(std::string_view text)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const long n = std::strtol(std::string(text).c_str(), nullptr, 10);
    return n > 0 ? std::optional<pid_t>(static_cast<pid_t>(n)) : std::nullopt;
}

std::optional<Request> parse(int argc, char** argv, std::string& error)
{
    Request r;
    bool contents = false;
    const tavrel::Option options[] = {
        tavrel::flag("--contents", contents),
        tavrel::flag("--help-on-help", r.helpOnHelp),
        tavrel::flag("--state", r.state),
        {"--owner", "a process number",
         [&](std::string_view value, std::string& why) {
             r.owner = processNumber(value);
             if (!r.owner)
                 why = "--owner needs a process number, not " + std::string(value);
             return r.owner.has_value();
         }},
    };
    const auto file = [&](std::string_view name, std::string& why) {
        if (r.file) {
            why = "one help file at a time, not " + *r.file + " and " + std::string(name);
            return false;
        }
        r.file = std::string(name);
        return true;
    };
    // Tavrel passes the file after "--", so that a name beginning with "-"
    // stays a file; a lone "-" before it is no file a window could show.
    const tavrel::OptionTable table{
        .options = options, .names = file, .dashDashEndsOptions = true, .loneDashIsName = false};
    if (!tavrel::readOptions(argc, argv, table, error))
        return std::nullopt;
    if (contents && r.helpOnHelp)
        error = "--contents and --help-on-help cannot be given together";
    else if (r.state && (contents || r.helpOnHelp || r.owner))
        error = "--state asks for the window's state alone, without --contents, --help-on-help or --owner";
    else if (!r.file && !r.helpOnHelp && !r.state)
        error = "no help file named, and no --help-on-help";
    else
        return r;
    return std::nullopt;
}

// The window's name: the file as it is on disk, wherever and however it was
// named; a file that is not there by the path it was asked for as.
std::string canonicalKey(const std::optional<std::string>& file)
{
    if (!file)
        return {};
    const QFileInfo info(QString::fromLocal8Bit(file->c_str()));
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical).toLocal8Bit().toStdString();
}

std::string requestLine(const Request& r)
{
    if (r.state)
        return "state";
    return std::string(r.helpOnHelp ? "help-on-help" : "contents") + " " +
           (r.owner ? std::to_string(*r.owner) : std::string("-"));
}

// The first half of a start: the window already open for the file takes the
// request. Whether one did; `busy` when one is there but does not answer.
// The channel stays locked, so that no other start opens a window for the
// file before this one listens on it.
bool handedToOpenWindow(HelpChannel& channel, const Request& request, bool& busy)
{
    channel.lock();
    const std::optional<std::string> answer = channel.ask(requestLine(request), &busy);
    if (answer && request.state)
        std::printf("%s\n", answer->c_str());
    return answer.has_value();
}

// The second half: a window of this start's own, which takes the requests of
// later starts on the channel, unless there is none or a busy window keeps it.
int runOwnWindow(int& argc, char** argv, const Request& request, HelpChannel* channel, bool busy)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrel Help"));
    QApplication::setDesktopFileName(QStringLiteral(TAVREL_DESKTOP_ID));
    HelpWindow window;
    Owners owners([&window] { window.close(); });
    const std::optional<std::string> file = request.file;
    const auto apply = [&](bool helpOnHelp, std::optional<pid_t> owner) {
        if (helpOnHelp || !file)
            window.showHelpOnHelp();
        else
            window.showFile(*file);
        owners.follow(owner);
        window.bringUp();
    };
    HelpServer server([&](const std::string& line) -> std::string {
        if (line == "state")
            return std::to_string(::getpid()) + "\t" + window.windowTitle().toStdString();
        const std::size_t blank = line.find(' ');
        const std::string_view command = std::string_view(line).substr(0, blank);
        if (blank == std::string::npos || (command != "contents" && command != "help-on-help"))
            return "unknown request";
        apply(command == "help-on-help", processNumber(std::string_view(line).substr(blank + 1)));
        return "ok";
    });
    // A window that is there but busy keeps its socket; this one opens
    // beside it and takes no requests.
    if (channel && !busy) {
        QString why;
        if (!server.listen(channel->socketPath(), why))
            std::fprintf(stderr, "%s\n", windowOfItsOwn(qPrintable(why)).c_str());
    }
    if (channel)
        channel->unlock();
    apply(request.helpOnHelp, request.owner);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    if (tavrel::asksForVersion(argc, argv))
        return tavrel::printVersion("tavrel-help");
    std::string error;
    const std::optional<Request> request = parse(argc, argv, error);
    if (!request)
        return tavrel::commandLineError("tavrel-help", error, usage, 2);
    std::string problem;
    std::optional<HelpChannel> channel = HelpChannel::open(canonicalKey(request->file), problem);
    bool busy = false;  // a window is there but does not answer
    if (channel && handedToOpenWindow(*channel, *request, busy))
        return 0;
    if (request->state) {
        return tavrel::failWith("tavrel-help",
                                "no help window is open for " + (request->file ? *request->file : "the instructions"), 1);
    }
    if (!channel)
        std::fprintf(stderr, "%s\n", windowOfItsOwn(problem).c_str());
    return runOwnWindow(argc, argv, *request, channel ? &*channel : nullptr, busy);
}
