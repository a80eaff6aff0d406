// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// A top-level window's outer frame placed on the screen's own pixels, where
// the platform lets a program do so.
#pragma once

#include <QMargins>
#include <QRect>

#include <functional>
#include <optional>

class QWidget;

// Qt places and sizes windows in device-independent pixels, rounded to whole
// ones, and only then scales them by the screen's device pixel ratio: at a
// ratio of 1.5 no whole number lands the frame's left edge on pixel 100, and
// the frame, subtracted in rounded units, leaves the outer size a pixel or
// two short. On X11 the window is configured in the X server's own pixels
// instead. Elsewhere these do nothing and report so.

// Whether window's frame can be placed on the screen's own pixels.
bool CanPlaceInScreenPixels(const QWidget* window);

// Whether a window manager runs that announces the frames it puts around
// windows (the EWMH's _NET_FRAME_EXTENTS).
bool WindowManagerAnnouncesFrames();

// The frame the window manager has announced around window, in screen
// pixels; none while it has not, or where it never does.
std::optional<QMargins> ScreenFrameExtents(const QWidget* window);

// Calls announced, from the event loop, each time the window manager
// announces or changes window's frame, for as long as window lives.
void WatchFrameExtents(QWidget* window, std::function<void()> announced);

// Places window so that its outer frame, of the given extents, covers outer
// exactly, in screen pixels. Returns false where that cannot be done.
bool PlaceInScreenPixels(QWidget* window, const QRect& outer, const QMargins& frame);
