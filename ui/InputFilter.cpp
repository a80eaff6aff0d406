// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "InputFilter.h"

#include "Browser.h"
#include "KeyRoute.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace {

// The kind of field whose key the filter sees: an input field, or a result
// box, which is read-only.
TKeyTarget KeyTarget(const QLineEdit* edit)
{
    return edit->isReadOnly() ? TKeyTarget::Other : TKeyTarget::NumberField;
}

}  // namespace

TInputFilter::TInputFilter(QObject* owner, TKeyPressHandler keyPress)
    : QObject(owner), KeyPress(std::move(keyPress))
{
}

bool TInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress: {
        // KeyRoute decides what the key means to the field; it is carried out here.
        auto* key = static_cast<QKeyEvent*>(event);
#ifdef Q_OS_WASM
        // A browser has its own paste, and the page its own clipboard.
        if (edit && !edit->isReadOnly()) {
            if (IsBrowserPaste(key)) {
                edit->paste();
                return true;
            }
            if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::ShiftModifier) {
                PasteBrowserClipboard(edit);
                return true;
            }
        }
#endif
        const TKeyRoute route = KeyRoute({key->key(), key->modifiers(), key->text(), KeyTarget(edit)});
        switch (route.Action) {
        case TKeyAction::Character:
            return FilterInputKey(edit, key, route.Key);
        case TKeyAction::Drop:
            return true;
        default:  // a field's key is a character, passes through or is dropped
            break;
        }
        break;
    }
    case QEvent::InputMethod:
        if (!edit->isReadOnly())
            return FilterInputText(edit, static_cast<QInputMethodEvent*>(event));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Passes the character a key types to the field's KeyPress handler before
// the field sees the key, and drops the key when the handler has zeroed it.
bool TInputFilter::FilterInputKey(QLineEdit* edit, const QKeyEvent* key, QChar typed)
{
    const QChar character = KeyPress(edit, typed);
    if (character.isNull())
        return true;
    if (character == QChar(Backspace)) {
        if (key->key() == Qt::Key_Backspace)
            return false;  // the field handles the key itself
        // Ctrl+H types the same character, which the field would ignore.
        edit->backspace();
        return true;
    }
    if (key->text() == QString(character))
        return false;  // the field handles the key itself
    edit->insert(QString(character));
    return true;
}

// Text that an input method commits, a composed character from dead keys or
// the compose key among them, still arrives on some platforms with input
// methods off; each character of it goes through the KeyPress handler like a
// typed one. Text still being composed is never shown.
bool TInputFilter::FilterInputText(QLineEdit* edit, QInputMethodEvent* text)
{
    for (const QChar typed : text->commitString()) {
        const QChar character = KeyPress(edit, typed);
        if (!character.isNull() && character != QChar(Backspace))
            edit->insert(QString(character));
    }
    text->accept();
    return true;
}
