// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The X server, for the few things the windows ask of it that Qt does not
// offer: built only where xcb is at hand.
#pragma once

#ifdef HOPSUMW_HAVE_XCB
#include <xcb/xcb.h>

// The X connection, on the X11 platform only: others, the offscreen one
// among them, may offer the interface without one.
xcb_connection_t* X11Connection();

// The atom of name, interned; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t X11Atom(xcb_connection_t* connection, const char* name);
#endif
