// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// A text box whose whole text is selected when it takes the focus other
// than by the mouse, so that typing replaces it.
#pragma once

class QLineEdit;

// From now on, focus by Tab, by the program or by window activation selects
// field's whole text; a mouse click places the caret, as usual.
void SelectAllOnFocus(QLineEdit* field);
