// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The two fonts of the program's windows.
#pragma once

#include "TextScale.h"

#include <QFont>

// Bold proportional sans at a character height of 13 pixels at 96 DPI: the
// font of the main window and of everything in the About box that sets none
// of its own. Its size follows the screen's logical DPI.
QFont SystemFont(const TTextScale& scale = TTextScale::OfScreen());

// Bold 8-point sans at a character height of 11 pixels at 96 DPI: the About
// box's labels. Its size follows the screen's logical DPI.
QFont LabelFont(const TTextScale& scale = TTextScale::OfScreen());
