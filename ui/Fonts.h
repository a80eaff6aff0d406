// The two fonts of the program's windows.
#pragma once

#include <QFont>

// Bold proportional sans at a character height of 13 pixels: the font of the
// main window and of everything in the About box that sets none of its own.
QFont SystemFont();

// Bold 8-point sans at a character height of 11 pixels: the About box's labels.
QFont LabelFont();
