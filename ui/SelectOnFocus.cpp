// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "SelectOnFocus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

// An event filter selects a line edit's whole text on FocusIn, and SelectAllOnFocus attaches it to
// a field.
class TSelectOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A closing popup, such as the context menu, hands the focus back; selecting then
            // would lose the caret or partial selection.
            if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
                static_cast<QLineEdit*>(watched)->selectAll();
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void SelectAllOnFocus(QLineEdit* field)
{
    // As the filter's parent, field deletes it.
    field->installEventFilter(new TSelectOnFocus(field));
}
