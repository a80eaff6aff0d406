// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "App.h"

#include "About.h"
#include "BoxKeeper.h"
#include "Browser.h"
#include "IBU_Calculator.h"
#include "StateAndWindows.h"
#include "WindowSystem.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The name a desktop shows with the window's icon when it is minimized and
// in the task list: Qt's icon text, and the window system's own name where
// it keeps one apart (X11's WM_ICON_NAME, which Qt leaves unset; on Windows
// the minimized window's text).
void SetIconName(QWidget* window, const QString& name)
{
    window->setWindowIconText(name);
    SetNativeIconName(window, name);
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
}

void TApplication::ShowError(const std::exception& error)
{
    // Errors arise in the main window's handlers; the box belongs to the
    // active window, or to the main window when none is active.
    const QPointer<QWidget> opener = activeWindow() ? activeWindow() : IBU_Calculator;
    const QString text = QString::fromUtf8(error.what()) + QLatin1Char('.');
    // The window the error arose in gets the keyboard back.
    const auto closed = [opener] { HandFocusBack(opener); };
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
    IBU_Calculator = new TIBU_Calculator(&TApplication::ShowError);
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
