// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "FramePlacement.h"

#include "TextScale.h"
#include "WindowSystem.h"

#include <QEvent>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

// The frame, moved just enough to lie inside area, where windows may go, and
// no larger than it: up and left when it would run past area's right or
// bottom edge, to area's left or top edge when it is larger than area, so
// that the title bar and the window's boxes can be reached. A frame that
// fits keeps its place.
QRect InsideArea(QRect frame, const QRect& area)
{
    if (area.isEmpty())
        return frame;
    frame.setSize(frame.size().boundedTo(area.size()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.left() + area.width() - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.top() + area.height() - frame.height()));
    return frame;
}

// The part of window's screen that windows may cover, without the desktop's
// panels, in Qt's pixels; empty where there is no screen.
QRect AvailableArea(const QWidget* window)
{
    const QScreen* screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

// The same in the screen's own pixels. Qt keeps a screen's top-left corner
// in them and scales the rest; a size scaled back may come out a pixel too
// large, which the X server's own screen cuts off.
QRect ScreenAvailableArea(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return QRect();
    const QPoint origin = screen->geometry().topLeft();
    const QRect available = screen->availableGeometry();
    const qreal ratio = screen->devicePixelRatio();
    QRect area(origin + (available.topLeft() - origin) * ratio, available.size() * ratio);
    if (const std::optional<QRect> whole = ScreenInOwnPixels())
        area &= *whole;
    return area;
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
        WatchFrameAnnouncements(this, Window, [this] { Try(); });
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
        : TFrameWait(window), Position(position), Designed(designed)
    {
        // In Qt's device-independent pixels, which the screen's device pixel
        // ratio turns into its own.
        const qreal ratio = window->devicePixelRatioF();
        const QRect outer = InsideArea(
            QRect(QPoint(qRound(position.x() / ratio), qRound(position.y() / ratio)), scale.Scaled(designed)),
            AvailableArea(window));
        Outer = outer.size();
        window->move(outer.topLeft());
        window->resize(Outer);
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
            if (const std::optional<QMargins> frame = AnnouncedFrameExtents(Window)) {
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
        Window->resize(Outer - frame);
    }

private:
    const QPoint Position;
    const QSize Designed;
    // The outer frame in Qt's pixels, inside the screen's available area.
    QSize Outer;
    bool PlacedInScreenPixels = false;

    // The outer frame as designed, in the screen's own pixels: at the
    // designed place, and as large as the design at the text scale of those
    // pixels, unless that runs past the screen's available area.
    QRect ScreenOuterFrame() const
    {
        const QScreen* screen = Window->screen();
        const int dpi = screen ? qRound(screen->logicalDotsPerInch() * screen->devicePixelRatio()) : 96;
        return InsideArea(QRect(Position, TTextScale(dpi).Scaled(Designed)), ScreenAvailableArea(Window));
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
