// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "ScreenPixels.h"

#include "TextScale.h"
#include "X11.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>


namespace {

#ifdef HOPSUMW_HAVE_XCB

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

// Sees the X events before Qt does, for the frame extents of one window;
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

#endif

// Whether window's frame can be placed on the screen's own pixels.
bool CanPlaceInScreenPixels(const QWidget* window)
{
#ifdef HOPSUMW_HAVE_XCB
    return window->isWindow() && X11Connection();
#else
    Q_UNUSED(window);
    return false;
#endif
}

// Whether a window manager runs that announces the frames it puts around
// windows.
bool WindowManagerAnnouncesFrames()
{
#ifdef HOPSUMW_HAVE_XCB
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::vector<std::uint32_t> check =
        Property(connection, root, X11Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1);
    if (check.empty())
        return false;  // no EWMH window manager runs
    const std::vector<std::uint32_t> supported =
        Property(connection, root, X11Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024);
    return std::find(supported.begin(), supported.end(), FrameExtentsAtom(connection)) != supported.end();
#else
    return false;
#endif
}

// The frame the window manager has announced around window, in screen
// pixels; none while it has not, or where it never does.
std::optional<QMargins> ScreenFrameExtents(const QWidget* window)
{
#ifdef HOPSUMW_HAVE_XCB
    xcb_connection_t* connection = X11Connection();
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

// Places window so that its outer frame, of the given extents, covers outer
// exactly, in screen pixels. Returns false where that cannot be done.
bool PlaceInScreenPixels(QWidget* window, const QRect& outer, const QMargins& frame)
{
#ifdef HOPSUMW_HAVE_XCB
    xcb_connection_t* connection = X11Connection();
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

// The wait for a window's frame that both windows share. Place is tried on
// each show, move and resize of the window, and each time the window manager
// announces the frame once WatchAnnouncements has been called, for as long
// as the window is visible and the wait lasts. Place ends the wait with Done
// before it changes the window, whose own move and resize events then find
// the wait over; the wait then goes.
class TFrameWait : public QObject {
public:
    explicit TFrameWait(QWidget* window) : QObject(window), Window(window)
    {
        window->installEventFilter(this);
    }

protected:
    QWidget* const Window;

    virtual void Place() = 0;
    // Before the window is mapped, so that a window manager frames it in the
    // place it is given here.
    virtual void Showing() {}
    virtual void Hidden() {}

    void Done()
    {
        Waiting = false;
#ifdef Q_OS_WASM
        // In a browser the program's event loop is entered once and never
        // left, so a deletion posted before it was entered (the main
        // window's first show) would wait for ever, and the loop would spin
        // on it. The wait stays, idle, until its window goes.
        Window->removeEventFilter(this);
#else
        deleteLater();
#endif
    }

    void WatchAnnouncements()
    {
#ifdef HOPSUMW_HAVE_XCB
        if (xcb_connection_t* connection = X11Connection())
            new TFrameExtentsWatch(this, Window, FrameExtentsAtom(connection), [this] { Try(); });
#endif
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != Window || !Waiting)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            Showing();
            Try();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            Try();
            break;
        case QEvent::Hide:
            Hidden();
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool Waiting = true;

    void Try()
    {
        if (Waiting && Window->isVisible())
            Place();
    }
};

// The main window's outer frame, designed by its outer size.
class TOuterFrameKeeper : public TFrameWait {
public:
    TOuterFrameKeeper(QWidget* window, QPoint position, QSize designed, const TTextScale& scale)
        : TFrameWait(window), Position(position), Designed(designed), Scale(scale)
    {
        // In Qt's device-independent pixels, which the screen's device pixel
        // ratio turns into its own.
        const qreal ratio = window->devicePixelRatioF();
        window->move(qRound(position.x() / ratio), qRound(position.y() / ratio));
        window->resize(scale.Scaled(designed));
    }

protected:
    void Showing() override
    {
        if (!PlacedInScreenPixels && CanPlaceInScreenPixels(Window)) {
            PlacedInScreenPixels = PlaceInScreenPixels(Window, ScreenOuterFrame(), QMargins());
            WatchAnnouncements();
        }
    }

    // The frame is known only once a window manager has framed the window,
    // so the client area is fitted then: on the screen's own pixels once the
    // window manager has announced the frame; one that never does leaves it
    // to Qt's own measure of the frame.
    void Place() override
    {
        if (PlacedInScreenPixels) {
            if (const std::optional<QMargins> frame = ScreenFrameExtents(Window)) {
                if (frame->isNull())
                    return;
                Done();
                PlaceInScreenPixels(Window, ScreenOuterFrame(), *frame);
                return;
            }
            if (WindowManagerAnnouncesFrames())
                return;
        }
        const QSize frame = Window->frameGeometry().size() - Window->size();
        if (frame.isNull())
            return;
        Done();
        Window->resize(Scale.Scaled(Designed) - frame);
    }

private:
    const QPoint Position;
    const QSize Designed;
    const TTextScale Scale;
    bool PlacedInScreenPixels = false;

    // The outer frame as designed, in the screen's own pixels: at the
    // designed place, and as large as the design at the text scale of those
    // pixels.
    QRect ScreenOuterFrame() const
    {
        const QScreen* screen = Window->screen();
        const int dpi = screen ? qRound(screen->logicalDotsPerInch() * screen->devicePixelRatio()) : 96;
        return QRect(Position, TTextScale(dpi).Scaled(Designed));
    }
};

// The client area is placed from the frame's margins as the window system
// last told them. move() would place the frame by the frame's offset as of
// the last move event, which still lacks the margins when they arrive
// between two, and the window would sit off by the frame's left and top.
void CentreFrame(QWidget* window)
{
    const QMargins frame = window->windowHandle()->frameMargins();
    const QSize outer = window->size().grownBy(frame);
    const QRect screenRect = window->screen()->geometry();
    const QPoint frameTopLeft =
        screenRect.center() - QPoint((outer.width() - 1) / 2, (outer.height() - 1) / 2);
    window->setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), window->size()));
}

// Centres the frame again once its margins are known.
class TFrameCentring : public TFrameWait {
public:
    explicit TFrameCentring(QWidget* window) : TFrameWait(window) { WatchAnnouncements(); }

protected:
    void Place() override
    {
        if (!Window->windowHandle() || Window->windowHandle()->frameMargins().isNull())
            return;
        Done();
        CentreFrame(Window);
    }
    void Hidden() override { Done(); }
};

}  // namespace

void KeepOuterFrame(QWidget* window, QPoint position, QSize designed, const TTextScale& scale)
{
#ifdef Q_OS_WASM
    // In a browser the page is the screen, and the window sits at its top left.
    position = QPoint(0, 0);
#endif
    new TOuterFrameKeeper(window, position, designed, scale);
}

void CentreOuterFrame(QWidget* window)
{
    CentreFrame(window);
    if (window->windowHandle()->frameMargins().isNull())
        new TFrameCentring(window);
}
