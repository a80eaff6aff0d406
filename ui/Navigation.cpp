// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "Navigation.h"

#include "KeyRoute.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// Turns KeyRoute's decision for a button's key press into a click or a focus move. RouteButtonKeys
// installs this filter, which hands group exits to LeaveRadioGroup and arrow moves to
// FocusSibling, and returns true for a key the button must not see. Apart from the keys,
// TRadioButton calls KeepTabStopOnChecked whenever its state or focus changes.
class TButtonKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* button = static_cast<QAbstractButton*>(watched);
        const auto* key = static_cast<const QKeyEvent*>(event);
        const TKeyTarget target =
            qobject_cast<QRadioButton*>(button) ? TKeyTarget::RadioButton : TKeyTarget::PushButton;
        const TKeyRoute route = KeyRoute({key->key(), key->modifiers(), key->text(), target});
        switch (route.Action) {
        case TKeyAction::Drop:
            return true;
        case TKeyAction::LeaveGroupForward:
        case TKeyAction::LeaveGroupBackward:
            LeaveRadioGroup(button, route.Action == TKeyAction::LeaveGroupForward);
            return true;
        case TKeyAction::Press:
            // KeyRoute gives Press for the PushButton target alone, so a radio button never gets
            // to this cast.
            static_cast<QPushButton*>(button)->click();
            return true;
        case TKeyAction::FocusNext:
        case TKeyAction::FocusPrevious:
            FocusSibling(button, route.Action == TKeyAction::FocusNext ? 1 : -1);
            return true;
        default:  // a button's key passes through
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void RouteButtonKeys(QAbstractButton* button)
{
    // The button is the filter's parent and deletes it; a second call would add a second filter.
    button->installEventFilter(new TButtonKeys(button));
}

void KeepTabStopOnChecked(QWidget* box)
{
    // ClickFocus takes a button out of the Tab order but still lets setFocus reach it. With none
    // checked, the group has no tab stop.
    for (QRadioButton* radio : box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

TRadioButton::TRadioButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent)
{
    connect(this, &QRadioButton::toggled, this, [this] { KeepTabStopOnChecked(parentWidget()); });
}

bool TRadioButton::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void TRadioButton::focusInEvent(QFocusEvent* event)
{
    // The base class runs first because it may move the tab stop, which the next call then puts
    // back.
    QRadioButton::focusInEvent(event);
    KeepTabStopOnChecked(parentWidget());
}

void LeaveRadioGroup(QWidget* radio, bool forward)
{
    QWidget* const box = radio->parentWidget();
    QWidget* const window = radio->window();
    QWidget* next = radio;
    // Gives up after 100 steps, or once back at the radio button, leaving the focus where it was.
    for (int guard = 0; guard < 100; ++guard) {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (next == radio)
            return;
        if (box->isAncestorOf(next) || next->window() != window || next == window)
            continue;
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(window)) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void FocusSibling(QWidget* button, int step)
{
    const QList<QAbstractButton*> siblings =
        button->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    const auto count = siblings.size();
    auto index = siblings.indexOf(static_cast<QAbstractButton*>(button));
    for (qsizetype n = 1; n < count; ++n) {
        // Adding count keeps the remainder from going negative: from index 0 of 5, step -1 gives
        // (0 - 1 + 5) % 5 = 4.
        index = (index + step + count) % count;
        if (siblings[index]->isEnabled()) {
            siblings[index]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
}
