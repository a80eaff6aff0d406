// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The buttons' tooltips: how long the mouse rests before a tip shows, when
// it shows, where, and what hides it.
#pragma once

class QWidget;

// How long the mouse must rest on a button before its tooltip shows; the
// window's style tells Qt the same wake-up delay.
constexpr int ToolTipDelay = 800;  // ms

// Gives the buttons of window their tips, from now on and for as long as the
// window lives; called once its buttons stand. A disabled button shows no
// tip. An enabled one with a tip shows it once the mouse has rested
// ToolTipDelay on it, just below the button, its left side at the pointer,
// and keeps it while the mouse rests there: it goes when the mouse leaves or
// a key or mouse button is pressed anywhere in the program, which also drops
// a tip still waiting, and not after a time of its own. Every mouse move
// anywhere starts the mouse's rest anew.
void InstallButtonTips(QWidget* window);
