#include "platform/ui/qt/FrameMargins.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavrel::ui {

namespace {

// The X connection and what is known through it. Qt may make a new
// connection for a new application object, so all of it is kept per
// connection.
struct ManagerLink {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t request = XCB_ATOM_NONE;  // _NET_REQUEST_FRAME_EXTENTS
    xcb_atom_t extents = XCB_ATOM_NONE;  // _NET_FRAME_EXTENTS
    // Whether a window manager runs that answers the request.
    bool answers = false;
    // The frame of each kind of window, by its flags.
    std::map<int, QMargins> known;
    // The hidden windows whose frame has been asked for and not yet read.
    std::map<int, std::unique_ptr<QWidget>> asked;
};

xcb_connection_t* qtConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Both atoms and the manager's list of what it supports in one round trip
// each way, once per connection.
ManagerLink* managerLink()
{
    static ManagerLink link;
    xcb_connection_t* c = qtConnection();
    if (!c)
        return nullptr;
    if (link.connection == c)
        return &link;
    link = ManagerLink{};
    link.connection = c;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    link.root = screen ? screen->root : xcb_window_t{ XCB_WINDOW_NONE };

    const char* names[] = { "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "_NET_SUPPORTED" };
    xcb_intern_atom_cookie_t cookies[3];
    for (int i = 0; i < 3; ++i)
        cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    xcb_atom_t atoms[3];
    for (int i = 0; i < 3; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
        atoms[i] = reply ? reply->atom : xcb_atom_t{ XCB_ATOM_NONE };
        std::free(reply);
    }
    link.request = atoms[0];
    link.extents = atoms[1];

    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, link.root, atoms[2], XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (reply && reply->format == 32) {
        const auto* supported = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !link.answers; ++i)
            link.answers = supported[i] == link.request;
    }
    std::free(reply);
    return &link;
}

int kindOf(const QWidget* window) { return static_cast<int>(window->windowFlags().toInt()); }

// Sends _NET_REQUEST_FRAME_EXTENTS for a window; Qt has no call for it.
void sendRequest(const ManagerLink& link, xcb_window_t window)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = link.request;
    xcb_send_event(link.connection, 0, link.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(link.connection);
}

xcb_get_property_cookie_t askExtents(const ManagerLink& link, const QWidget* window)
{
    return xcb_get_property(link.connection, 0, static_cast<xcb_window_t>(window->winId()), link.extents,
                            XCB_ATOM_CARDINAL, 0, 4);
}

// The extents once the manager has set them, in Qt's scaled pixels (the
// manager counts screen pixels).
std::optional<QMargins> extentsIn(const ManagerLink& link, xcb_get_property_cookie_t cookie, const QWidget* window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(link.connection, cookie, nullptr);
    std::optional<QMargins> margins;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        const qreal ratio = window->devicePixelRatioF();
        const auto scaled = [ratio](uint32_t pixels) { return qRound(static_cast<int>(pixels) / ratio); };
        margins = QMargins(scaled(v[0]), scaled(v[2]), scaled(v[1]), scaled(v[3]));
    }
    std::free(reply);
    return margins;
}

// Reads the window's extents until the manager has set them. Each read is a
// round trip to the server, which blocks until it answers, so the loop
// waits on the server rather than sleeping in steps. A manager that has not
// answered within a fifth of a second is taken to draw no frame, so that a
// dialog is never held up for long.
QMargins awaitAnswer(const ManagerLink& link, const QWidget* window)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    do {
        if (const std::optional<QMargins> margins = extentsIn(link, askExtents(link, window), window))
            return *margins;
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
}

// The question is asked on a window that is never shown, made by Qt with
// the same flags and, as every window of the program, of a fixed size (a
// manager may give a window that can be resized a handle to do it), so that
// the manager sees the same hints as on the real one. The real one is not
// made native for it: Qt would then place it by its inside rather than by
// its frame.
std::unique_ptr<QWidget> hiddenWindowOfKind(Qt::WindowFlags kind)
{
    auto probe = std::make_unique<QWidget>(nullptr, kind);
    probe->setFixedSize(64, 64);
    return probe;
}

void askOn(const ManagerLink& link, QWidget& probe) { sendRequest(link, static_cast<xcb_window_t>(probe.winId())); }

}  // namespace

void askFrameMargins(const std::vector<Qt::WindowFlags>& kinds)
{
    ManagerLink* link = managerLink();
    if (!link || !link->answers)
        return;
    // Every window is made before the first question goes: the manager
    // holds the server while it works out an answer, and the round trips of
    // making the next window would wait for it.
    std::vector<std::pair<int, std::unique_ptr<QWidget>>> made;
    for (Qt::WindowFlags kind : kinds) {
        std::unique_ptr<QWidget> probe = hiddenWindowOfKind(kind);
        // Keyed by the flags as Qt has made them consistent, as the real window's are.
        const int key = kindOf(probe.get());
        const bool madeAlready = std::any_of(made.begin(), made.end(), [&](const auto& m) { return m.first == key; });
        if (link->known.count(key) || link->asked.count(key) || madeAlready)
            continue;
        probe->winId();
        made.emplace_back(key, std::move(probe));
    }
    for (auto& [key, probe] : made) {
        askOn(*link, *probe);
        link->asked.emplace(key, std::move(probe));
    }
}

QMargins expectedFrameMargins(const QWidget* window)
{
    ManagerLink* link = managerLink();
    if (!link || !link->answers)
        return {};
    const int kind = kindOf(window);
    if (auto it = link->known.find(kind); it != link->known.end())
        return it->second;
    std::unique_ptr<QWidget> probe;
    if (auto it = link->asked.find(kind); it != link->asked.end()) {
        probe = std::move(it->second);
        link->asked.erase(it);
    } else {
        probe = hiddenWindowOfKind(window->windowFlags());
        askOn(*link, *probe);
    }
    // The other questions asked are read in the same round trip, and those
    // answered are kept: a later read could come while the manager holds
    // the server to frame a window.
    std::vector<std::pair<int, xcb_get_property_cookie_t>> others;
    for (const auto& [key, other] : link->asked)
        others.emplace_back(key, askExtents(*link, other.get()));
    const QMargins margins = awaitAnswer(*link, probe.get());
    link->known.emplace(kind, margins);
    for (const auto& [key, cookie] : others) {
        const auto it = link->asked.find(key);
        if (const std::optional<QMargins> answer = extentsIn(*link, cookie, it->second.get())) {
            link->known.emplace(key, *answer);
            link->asked.erase(it);
        }
    }
    return margins;
}

void dropFrameQuestions()
{
    if (ManagerLink* link = managerLink())
        link->asked.clear();
}

}  // namespace tavrel::ui
