// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The push buttons' tooltips: when a tip shows, where, and what hides it.
#pragma once

class QAbstractButton;
class QHelpEvent;
class QObject;

// From now on, for as long as owner lives, watches every event of the
// program: a key or mouse button press anywhere hides a shown tip and drops
// a waiting one, and every mouse move starts the mouse's rest anew.
void InstallButtonTipCloser(QObject* owner);

// Answers a button's tooltip event. A disabled button shows no tip; an
// enabled one with a tip shows it once the mouse has rested ToolTipDelay on
// it, just below the button, and keeps it while the mouse rests there; both
// give true. A button without a tip gives false, and the event goes on.
bool FilterButtonTip(QAbstractButton* button, const QHelpEvent* event);
