#include "KeyRoute.h"

#include <QKeyEvent>
#include <QString>

namespace {
constexpr char16_t LineFeed = 10;
constexpr char16_t CarriageReturn = 13;
constexpr char16_t Escape = 27;
constexpr char16_t Delete = 127;
}  // namespace

TTypedKey TypedKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);
    const int key = event->key();

    // With Alt alone a key is a menu key, never a character for the field.
    if (alt && !ctrl)
        return {TKeyRoute::Drop, {}};

    switch (key) {
    case Qt::Key_Backspace:
        return {TKeyRoute::Character, QChar(ctrl ? Delete : Backspace)};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {TKeyRoute::Character, QChar(ctrl ? LineFeed : CarriageReturn)};
    case Qt::Key_Escape:
        return {TKeyRoute::Character, QChar(Escape)};
    default:
        break;
    }

    if (ctrl && !alt) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return {TKeyRoute::Character, QChar(char16_t(key - Qt::Key_A + 1))};
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Insert:  // Ctrl+Insert copies
        case Qt::Key_Control:
        case Qt::Key_Shift:
            return {TKeyRoute::PassThrough, {}};
        default:
            // Ctrl+Delete and the like: editing commands a number field lacks.
            return {TKeyRoute::Drop, {}};
        }
    }

    if (key == Qt::Key_Delete)
        return {TKeyRoute::PassThrough, {}};
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != Delete)
        return {TKeyRoute::Character, text.at(0)};
    return {TKeyRoute::PassThrough, {}};
}
