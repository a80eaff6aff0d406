// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "ButtonTips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHelpEvent>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include <limits>

namespace {

// How long the mouse has rested, since it last moved anywhere in the program.
QElapsedTimer MouseRest;
// A button whose tip waits for the rest to reach the full delay.
QPointer<QAbstractButton> PendingTipButton;
QPoint PendingTipPointer;

// Hides a shown tooltip at any key or mouse button press anywhere in the
// program, as a waiting one; Qt's own tips ignore keys. Also times the
// mouse's rest.
class TToolTipCloser : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
            MouseRest.start();
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            PendingTipButton = nullptr;
            if (QToolTip::isVisible())
                QToolTip::hideText();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The tip of the button under the pointer: just below the button's bottom
// edge, its left side at the pointer's x.
void ShowButtonTip(QAbstractButton* button, QPoint pointer)
{
    const QPoint place(pointer.x(), button->mapToGlobal(QPoint(0, button->height())).y());
    QToolTip::showText(place, button->toolTip(), button, button->rect(),
                       std::numeric_limits<int>::max());
    // Qt puts the tip below the pointer, by the cursor's height; move it to
    // the button's edge.
    for (QWidget* tip : QApplication::topLevelWidgets()) {
        if (tip->objectName() == QLatin1String("qtooltip_label") && tip->isVisible())
            tip->move(place);
    }
}

// Answers a button's tooltip event. A disabled button shows no tip; an
// enabled one with a tip shows it once the mouse has rested ToolTipDelay on
// it, just below the button, and keeps it while the mouse rests there; both
// give true. A button without a tip gives false, and the event goes on.
bool FilterButtonTip(QAbstractButton* button, const QHelpEvent* event)
{
    if (!button->isEnabled())
        return true;
    if (button->toolTip().isEmpty())
        return false;
    // The tip stays while the mouse rests on the button: it goes when the
    // mouse leaves or a key or mouse button is pressed, not after a time of
    // its own.
    // Qt's own wake-up timer may fire up to 5 % early; the tip waits for the
    // rest to reach the full delay.
    const QPoint pointer = event->globalPos();
    const qint64 rested = MouseRest.isValid() ? MouseRest.elapsed() : ToolTipDelay;
    if (rested >= ToolTipDelay) {
        ShowButtonTip(button, pointer);
        return true;
    }
    PendingTipButton = button;
    PendingTipPointer = pointer;
    QTimer::singleShot(int(ToolTipDelay - rested), Qt::PreciseTimer, button, [] {
        QAbstractButton* pending = PendingTipButton;
        PendingTipButton = nullptr;
        if (pending && pending->isEnabled() && pending->underMouse()
            && MouseRest.elapsed() >= ToolTipDelay)
            ShowButtonTip(pending, PendingTipPointer);
    });
    return true;
}

// Answers the buttons' tooltip events in place of Qt, which would show a tip
// below the pointer, for a while only, and on a disabled button too.
class TButtonTipFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* button = qobject_cast<QAbstractButton*>(watched);
            if (button && FilterButtonTip(button, static_cast<const QHelpEvent*>(event)))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void InstallButtonTips(QWidget* window)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(new TToolTipCloser(window));
    auto* tipFilter = new TButtonTipFilter(window);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        button->installEventFilter(tipFilter);
}
