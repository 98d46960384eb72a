// tavrel-help: the help viewer that Tavrel opens its help files in. One
// window per file; a second start for the same file brings that window up
// and hands it the request, so a window of its own stays usable while any
// dialog of Tavrel waits.

#include "HelpChannel.h"
#include "HelpServer.h"
#include "HelpWindow.h"
#include "Owners.h"
#include "platform/ProgramVersion.h"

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

std::optional<Request> parse(int argc, char** argv)
{
    Request r;
    bool contents = false;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (!onlyFiles && a == "--")
            onlyFiles = true;
        else if (!onlyFiles && a == "--contents")
            contents = true;
        else if (!onlyFiles && a == "--help-on-help")
            r.helpOnHelp = true;
        else if (!onlyFiles && a == "--state")
            r.state = true;
        else if (!onlyFiles && a == "--owner" && i + 1 < argc) {
            r.owner = processNumber(argv[++i]);
            if (!r.owner)
                return std::nullopt;
        } else if ((onlyFiles || !a.starts_with("-")) && !r.file)
            r.file = std::string(a);
        else
            return std::nullopt;
    }
    if ((contents && r.helpOnHelp) || (r.state && (contents || r.helpOnHelp || r.owner)))
        return std::nullopt;
    if (!r.file && !r.helpOnHelp && !r.state)
        return std::nullopt;
    return r;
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

}  // namespace

int main(int argc, char** argv)
{
    if (tavrel::asksForVersion(argc, argv))
        return tavrel::printVersion("tavrel-help");
    const std::optional<Request> request = parse(argc, argv);
    if (!request) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::string problem;
    std::optional<HelpChannel> channel = HelpChannel::open(canonicalKey(request->file), problem);
    bool busy = false;  // a window is there but does not answer
    if (channel) {
        channel->lock();
        if (const std::optional<std::string> answer = channel->ask(requestLine(*request), &busy)) {
            if (request->state)
                std::printf("%s\n", answer->c_str());
            return 0;
        }
    }
    if (request->state) {
        std::fprintf(stderr, "tavrel-help: no help window is open for %s\n",
                     request->file ? request->file->c_str() : "the instructions");
        return 1;
    }
    if (!channel)
        std::fprintf(stderr, "tavrel-help: %s; a later start opens a window of its own\n", problem.c_str());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrel Help"));
    QApplication::setDesktopFileName(QStringLiteral(TAVREL_DESKTOP_ID));
    HelpWindow window;
    Owners owners([&window] { window.close(); });
    const std::optional<std::string> file = request->file;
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
            std::fprintf(stderr, "tavrel-help: %s; a later start opens a window of its own\n", qPrintable(why));
    }
    if (channel)
        channel->unlock();
    apply(request->helpOnHelp, request->owner);
    return app.exec();
}
