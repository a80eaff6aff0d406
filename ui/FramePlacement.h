// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Where the two windows' outer frames go on the screen, and the wait for the
// frame that a window manager puts around a window only once it is shown.
#pragma once

#include <QPoint>
#include <QSize>

class QWidget;
class TTextScale;

// Qt places and sizes windows in device-independent pixels, rounded to whole
// ones, and only then scales them by the screen's device pixel ratio: at a
// ratio of 1.5 no whole number lands the frame's left edge on pixel 100, and
// the frame, subtracted in rounded units, leaves the outer size a pixel or
// two short. On X11 the main window is configured in the X server's own
// pixels instead. Elsewhere Qt's own measure of the frame is used.
//
// A window manager tells the frame it puts around a window as a window
// property (the EWMH's _NET_FRAME_EXTENTS) once it has framed the window,
// with no event of its own: both windows watch that property, and try again
// on each show, move and resize, until the frame is known.

// The main window's frame: its top-left corner at position, in the screen's
// own pixels and not scaled, and as large as designed (at 96 DPI) at the
// window's text scale. Where that frame would run past the screen's
// available area, it moves up and left just enough to lie inside it, and
// where it is larger than that area, it starts at the area's top-left
// corner and is cut to the area's size. Places and sizes the window so at once, in Qt's
// pixels; on X11 it is placed again in the screen's own when it is shown,
// and its client area is fitted once, when the frame is first known, so that
// the frame covers the designed size exactly. In a browser the position is
// the page's top left, whatever is asked.
void KeepOuterFrame(QWidget* window, QPoint position, QSize designed, const TTextScale& scale);

// The About box's frame, centred on its screen. For the first show of a
// created window, right before it: the client area is placed at once by the
// frame's margins as the window system knows them so far, and where it knows
// none yet, once more when they are first known, unless the window is hidden
// before.
void CentreOuterFrame(QWidget* window);
