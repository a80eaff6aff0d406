// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "KeyRoute.h"

namespace {

constexpr char16_t LineFeed = 10;
constexpr char16_t CarriageReturn = 13;
constexpr char16_t Escape = 27;
constexpr char16_t Space = 32;
constexpr char16_t Delete = 127;

TKeyRoute NumberFieldRoute(const TKeyPress& press)
{
    const bool ctrl = press.Modifiers.testFlag(Qt::ControlModifier);
    const bool alt = press.Modifiers.testFlag(Qt::AltModifier);
    const int key = press.Key;

    // Tab moves the focus, whatever modifier is held.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return {TKeyAction::PassThrough, {}};

    // With Alt alone a key is a menu key, never a character for the field.
    if (alt && !ctrl)
        return {TKeyAction::Drop, {}};

    switch (key) {
    case Qt::Key_Backspace:
        return {TKeyAction::Character, QChar(ctrl ? Delete : Backspace)};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {TKeyAction::Character, QChar(ctrl ? LineFeed : CarriageReturn)};
    case Qt::Key_Escape:
        return {TKeyAction::Character, QChar(Escape)};
    default:
        break;
    }

    if (ctrl && !alt) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return {TKeyAction::Character, QChar(char16_t(key - Qt::Key_A + 1))};
        switch (key) {
        // The keys of the five control characters after Ctrl+Z: Ctrl+[ is
        // Escape's; ^ and _ are shifted keys on a U.S. keyboard.
        case Qt::Key_BracketLeft:
            return {TKeyAction::Character, QChar(Escape)};
        case Qt::Key_Backslash:
            return {TKeyAction::Character, QChar(char16_t(28))};
        case Qt::Key_BracketRight:
            return {TKeyAction::Character, QChar(char16_t(29))};
        case Qt::Key_AsciiCircum:
            return {TKeyAction::Character, QChar(char16_t(30))};
        case Qt::Key_Underscore:
            return {TKeyAction::Character, QChar(char16_t(31))};
        // Ctrl+Space types a plain space.
        case Qt::Key_Space:
            return {TKeyAction::Character, QChar(Space)};
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Insert:  // Ctrl+Insert copies
        case Qt::Key_Control:
        case Qt::Key_Shift:
            return {TKeyAction::PassThrough, {}};
        default:
            // Ctrl+Delete and the like: editing commands a number field lacks.
            return {TKeyAction::Drop, {}};
        }
    }

    if (key == Qt::Key_Delete)
        return {TKeyAction::PassThrough, {}};
    const QString& text = press.Text;
    if (!text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != Delete)
        return {TKeyAction::Character, text.at(0)};
    return {TKeyAction::PassThrough, {}};
}

// Enter presses a push button, with no modifier but the keypad's; the arrow
// keys move among the buttons of one group box whatever modifier is held.
TKeyRoute ButtonRoute(const TKeyPress& press)
{
    switch (press.Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (press.Target == TKeyTarget::PushButton && !(press.Modifiers & ~Qt::KeypadModifier))
            return {TKeyAction::Press, {}};
        return {TKeyAction::PassThrough, {}};
    case Qt::Key_Right:
    case Qt::Key_Down:
        return {TKeyAction::FocusNext, {}};
    case Qt::Key_Left:
    case Qt::Key_Up:
        return {TKeyAction::FocusPrevious, {}};
    default:
        return {TKeyAction::PassThrough, {}};
    }
}

}  // namespace

TKeyRoute KeyRoute(const TKeyPress& press)
{
    switch (press.Target) {
    case TKeyTarget::NumberField:
        return NumberFieldRoute(press);
    case TKeyTarget::RadioButton:
        // Tab leaves the radio group whichever of its buttons has the focus.
        if (press.Key == Qt::Key_Tab)
            return {TKeyAction::LeaveGroupForward, {}};
        if (press.Key == Qt::Key_Backtab)
            return {TKeyAction::LeaveGroupBackward, {}};
        return ButtonRoute(press);
    case TKeyTarget::PushButton:
        return ButtonRoute(press);
    case TKeyTarget::Other:
        break;
    }
    return {TKeyAction::PassThrough, {}};
}
