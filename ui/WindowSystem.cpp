// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "WindowSystem.h"

#include <QString>
#include <QWidget>

#ifdef HOPSUMW_HAVE_XCB
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#endif

#ifdef Q_OS_WIN
#include <QEvent>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

#ifdef HOPSUMW_HAVE_XCB

// The X connection, on the X11 platform only: others, the offscreen one
// among them, may offer the interface without one.
xcb_connection_t* X11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The atom of name, interned; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t X11Atom(xcb_connection_t* connection, const char* name)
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
    static const xcb_atom_t atom = X11Atom(connection, "_NET_FRAME_EXTENTS");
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

// A window manager tells the frame it puts around a window as a window
// property once it has framed the window, with no event of its own. This
// sees the X events before Qt does, for that property of one window, and
// calls Announced from the event loop, once Qt has seen the event too.
class TFrameExtentsWatch : public QObject, public QAbstractNativeEventFilter {
public:
    TFrameExtentsWatch(QObject* owner, QWidget* window, xcb_atom_t atom, std::function<void()> announced)
        : QObject(owner), Window(window), ExtentsAtom(atom), Announced(std::move(announced))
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
            QTimer::singleShot(0, this, Announced);
        return false;
    }

private:
    QPointer<QWidget> Window;
    xcb_atom_t ExtentsAtom;
    std::function<void()> Announced;
};

// The Motif window manager hints: flags, functions, decorations, input mode
// and status, each a CARD32.
constexpr std::uint32_t MotifFunctionsFlag = 1u << 0;
constexpr std::uint32_t MotifDecorationsFlag = 1u << 1;
constexpr std::uint32_t MotifFunctionMove = 1u << 2;
constexpr std::uint32_t MotifFunctionClose = 1u << 5;
constexpr std::uint32_t MotifDecorationBorder = 1u << 1;
constexpr std::uint32_t MotifDecorationTitle = 1u << 3;
constexpr std::uint32_t MotifDecorationMenu = 1u << 4;

#endif

#ifdef Q_OS_WIN
// The main window's native text is the icon name while it is minimized and
// its caption otherwise; Qt's own window title stays the caption.
class TMinimizedTitle : public QObject {
public:
    TMinimizedTitle(QWidget* window, const QString& title) : QObject(window), Title(title)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
            const QString text = window->isMinimized() ? Title : window->windowTitle();
            SetWindowTextW(reinterpret_cast<HWND>(window->winId()),
                           reinterpret_cast<LPCWSTR>(text.utf16()));
        }
        return false;
    }

private:
    QString Title;
};
#endif

}  // namespace

bool CanPlaceInScreenPixels([[maybe_unused]] const QWidget* window)
{
#ifdef HOPSUMW_HAVE_XCB
    if (X11Connection())
        return window->isWindow();
#endif
    return false;
}

bool PlaceInScreenPixels([[maybe_unused]] QWidget* window, [[maybe_unused]] const QRect& outer,
                         [[maybe_unused]] const QMargins& frame)
{
#ifdef HOPSUMW_HAVE_XCB
    if (xcb_connection_t* connection = X11Connection()) {
        if (!window->isWindow())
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
    }
#endif
    return false;
}

std::optional<QRect> ScreenInOwnPixels()
{
#ifdef HOPSUMW_HAVE_XCB
    if (xcb_connection_t* connection = X11Connection()) {
        const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        return QRect(0, 0, root->width_in_pixels, root->height_in_pixels);
    }
#endif
    return std::nullopt;
}

bool WindowManagerAnnouncesFrames()
{
#ifdef HOPSUMW_HAVE_XCB
    if (xcb_connection_t* connection = X11Connection()) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const std::vector<std::uint32_t> check =
            Property(connection, root, X11Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1);
        if (check.empty())
            return false;  // no EWMH window manager runs
        const std::vector<std::uint32_t> supported =
            Property(connection, root, X11Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024);
        return std::find(supported.begin(), supported.end(), FrameExtentsAtom(connection))
            != supported.end();
    }
#endif
    return false;
}

std::optional<QMargins> AnnouncedFrameExtents([[maybe_unused]] const QWidget* window)
{
#ifdef HOPSUMW_HAVE_XCB
    if (xcb_connection_t* connection = X11Connection()) {
        // Left, right, top and bottom.
        const std::vector<std::uint32_t> extents = Property(
            connection, xcb_window_t(window->winId()), FrameExtentsAtom(connection), XCB_ATOM_CARDINAL, 4);
        if (extents.size() != 4)
            return std::nullopt;
        return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
    }
#endif
    return std::nullopt;
}

bool WatchFrameAnnouncements([[maybe_unused]] QObject* owner, [[maybe_unused]] QWidget* window,
                             [[maybe_unused]] std::function<void()> announced)
{
#ifdef HOPSUMW_HAVE_XCB
    if (xcb_connection_t* connection = X11Connection()) {
        new TFrameExtentsWatch(owner, window, FrameExtentsAtom(connection), std::move(announced));
        return true;
    }
#endif
    return false;
}

bool AskForMoveAndCloseOnly([[maybe_unused]] QWidget* box)
{
#ifdef HOPSUMW_HAVE_XCB
    if (xcb_connection_t* connection = X11Connection()) {
        // Qt names the functions and decorations that its window flags ask
        // for, and a fixed-size box still gets resizing.
        const xcb_atom_t atom = X11Atom(connection, "_MOTIF_WM_HINTS");
        if (atom == XCB_ATOM_NONE)
            return false;
        const std::uint32_t hints[5] = {
            MotifFunctionsFlag | MotifDecorationsFlag,
            MotifFunctionMove | MotifFunctionClose,
            MotifDecorationBorder | MotifDecorationTitle | MotifDecorationMenu,
            0,
            0,
        };
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(box->winId()), atom, atom,
                            32, 5, hints);
        xcb_flush(connection);
        return true;
    }
#endif
    return false;
}

bool AskToShowAgain([[maybe_unused]] QWidget* window)
{
#ifdef HOPSUMW_HAVE_XCB
    if (xcb_connection_t* connection = X11Connection()) {
        if (!window->isVisible())
            return false;
        xcb_map_window(connection, xcb_window_t(window->winId()));
        xcb_flush(connection);
        return true;
    }
#endif
    return false;
}

bool SetNativeIconName([[maybe_unused]] QWidget* window, [[maybe_unused]] const QString& name)
{
#ifdef HOPSUMW_HAVE_XCB
    if (xcb_connection_t* connection = X11Connection()) {
        const QByteArray latin1 = name.toLatin1();  // WM_ICON_NAME is a STRING
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                            XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8, std::uint32_t(latin1.size()),
                            latin1.constData());
        xcb_flush(connection);
        return true;
    }
#endif
#ifdef Q_OS_WIN
    new TMinimizedTitle(window, name);
    return true;
#else
    return false;
#endif
}
