// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The program's modal boxes, the About box and the error box, stay where the
// user can close them: while one is open every other window of the program
// is disabled, so a box out of sight would leave the program with nothing to
// answer to.
#pragma once

#include <QtGlobal>

#include <functional>

class QDialog;
class QWidget;

// Shows box modally and runs closed once it has closed. On the desktop the
// box runs an event loop of its own, and closed runs before this returns.
// In a browser no code may wait inside an event for the user: the box is
// shown application modal, this returns at once, and closed runs when the
// box is done. Either way every other window of the program takes no input
// while the box is open.
void ShowModal(QDialog* box, std::function<void()> closed);

// Called before the box is shown. Asks the window system for a dialog frame
// that offers neither minimizing nor maximizing, transient for the owner's
// window: on X11 the box's Motif hints allow moving and closing only
// (decorations: border, title and window menu), and the box, a dialog by its
// window type, is transient for the owner, so that a window manager that
// minimizes windows with their transients minimizes the owner and the box as
// one. Should a window manager minimize, maximize or fill the screen with
// the box anyway (openbox, for one, offers minimizing and full screen
// whatever a dialog asks for), the box is put back in its normal state,
// unless its owner is minimized with it; and when the owner comes back from
// being minimized, the box comes back too.
// On Wayland the box is a toplevel with the owner as its parent, and
// maximizing is undone; Qt's own window decoration still draws a minimize
// and a maximize button, and a surface the compositor has minimized cannot
// be asked back there.
// In a browser the page is the screen, and nothing minimizes or maximizes a
// box: nothing is done there. Asking for the box's native window would make
// every widget of its owner native, and a browser draws each as a window of
// its own.
void KeepOnScreen(QDialog* box, QWidget* owner);

// Brings a window back from being minimized, whether the program or the
// window manager minimized it; its other states (maximized) stay. A window
// that is not minimized is left as it is.
void RestoreFromMinimized(QWidget* window);

// Once a modal box has closed, hands the keyboard back to window, the one it
// was opened from, with or without a window manager to hand it over: a box
// does not hand the activation back by itself. The window comes back from
// being minimized, should it have been minimized while the box was open, and
// is activated at once, and once more when the event loop has dealt with the
// box's hiding: until then the box may still hold the focus and, as the
// window's transient, make the window count as active already. The second
// time only while the window is visible and no other modal box is open.
// Nothing for no window.
void HandFocusBack(QWidget* window);
