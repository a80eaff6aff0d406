// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// What a key press means to the control of the main window that has the
// focus. A pure function of the few facts of the press that matter, so that
// it holds without a window.
#pragma once

#include <QChar>
#include <QString>
#include <Qt>

// The character code of backspace, which a number field takes as typed.
constexpr char16_t Backspace = 8;

// The kinds of control whose keys the window routes itself.
enum class TKeyTarget {
    NumberField,  // one of the five input fields
    RadioButton,
    PushButton,
    Other,        // the result boxes: every key reaches them as it is
};

// The facts of one key press that decide its route.
struct TKeyPress {
    int Key;                          // a Qt::Key
    Qt::KeyboardModifiers Modifiers;
    QString Text;                     // the text the platform says the key types
    TKeyTarget Target;
};

enum class TKeyAction {
    // A typed character for the number field's KeyPress handler, before the
    // field sees the key (Ctrl+letter as the control characters 1 to 26,
    // Ctrl+[ \ ] ^ _ as 27 to 31, Ctrl+Space as a space).
    Character,
    // A key that delivers no character to a field (navigation, Insert,
    // Delete, function keys, Tab), or that the control handles as usual.
    PassThrough,
    // A key that must reach neither the handler nor the control.
    Drop,
    // Tab and Shift+Tab on a radio button: to the next or previous tab stop
    // outside its group box.
    LeaveGroupForward,
    LeaveGroupBackward,
    // Enter on a push button presses it.
    Press,
    // The arrow keys on a button: to the next or previous button of its
    // group box.
    FocusNext,
    FocusPrevious,
};

struct TKeyRoute {
    TKeyAction Action;
    QChar Key;  // the typed character, for Character only
};

TKeyRoute KeyRoute(const TKeyPress& press);
