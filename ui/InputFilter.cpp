// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "InputFilter.h"

#include "Browser.h"
#include "ButtonTips.h"
#include "KeyRoute.h"
#include "Navigation.h"

#include <QAbstractButton>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace {

// The kind of control whose key the filter sees.
TKeyTarget KeyTarget(const QObject* watched)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(watched); edit && !edit->isReadOnly())
        return TKeyTarget::NumberField;
    if (qobject_cast<const QRadioButton*>(watched))
        return TKeyTarget::RadioButton;
    if (qobject_cast<const QPushButton*>(watched))
        return TKeyTarget::PushButton;
    return TKeyTarget::Other;
}

}  // namespace

TInputFilter::TInputFilter(QObject* owner, TKeyPressHandler keyPress)
    : QObject(owner), KeyPress(std::move(keyPress))
{
}

bool TInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    auto* button = qobject_cast<QAbstractButton*>(watched);

    switch (event->type()) {
    case QEvent::KeyPress: {
        // KeyRoute decides what the key means to the control; it is carried out here.
        auto* key = static_cast<QKeyEvent*>(event);
#ifdef Q_OS_WASM
        // A browser has its own paste, and the page its own clipboard.
        if (KeyTarget(watched) == TKeyTarget::NumberField) {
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
        const TKeyRoute route = KeyRoute({key->key(), key->modifiers(), key->text(), KeyTarget(watched)});
        switch (route.Action) {
        case TKeyAction::Character:
            return FilterInputKey(edit, key, route.Key);
        case TKeyAction::PassThrough:
            break;
        case TKeyAction::Drop:
            return true;
        case TKeyAction::LeaveGroupForward:
        case TKeyAction::LeaveGroupBackward:
            LeaveRadioGroup(button, route.Action == TKeyAction::LeaveGroupForward);
            return true;
        case TKeyAction::Press:
            static_cast<QPushButton*>(button)->click();
            return true;
        case TKeyAction::FocusNext:
        case TKeyAction::FocusPrevious:
            FocusSibling(button, route.Action == TKeyAction::FocusNext ? 1 : -1);
            return true;
        }
        break;
    }
    case QEvent::InputMethod:
        if (edit && !edit->isReadOnly())
            return FilterInputText(edit, static_cast<QInputMethodEvent*>(event));
        break;
    case QEvent::FocusIn:
        // Focus by Tab, by the program or by window activation selects the
        // whole text, so that typing replaces it; a mouse click places the caret.
        if (edit) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
                edit->selectAll();
        }
        break;
    case QEvent::ToolTip:
        if (button && FilterButtonTip(button, static_cast<QHelpEvent*>(event)))
            return true;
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
