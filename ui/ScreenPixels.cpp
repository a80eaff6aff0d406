// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "ScreenPixels.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#ifdef HOPSUMW_HAVE_XCB
#include <xcb/xcb.h>

namespace {

// The X connection, on the X11 platform only: others, the offscreen one among
// them, may offer the interface without one.
xcb_connection_t* Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

xcb_atom_t FrameExtentsAtom(xcb_connection_t* connection)
{
    static const xcb_atom_t atom = Atom(connection, "_NET_FRAME_EXTENTS");
    return atom;
}

// A property of 32-bit items; empty when it is not set or not of that type.
std::vector<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t property, xcb_atom_t type, std::uint32_t items)
{
    std::vector<std::uint32_t> value;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, items), nullptr);
    if (!reply)
        return value;
    if (reply->type == type && reply->format == 32) {
        const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        value.assign(first, first + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return value;
}

// ICCCM's WM_NORMAL_HINTS: a WM_SIZE_HINTS of 18 CARD32s, flags first.
constexpr std::uint32_t SizeHintsLength = 18;
constexpr std::uint32_t ResizeIncrementFlag = 1u << 6;  // PResizeInc

// Qt asks the window manager for resize steps of its device pixel ratio, so
// that a window stays a whole number of its device-independent pixels; the
// window manager then rounds the size asked for down to a step. The window
// takes any size instead.
void DropResizeSteps(xcb_connection_t* connection, xcb_window_t window)
{
    std::vector<std::uint32_t> hints =
        Property(connection, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, SizeHintsLength);
    if (hints.size() != SizeHintsLength || !(hints[0] & ResizeIncrementFlag))
        return;
    hints[0] &= ~ResizeIncrementFlag;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, SizeHintsLength, hints.data());
}

// Sees the X events before Qt does, for the frame extents of one window.
class TFrameExtentsWatch : public QObject, public QAbstractNativeEventFilter {
public:
    TFrameExtentsWatch(QWidget* window, xcb_atom_t atom, std::function<void()> announced)
        : QObject(window), Window(window), ExtentsAtom(atom), Announced(std::move(announced))
    {
        qGuiApp->installNativeEventFilter(this);
    }
    ~TFrameExtentsWatch() override { qGuiApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || !Window)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->atom == ExtentsAtom && change->window == xcb_window_t(Window->winId()))
            QTimer::singleShot(0, Window, Announced);
        return false;
    }

private:
    QPointer<QWidget> Window;
    xcb_atom_t ExtentsAtom;
    std::function<void()> Announced;
};

}  // namespace
#endif

bool CanPlaceInScreenPixels(const QWidget* window)
{
#ifdef HOPSUMW_HAVE_XCB
    return window->isWindow() && Connection();
#else
    Q_UNUSED(window);
    return false;
#endif
}

bool WindowManagerAnnouncesFrames()
{
#ifdef HOPSUMW_HAVE_XCB
    xcb_connection_t* connection = Connection();
    if (!connection)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::vector<std::uint32_t> check =
        Property(connection, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1);
    if (check.empty())
        return false;  // no EWMH window manager runs
    const std::vector<std::uint32_t> supported =
        Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024);
    return std::find(supported.begin(), supported.end(), FrameExtentsAtom(connection)) != supported.end();
#else
    return false;
#endif
}

std::optional<QMargins> ScreenFrameExtents(const QWidget* window)
{
#ifdef HOPSUMW_HAVE_XCB
    xcb_connection_t* connection = Connection();
    if (!connection)
        return std::nullopt;
    // Left, right, top and bottom.
    const std::vector<std::uint32_t> extents = Property(
        connection, xcb_window_t(window->winId()), FrameExtentsAtom(connection), XCB_ATOM_CARDINAL, 4);
    if (extents.size() != 4)
        return std::nullopt;
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
#else
    Q_UNUSED(window);
    return std::nullopt;
#endif
}

void WatchFrameExtents(QWidget* window, std::function<void()> announced)
{
#ifdef HOPSUMW_HAVE_XCB
    if (xcb_connection_t* connection = Connection())
        new TFrameExtentsWatch(window, FrameExtentsAtom(connection), std::move(announced));
#else
    Q_UNUSED(window);
    Q_UNUSED(announced);
#endif
}

bool PlaceInScreenPixels(QWidget* window, const QRect& outer, const QMargins& frame)
{
#ifdef HOPSUMW_HAVE_XCB
    xcb_connection_t* connection = Connection();
    if (!connection || !window->isWindow())
        return false;
    const auto id = xcb_window_t(window->winId());
    DropResizeSteps(connection, id);
    // The place is the frame's top-left corner: the window's gravity is
    // north-west, as Qt sets it for a window placed by its frame.
    const std::uint32_t values[] = {
        std::uint32_t(outer.x()),
        std::uint32_t(outer.y()),
        std::uint32_t(std::max(1, outer.width() - frame.left() - frame.right())),
        std::uint32_t(std::max(1, outer.height() - frame.top() - frame.bottom())),
    };
    xcb_configure_window(connection, id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                             | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(connection);
    return true;
#else
    Q_UNUSED(window);
    Q_UNUSED(outer);
    Q_UNUSED(frame);
    return false;
#endif
}
