// Keyboard focus among the buttons of a group box.
#pragma once

#include <QRadioButton>

class QKeyEvent;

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

// Tab and Shift+Tab from a radio button leave its group box for the next or
// previous tab stop outside it, whichever button of the group has the focus.
bool FilterRadioTab(QWidget* radio, bool forward);

// Enter presses a focused push button; the arrow keys move the focus among the
// buttons of one group box, cyclically, whatever modifier is held, and never
// checks a radio button.
bool FilterButtonKey(QWidget* button, QKeyEvent* key);
