// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// What the windows ask of the window system that Qt does not offer: on X11,
// of the X server itself, over Qt's own connection. The one place that
// speaks to the window system directly.
//
// Each function does what it says where the window system can, and nothing
// elsewhere; it says which in its return value, false or no value, so that
// the caller falls back on what Qt offers. Off X11 (Wayland, Windows,
// offscreen and any later platform) every one of them does nothing, unless
// its comment names the platform.
#pragma once

#include <QMargins>
#include <QRect>

#include <functional>
#include <optional>

class QObject;
class QString;
class QWidget;

// Whether window, a top-level window, can be placed and sized in the
// screen's own pixels, by PlaceInScreenPixels.
bool CanPlaceInScreenPixels(const QWidget* window);

// Places window so that its outer frame, of the given extents, covers outer
// exactly, in the screen's own pixels; outer's top-left corner is the
// frame's. The window then takes any size: the resize steps that Qt asks the
// window manager for are dropped. Returns false, and leaves the window as it
// is, where that cannot be done.
bool PlaceInScreenPixels(QWidget* window, const QRect& outer, const QMargins& frame);

// The whole screen that the window system draws on, in its own pixels (on
// X11 the root window); none where the window system does not tell it.
std::optional<QRect> ScreenInOwnPixels();

// Whether a window manager runs that announces the frames it puts around
// windows (on X11 the EWMH's _NET_FRAME_EXTENTS). False where none does or
// the window system has no such announcement.
bool WindowManagerAnnouncesFrames();

// The frame the window manager has announced around window, in the screen's
// own pixels; none while it has not, or where it never does.
std::optional<QMargins> AnnouncedFrameExtents(const QWidget* window);

// From now on, for as long as owner lives, calls announced from the event
// loop each time the window manager announces window's frame anew. Returns
// false, and calls nothing ever, where the window system has no such
// announcement.
bool WatchFrameAnnouncements(QObject* owner, QWidget* window, std::function<void()> announced);

// Asks the window manager for a frame around box, a top-level window, that
// can be moved and closed and nothing else: a border, a title and a window
// menu, and no resize handles, no minimize and no maximize box (on X11 the
// Motif hints). Returns false where nothing could be asked.
bool AskForMoveAndCloseOnly(QWidget* box);

// Asks the window manager to show window, a visible top-level window, again
// (on X11 by mapping it), whether the program or the window manager hid it by
// minimizing it; a window on the screen takes no notice. Returns false where
// nothing could be asked.
bool AskToShowAgain(QWidget* window);

// Sets the name that a desktop shows with window's icon, when the window is
// minimized and in the task list, where the window system keeps one apart
// from what Qt sets: on X11 the ICCCM's WM_ICON_NAME, which some desktops
// and pagers read instead of the _NET_WM_ICON_NAME that Qt sets; on Windows,
// which has no icon name apart from the caption, the window's native text
// while it is minimized. Returns false where there is nothing apart to set.
bool SetNativeIconName(QWidget* window, const QString& name);
