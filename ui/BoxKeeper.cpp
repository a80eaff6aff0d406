// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "BoxKeeper.h"

#include "WindowSystem.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

// Takes a box out of the minimized, maximized and full-screen states.
void Restore(QWidget* box)
{
    box->setWindowState(box->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    RestoreFromMinimized(box);
    box->raise();
    box->activateWindow();
}

// Watches a box and its owner for state changes made by the window system.
class TBoxKeeper : public QObject {
public:
    explicit TBoxKeeper(QDialog* box) : QObject(box), Box(box)
    {
        setObjectName(QStringLiteral("BoxKeeper"));
        box->installEventFilter(this);
    }

    void SetOwner(QWidget* owner)
    {
        if (Owner == owner)
            return;
        if (Owner)
            Owner->removeEventFilter(this);
        Owner = owner;
        if (Owner)
            Owner->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A closed box is nobody's transient: Qt counts a window as active
        // while its transient has the focus, and the owner is to count as
        // active only once it has the focus again.
        if (event->type() == QEvent::Hide && watched == Box && Box->windowHandle())
            Box->windowHandle()->setTransientParent(nullptr);
        if (event->type() == QEvent::WindowStateChange && Box->isVisible()
            && (watched == Box || watched == Owner))
            // Once the window system has told every window of the change:
            // a window manager that minimizes the owner with its transients
            // tells one window after the other.
            QTimer::singleShot(100, this, [this] { Check(); });
        return false;
    }

private:
    void Check()
    {
        if (!Box->isVisible())
            return;
        const bool ownerMinimized = Owner && Owner->isVisible() && Owner->isMinimized();
        if ((Box->isMinimized() && !ownerMinimized) || Box->isMaximized() || Box->isFullScreen())
            Restore(Box);
    }

    QDialog* Box;
    QPointer<QWidget> Owner;
};

}  // namespace

void RestoreFromMinimized(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    // Qt may still count the window as normal when the window manager alone
    // minimized it, and activating a minimized window waits until it is
    // shown again.
    AskToShowAgain(window);
}

void HandFocusBack(QWidget* window)
{
    if (!window)
        return;
    RestoreFromMinimized(window);
    window->activateWindow();
    QTimer::singleShot(0, window, [window = QPointer<QWidget>(window)] {
        if (window && window->isVisible() && !QApplication::activeModalWidget())
            window->activateWindow();
    });
}

void ShowModal(QDialog* box, std::function<void()> closed)
{
#ifdef Q_OS_WASM
    box->setWindowModality(Qt::ApplicationModal);
    // A click on a window the box blocks activates that window in a
    // browser, and the box would lose the keyboard: the box takes it back.
    const QMetaObject::Connection keeper = QObject::connect(
        qGuiApp, &QGuiApplication::focusWindowChanged, box, [box](QWindow* window) {
            if (box->isVisible() && window != box->windowHandle()
                && QApplication::activeModalWidget() == box)
                box->activateWindow();
        });
    QObject::connect(
        box, &QDialog::finished, box,
        [keeper, closed = std::move(closed)](int) {
            QObject::disconnect(keeper);
            closed();
        },
        Qt::SingleShotConnection);
    box->show();
    // No window manager activates a window shown in a browser.
    box->activateWindow();
#else
    box->exec();
    closed();
#endif
}

void KeepOnScreen(QDialog* box, QWidget* owner)
{
#ifdef Q_OS_WASM
    Q_UNUSED(box);
    Q_UNUSED(owner);
#else
    QWidget* ownerWindow = owner ? owner->window() : nullptr;
    if (ownerWindow == box)
        ownerWindow = nullptr;
    auto* keeper = box->findChild<TBoxKeeper*>(QStringLiteral("BoxKeeper"), Qt::FindDirectChildrenOnly);
    if (!keeper)
        keeper = new TBoxKeeper(box);
    keeper->SetOwner(ownerWindow);

    box->winId();  // the native window, for its transient parent and hints
    if (ownerWindow && ownerWindow->windowHandle())
        box->windowHandle()->setTransientParent(ownerWindow->windowHandle());
    // This box may only be moved and closed: its frame has no resize
    // handles, no minimize and no maximize box.
    AskForMoveAndCloseOnly(box);
#endif
}
