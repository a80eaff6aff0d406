// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "App.h"

#include "About.h"
#include "Browser.h"
#include "CalculatorState.h"
#include "DialogWindow.h"
#include "HandlerErrors.h"
#include "IBU_Calculator.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#ifdef HOPSUMW_HAVE_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

#ifdef Q_OS_WIN
#include <QEvent>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Windows has no icon name apart from the caption: the taskbar button, the
// task switcher and the minimized window all show the window's text. So the
// main window's native text is the application title while it is minimized
// and its caption otherwise; Qt's own window title stays the caption.
class TMinimizedTitle : public QObject {
public:
    TMinimizedTitle(QWidget* window, const QString& title)
        : QObject(window), Title(title)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
            const QString text = window->isMinimized() ? Title : window->windowTitle();
            SetWindowTextW(reinterpret_cast<HWND>(window->winId()),
                           reinterpret_cast<LPCWSTR>(text.utf16()));
        }
        return false;
    }

private:
    QString Title;
};
#endif

// The name a desktop shows with the window's icon when it is minimized and
// in the task list. Qt's icon text reaches X11 as _NET_WM_ICON_NAME only;
// desktops and pagers that read the ICCCM's WM_ICON_NAME get it here too.
void SetIconName(QWidget* window, const QString& name)
{
    window->setWindowIconText(name);
#ifdef Q_OS_WIN
    new TMinimizedTitle(window, name);
#endif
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

// The command line the application object is given: the program's name
// alone. Qt obeys options of its own (-platform, -reverse, -qwindowtitle,
// -qwindowgeometry and more) in the arguments it is given, and the program
// takes none; the platform is still chosen through the environment. Both
// must outlive the application object.
int ProgramArgumentCount = 1;
char* ProgramArguments[] = {nullptr, nullptr};

constexpr char NoDisplayLine[] = "hopsumw: cannot open a display (set DISPLAY or WAYLAND_DISPLAY)\n";

// While the application object is being built, the platform is opened. When
// no platform can open, Qt's last word is a fatal message, which would abort
// the program. Then the program says so in one line, first, and ends with
// status 1; what Qt and the window system's libraries had to say follows.
// On Unix, standard error is held in a file meanwhile, so that their lines,
// which they write before Qt gives up, come after the program's own.
QtMessageHandler MessageHandlerBefore = nullptr;
#ifdef Q_OS_UNIX
int StandardErrorHeld = -1;    // the real standard error while it is held
std::FILE* HeldOutput = nullptr;
#endif

void HoldStandardError()
{
#ifdef Q_OS_UNIX
    std::fflush(stderr);
    HeldOutput = std::tmpfile();
    if (!HeldOutput)
        return;
    if (fileno(HeldOutput) <= STDERR_FILENO) {
        // Standard error was closed and the file took its place: nothing to hold.
        std::fclose(HeldOutput);
        HeldOutput = nullptr;
        return;
    }
    StandardErrorHeld = dup(STDERR_FILENO);
    if (StandardErrorHeld < 0 || dup2(fileno(HeldOutput), STDERR_FILENO) < 0) {
        if (StandardErrorHeld >= 0)
            close(StandardErrorHeld);
        StandardErrorHeld = -1;
        std::fclose(HeldOutput);
        HeldOutput = nullptr;
    }
#endif
}

// Gives standard error back, then writes firstLine, if any, and what was held.
void ReleaseStandardError(const char* firstLine)
{
#ifdef Q_OS_UNIX
    if (HeldOutput) {
        std::fflush(stderr);
        dup2(StandardErrorHeld, STDERR_FILENO);
        close(StandardErrorHeld);
        StandardErrorHeld = -1;
    }
#endif
    if (firstLine)
        std::fputs(firstLine, stderr);
#ifdef Q_OS_UNIX
    if (HeldOutput) {
        std::rewind(HeldOutput);
        char buffer[4096];
        std::size_t length;
        while ((length = std::fread(buffer, 1, sizeof buffer, HeldOutput)) > 0)
            std::fwrite(buffer, 1, length, stderr);
        std::fclose(HeldOutput);
        HeldOutput = nullptr;
    }
#endif
    std::fflush(stderr);
}

void StartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        MessageHandlerBefore(type, context, message);
        return;
    }
    ReleaseStandardError(NoDisplayLine);
    // Reinstalling is no cure for a missing display.
    QString detail = message;
    detail.remove(QStringLiteral(" Reinstalling the application may fix this problem."));
    std::fputs(qPrintable(qFormatLogMessage(type, context, detail)), stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
    std::fflush(stdout);
    // Qt is half built: nothing of it is torn down, nothing more is run.
    std::_Exit(1);
}

