#include "platform/ui/qt/FrameMargins.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <thread>

namespace tavrel::ui {

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{ XCB_ATOM_NONE };
    std::free(reply);
    return a;
}

xcb_window_t rootOf(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t{ XCB_WINDOW_NONE };
}

// Whether a window manager runs that answers _NET_REQUEST_FRAME_EXTENTS.
bool managerAnswersRequests(xcb_connection_t* c, xcb_atom_t request)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, rootOf(c), atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == request;
    }
    std::free(reply);
    return found;
}

std::optional<QMargins> readExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::optional<QMargins> margins;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        margins = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                           static_cast<int>(v[3]));
    }
    std::free(reply);
    return margins;
}

// Asks the window manager, through the EWMH request made for this, what frame
// it would give an unmapped window with these flags; Qt has no call for it.
QMargins askWindowManager(Qt::WindowFlags flags)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return {};
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (!managerAnswersRequests(c, request))
        return {};
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");

    // A window that is never shown, made by Qt with the same flags and, as
    // every window of the program, of a fixed size (a manager may give a
    // window that can be resized a handle to do it), so that the manager
    // sees the same hints as on the real one.
    QWidget probe(nullptr, flags);
    probe.setFixedSize(64, 64);
    const auto window = static_cast<xcb_window_t>(probe.winId());
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = request;
    xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
    // A manager that has not answered within a fifth of a second is taken
    // to draw no frame, so that a dialog is never held up for long.
    for (int tries = 0; tries < 100; ++tries) {
        if (const std::optional<QMargins> margins = readExtents(c, window, extents)) {
            // The manager counts screen pixels, the program Qt's scaled ones.
            const qreal ratio = probe.devicePixelRatioF();
            return QMargins(qRound(margins->left() / ratio), qRound(margins->top() / ratio),
                            qRound(margins->right() / ratio), qRound(margins->bottom() / ratio));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return {};
}

}  // namespace

QMargins expectedFrameMargins(Qt::WindowFlags flags)
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    // Asked once per kind of window: the manager's frames do not change.
    static std::map<int, QMargins> known;
    const int key = static_cast<int>(flags.toInt());
    auto it = known.find(key);
    if (it == known.end())
        it = known.emplace(key, askWindowManager(flags)).first;
    return it->second;
}

}  // namespace tavrel::ui
