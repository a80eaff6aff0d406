// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// A Qt generic plugin that tst_AppExit loads into the real hopsumw (through
// QT_QPA_GENERIC_PLUGINS) to act as the user: once the main window is up it
// does what HOPSUMW_DRIVE names and prints what it did on standard output.
//   exit   press the Exit button
//   close  close the main window as the window system does for the window
//          menu's Close or Alt+F4
//   title  print the application title, then close as above
//   layout print the caption, the outer frame's place and size, the layout
//          direction and the platform, then close as above
//   session-exit, session-close
//          a whole session through key events: print the caption; brew two
//          additions and print the texts shown; type a gravity of 1265 and
//          print the error box, then press Enter on its OK; open About, ask
//          for it maximized and print its state and size, press Escape and
//          Enter and print whether the box was still open after each; print "picture" and wait until the file HOPSUMW_PICTURE_DONE
//          names exists; then press Exit, or close the window as above.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <functional>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

QWidget* MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("IBU_Calculator") && widget->isVisible()
            && widget->windowHandle() && widget->windowHandle()->isExposed())
            return widget;
    }
    return nullptr;
}

void Report(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Runs what once a modal box named name is shown and active, from within
// the modal loop that the key press opening it runs.
void WhenModal(const QString& name, std::function<void(QWidget*)> what)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, what] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != name || !modal->windowHandle()
            || !modal->windowHandle()->isExposed())
            return;
        poll->stop();
        poll->deleteLater();
        what(modal);
    });
    poll->start();
}

void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

// Types text into the focused control of window and presses Tab after each
// field, as "1\t5\t60" reads.
void Type(QWidget* window, const QString& text)
{
    for (QChar c : text) {
        if (c == u'\t')
            Key(window, Qt::Key_Tab);
        else
            QTest::keyClick(window->windowHandle(), c.toLatin1());
    }
}

QString Results(QWidget* main)
{
    const auto* addition = main->findChild<QLineEdit*>(QStringLiteral("ThisAdditionIBU"));
    const auto* total = main->findChild<QLineEdit*>(QStringLiteral("CumulativeIBU"));
    return (addition ? addition->text() : QStringLiteral("?")) + QStringLiteral(" / ")
        + (total ? total->text() : QStringLiteral("?"));
}

#ifdef Q_OS_WIN
// The window's text as Windows has it, which the taskbar button shows.
QString NativeText(QWidget* window)
{
    wchar_t text[256] = {};
    const int length = GetWindowTextW(reinterpret_cast<HWND>(window->winId()), text, 256);
    return QString::fromWCharArray(text, length);
}

// Minimizes the window and restores it, saying what Windows and Qt call the
// window in each state.
void MinimizeAndRestore(QWidget* main)
{
    main->showMinimized();
    (void)QTest::qWaitFor([main] { return main->isMinimized() && IsIconic(reinterpret_cast<HWND>(main->winId())); },
                    5000);
    Report(QStringLiteral("minimized: %1, text %2, caption %3")
               .arg(IsIconic(reinterpret_cast<HWND>(main->winId())) ? QStringLiteral("yes") : QStringLiteral("no"),
                    NativeText(main), main->windowTitle()));
    main->showNormal();
    (void)QTest::qWaitFor([main] { return !main->isMinimized() && !IsIconic(reinterpret_cast<HWND>(main->winId())); },
                    5000);
    Report(QStringLiteral("restored: text %1, caption %2").arg(NativeText(main), main->windowTitle()));
}
#endif

