// What a key press means to a number field.
#pragma once

#include <QChar>

class QKeyEvent;

// The character code of backspace, which a number field takes as typed.
constexpr char16_t Backspace = 8;

// What a key press means to a number field: a typed character for the
// KeyPress handler (Ctrl+letter as the control characters 1 to 26); a key
// that delivers no character (navigation, Insert, Delete, function keys) and
// goes to the field as it is; or a key that must reach neither.
enum class TKeyRoute { Character, PassThrough, Drop };

struct TTypedKey {
    TKeyRoute Route;
    QChar Key;
};

TTypedKey TypedKey(const QKeyEvent* event);
