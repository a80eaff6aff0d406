// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The buttons' keys, and the keyboard focus among the buttons of a group box.
#pragma once

#include <QRadioButton>

// Of the radio buttons in one group box only the checked one is a tab stop.
// Qt hands the tab stop to whichever one takes the focus, so this is set
// again after every focus change and every change of the choice.
void KeepTabStopOnChecked(QWidget* box);

// A radio button that, like its box on screen, answers a click anywhere in
// its box, not only on the indicator and the caption; it keeps the tab stop
// of its group box on the checked button.
class TRadioButton : public QRadioButton {
public:
    TRadioButton(const QString& caption, QWidget* parent);

protected:
    bool hitButton(const QPoint& pos) const override;
    void focusInEvent(QFocusEvent* event) override;
};

// From now on, carries out what KeyRoute decides for a key pressed on button,
// a push button or a radio button, before the button sees it: Enter presses
// a push button, the arrow keys move to the next or previous button of its
// group box, Tab and Shift+Tab on a radio button leave its group, and the
// keys KeyRoute drops reach no button.
void RouteButtonKeys(QAbstractButton* button);

// Moves the focus from a radio button out of its group box, to the next or
// previous tab stop outside it, whichever button of the group has the focus.
void LeaveRadioGroup(QWidget* radio, bool forward);

// Moves the focus from a button to the next (step 1) or previous (step -1)
// enabled button of its group box, cyclically; never checks a radio button.
void FocusSibling(QWidget* button, int step);