void Session(QWidget* main, bool closeAtEnd)
{
    Report(QStringLiteral("caption: ") + main->windowTitle());
    const QSize outer = main->frameGeometry().size();
    Report(QStringLiteral("outer size: %1x%2, framed: %3")
               .arg(outer.width()).arg(outer.height())
               .arg(main->frameGeometry() != main->geometry() ? QStringLiteral("yes") : QStringLiteral("no")));
    // From EditQuantity: five fields, the checked radio button, Calculate.
    Type(main, QStringLiteral("1\t5\t60\t1.050\t5\t\t"));
    Key(main, Qt::Key_Space);
    Report(QStringLiteral("addition 1: ") + Results(main));
    // No control has the focus now; Shift+Tab four times reaches Continue.
    for (int i = 0; i < 4; ++i)
        Key(main, Qt::Key_Backtab);
    Key(main, Qt::Key_Return);
    Type(main, QStringLiteral("1\t5\t15\t1.050\t\t\t"));
    Key(main, Qt::Key_Space);
    Report(QStringLiteral("addition 2: ") + Results(main));

    for (int i = 0; i < 4; ++i)
        Key(main, Qt::Key_Backtab);
    Key(main, Qt::Key_Return);
    Type(main, QStringLiteral("1\t5\t60\t1265\t\t\t"));
    WhenModal(QStringLiteral("ErrorBox"), [](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        Report(QStringLiteral("error box: ") + box->windowTitle() + QStringLiteral(" | ")
               + (message ? message->text() : QStringLiteral("?")));
        Key(box, Qt::Key_Return);
    });
    Key(main, Qt::Key_Space);
    Report(QStringLiteral("after the error: ") + Results(main)
           + (QApplication::activeModalWidget() ? QStringLiteral(", a box still open")
                                                : QStringLiteral(", no box open")));

    auto* about = main->findChild<QPushButton*>(QStringLiteral("AboutButton"));
    if (!about) {
        Report(QStringLiteral("no About button"));
        return;
    }
    about->setFocus(Qt::TabFocusReason);
    WhenModal(QStringLiteral("AboutBox"), [main](QWidget* box) {
        Report(QStringLiteral("about: shown, caption ") + box->windowTitle()
               + QStringLiteral(", client %1x%2").arg(box->width()).arg(box->height()));
        // A key sent to the main window's own surface while the box is open.
        auto fields = [main] {
            QString texts;
            for (const QLineEdit* edit : main->findChildren<QLineEdit*>())
                texts += edit->text() + u'|';
            return texts;
        };
        const QString before = fields();
        main->findChild<QLineEdit*>(QStringLiteral("EditVolume"))->setFocus();
        Key(main, Qt::Key_7);
        Report(QStringLiteral("about: main window ")
               + (fields() == before ? QStringLiteral("took no key") : QStringLiteral("took a key")));
        // What the maximize button of Qt's own window decoration asks for.
        box->windowHandle()->setWindowStates(Qt::WindowMaximized);
        QTest::qWait(500);
        Report(QStringLiteral("about after a maximize request: ")
               + (box->isMaximized() ? QStringLiteral("maximized") : QStringLiteral("normal"))
               + QStringLiteral(", client %1x%2").arg(box->width()).arg(box->height()));
        Key(box, Qt::Key_Escape);
        Report(QStringLiteral("about after Escape: ")
               + (box->isVisible() ? QStringLiteral("open") : QStringLiteral("closed")));
        Key(box, Qt::Key_Return);
        Report(QStringLiteral("about after Enter: ")
               + (box->isVisible() ? QStringLiteral("open") : QStringLiteral("closed")));
    });
    Key(main, Qt::Key_Return);

    Report(QStringLiteral("picture"));
    const QString done = qEnvironmentVariable("HOPSUMW_PICTURE_DONE");
    auto* wait = new QTimer;
    wait->setInterval(50);
    QObject::connect(wait, &QTimer::timeout, wait, [wait, done, main, closeAtEnd] {
        if (!done.isEmpty() && !QFile::exists(done))
            return;
        wait->stop();
        wait->deleteLater();
#ifdef Q_OS_WIN
        MinimizeAndRestore(main);
#endif
        if (closeAtEnd) {
            Report(QStringLiteral("drove: close"));
            main->windowHandle()->close();
        } else {
            Report(QStringLiteral("drove: exit"));
            if (auto* exitButton = main->findChild<QPushButton*>(QStringLiteral("ExitButton")))
                exitButton->click();
        }
    });
    wait->start();
}

class TDriver : public QObject {
public:
    TDriver()
    {
        Poll.setInterval(20);
        connect(&Poll, &QTimer::timeout, this, &TDriver::Drive);
        Poll.start();
    }

private:
    void Drive()
    {
        QWidget* main = MainWindow();
        if (!main)
            return;
        Poll.stop();
        const QByteArray action = qgetenv("HOPSUMW_DRIVE");
        if (action == "exit") {
            auto* exitButton = main->findChild<QPushButton*>(QStringLiteral("ExitButton"));
            Report(QStringLiteral("drove: exit"));
            if (exitButton)
                exitButton->click();
        } else if (action == "close" || action == "title") {
            if (action == "title")
                Report(QStringLiteral("title: ") + QCoreApplication::applicationName());
            Report(QStringLiteral("drove: close"));
            main->windowHandle()->close();
        } else if (action == "layout") {
            const QRect frame = main->frameGeometry();
            // The caption as the window system has it.
            Report(QStringLiteral("caption: ") + main->windowHandle()->title());
            Report(QStringLiteral("frame: %1,%2 %3x%4")
                       .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
            Report(QStringLiteral("direction: ")
                   + (main->layoutDirection() == Qt::LeftToRight ? QStringLiteral("left to right")
                                                                 : QStringLiteral("right to left")));
            Report(QStringLiteral("platform: ") + QGuiApplication::platformName());
            Report(QStringLiteral("drove: close"));
            main->windowHandle()->close();
        } else if (action == "session-exit" || action == "session-close") {
            Session(main, action == "session-close");
        } else {
            Report(QStringLiteral("drove: nothing for '%1'").arg(QString::fromLatin1(action)));
        }
    }

    QTimer Poll;
};

}  // namespace

class TAppDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "tst_AppDriverPlugin.json")
public:
    QObject* create(const QString&, const QString&) override { return new TDriver; }
};

#include "tst_AppDriverPlugin.moc"
