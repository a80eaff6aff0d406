// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "App.h"

#include "About.h"
#include "IBU_Calculator.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include <cstdint>

#ifdef HOPSUMW_HAVE_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

namespace {

// The name a desktop shows with the window's icon when it is minimized and
// in the task list. Qt's icon text reaches X11 as _NET_WM_ICON_NAME only;
// desktops and pagers that read the ICCCM's WM_ICON_NAME get it here too.
void SetIconName(QWidget* window, const QString& name)
{
    window->setWindowIconText(name);
#ifdef HOPSUMW_HAVE_XCB
    // Only on the X11 platform itself: others, the offscreen one among them,
    // may offer the interface without a connection.
    auto* x11 = QGuiApplication::platformName() == QLatin1String("xcb")
        ? qApp->nativeInterface<QNativeInterface::QX11Application>()
        : nullptr;
    if (x11 && x11->connection()) {
        const QByteArray latin1 = name.toLatin1();  // WM_ICON_NAME is a STRING
        xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE,
                            xcb_window_t(window->winId()), XCB_ATOM_WM_ICON_NAME,
                            XCB_ATOM_STRING, 8, std::uint32_t(latin1.size()), latin1.constData());
        xcb_flush(x11->connection());
    }
#endif
}

}  // namespace

QString ApplicationTitle(const QString& executablePath)
{
    const QString name = QFileInfo(executablePath).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(ApplicationTitle(applicationFilePath()));
    setWindowIcon(EmblemIcon());
    SetHandlerErrorSink(&TApplication::ShowError);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowError(error);
        return true;
    }
}

void TApplication::ShowError(const std::exception& error)
{
    // Errors arise in the main window's handlers; the box belongs to the
    // active window, or to the main window when none is active.
    const QPointer<QWidget> opener = activeWindow() ? activeWindow() : IBU_Calculator;
    QMessageBox box(QMessageBox::Critical, applicationName(),
                    QString::fromUtf8(error.what()) + QLatin1Char('.'), QMessageBox::Ok, opener);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
    // The window the error arose in gets the keyboard back, with or without a
    // window manager to hand it over.
    if (opener)
        opener->activateWindow();
}

void TApplication::CreateForms()
{
    IBU_Calculator = new TIBU_Calculator;
    // Shown by the desktop with the icon when the window is minimized and in
    // the task list; the caption stays the window's own.
    SetIconName(IBU_Calculator, applicationName());
    AboutBox = new TAboutBox;
}

void TApplication::ShowMainForm()
{
    // Whatever state the desktop asked for, the window opens as laid out.
    IBU_Calculator->setWindowState(Qt::WindowNoState);
    IBU_Calculator->show();
    // A program started by the user takes the keyboard, even on a desktop
    // with no window manager to hand it over; otherwise the first click in
    // the window would activate it and move the focus as activation does.
    IBU_Calculator->activateWindow();
}

void TApplication::DestroyForms()
{
    delete AboutBox;
    AboutBox = nullptr;
    delete IBU_Calculator;
    IBU_Calculator = nullptr;
}