// The arguments for the application object, from the program's; called
// right before it is built.
int& StartUp(char** argv)
{
    static char fallbackName[] = "hopsumw";
    ProgramArguments[0] = argv && argv[0] ? argv[0] : fallbackName;
    ProgramArgumentCount = 1;
#ifdef Q_OS_WASM
    PrepareForPage();
#endif
    HoldStandardError();
    MessageHandlerBefore = qInstallMessageHandler(StartUpMessage);
    return ProgramArgumentCount;
}

// Called once the application object stands, with its platform open.
void StartedUp()
{
    qInstallMessageHandler(MessageHandlerBefore);
    ReleaseStandardError(nullptr);
}

}  // namespace

QString ApplicationTitle(const QString& executablePath)
{
    const QString name = QFileInfo(executablePath).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(StartUp(argc > 0 ? argv : nullptr), ProgramArguments)
{
    StartedUp();
#ifdef Q_OS_WASM
    // Emscripten names every program "this.program"; the program is the
    // script the page loads.
    setApplicationName(ApplicationTitle(QStringLiteral(HOPSUMW_PROGRAM_FILE)));
    LoadPageFont();
    // The page, not the program, goes on once the window has closed.
    connect(this, &QGuiApplication::lastWindowClosed, this, &AnnouncePageEnd);
#else
    setApplicationName(ApplicationTitle(applicationFilePath()));
#endif
    setWindowIcon(EmblemIcon());
    SetHandlerErrorSink(&TApplication::ShowError);
}

void TApplication::ShowError(const std::exception& error)
{
    // Errors arise in the main window's handlers; the box belongs to the
    // active window, or to the main window when none is active.
    const QPointer<QWidget> opener = activeWindow() ? activeWindow() : IBU_Calculator;
    const QString text = QString::fromUtf8(error.what()) + QLatin1Char('.');
    // The window the error arose in gets the keyboard back, with or without a
    // window manager to hand it over.
    const auto closed = [opener] {
        if (opener)
            opener->activateWindow();
    };
#ifdef Q_OS_WASM
    // The handler has ended before the box closes. One box serves every
    // error, as only one can be open; it goes with its owner.
    static QPointer<QMessageBox> box;
    if (!box || box->parentWidget() != opener.data()) {
        delete box;
        box = new QMessageBox(QMessageBox::Critical, applicationName(), text, QMessageBox::Ok, opener);
        box->setObjectName(QStringLiteral("ErrorBox"));
    }
    box->setText(text);
    ShowModal(box, closed);
#else
    QMessageBox box(QMessageBox::Critical, applicationName(), text, QMessageBox::Ok, opener);
    box.setObjectName(QStringLiteral("ErrorBox"));
    KeepOnScreen(&box, opener);
    box.exec();
    closed();
#endif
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
#ifdef Q_OS_WASM
    // Qt for WebAssembly would show it full screen, filling the page.
    IBU_Calculator->setVisible(true);
#else
    IBU_Calculator->show();
#endif
    // A program started by the user takes the keyboard, even on a desktop
    // with no window manager to hand it over; otherwise the first click in
    // the window would activate it and move the focus as activation does.
    IBU_Calculator->activateWindow();
#ifdef Q_OS_WASM
    ShowInPage(IBU_Calculator);
#endif
}

void TApplication::DestroyForms()
{
    delete AboutBox;
    AboutBox = nullptr;
    delete IBU_Calculator;
    IBU_Calculator = nullptr;
}
