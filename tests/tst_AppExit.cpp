// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The real executable, run as a separate process on the offscreen platform:
// how it ends, and the title it takes from its own file name. A test plugin
// (tst_AppDriverPlugin) plays the user inside it.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

struct RunResult {
    bool Finished;
    QProcess::ExitStatus Status;
    int Code;
    QString Output;       // standard output, then standard error
    QStringList Errors;   // the lines of standard error
};

// The lines of a program's output, whatever ends them.
QStringList Lines(const QByteArray& output)
{
    QStringList lines = QString::fromLocal8Bit(output).split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// Runs the program with the driver plugin doing action, on the offscreen
// platform at 96 DPI, in environment changed by edit.
RunResult Run(const QString& executable, const QByteArray& action, const QStringList& arguments = {},
              const std::function<void(QProcessEnvironment&)>& edit = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(HOPSUMW_DRIVER_DIR));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("hopsumwdriver"));
    environment.insert(QStringLiteral("HOPSUMW_DRIVE"), QString::fromLatin1(action));
    for (const char* scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"})
        environment.remove(QLatin1String(scaling));
    if (edit)
        edit(environment);
#ifdef HOPSUMW_LAUNCHER
    // The shim that qemu preloads into this test is of the target's kind; the
    // host's launcher and qemu would only complain that they cannot load it.
    environment.remove(QStringLiteral("LD_PRELOAD"));
#endif
    process.setProcessEnvironment(environment);
#ifdef HOPSUMW_LAUNCHER
    process.start(QStringLiteral(HOPSUMW_LAUNCHER), QStringList{executable} + arguments);
#else
    process.start(executable, arguments);
#endif
    const bool finished = process.waitForFinished(20000);
    if (!finished)
        process.kill(), process.waitForFinished();
    const QByteArray output = process.readAllStandardOutput();
    const QByteArray errors = process.readAllStandardError();
    return {finished, process.exitStatus(), process.exitCode(),
            QString::fromLocal8Bit(output + errors), Lines(errors)};
}

}  // namespace

class TestAppExit : public QObject {
    Q_OBJECT

private slots:
    void exitsWithStatusZero_data();
    void exitsWithStatusZero();
    void titleComesFromTheRunningFileName_data();
    void titleComesFromTheRunningFileName();
    void commandLineIsIgnored_data();
    void commandLineIsIgnored();
    void withoutADisplayOneLineAndStatusOne_data();
    void withoutADisplayOneLineAndStatusOne();
};

void TestAppExit::exitsWithStatusZero_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::newRow("Exit button") << QByteArray("exit");
    QTest::newRow("window close (Close, Alt+F4)") << QByteArray("close");
}

void TestAppExit::exitsWithStatusZero()
{
    QFETCH(QByteArray, action);
    const RunResult run = Run(QStringLiteral(HOPSUMW_EXE), action);
    QVERIFY2(run.Finished, qPrintable(run.Output));
    QVERIFY2(run.Output.contains(QStringLiteral("drove: ") + QString::fromLatin1(action)),
             qPrintable(run.Output));
    QCOMPARE(run.Status, QProcess::NormalExit);
    QCOMPARE(run.Code, 0);
}

void TestAppExit::titleComesFromTheRunningFileName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::newRow("as built") << "hopsumw" << "hopsumw";
    QTest::newRow("copy in upper case with extension") << "HOPSUMW.EXE" << "Hopsumw";
    QTest::newRow("copy in mixed case") << "HopSumW" << "Hopsumw";
}

void TestAppExit::titleComesFromTheRunningFileName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
#ifdef Q_OS_WIN
    // Windows starts only a file named with an executable's extension.
    if (!fileName.contains(QLatin1Char('.')))
        fileName += QStringLiteral(".exe");
#endif
    const QString copy = dir.filePath(fileName);
    QVERIFY(QFile::copy(QStringLiteral(HOPSUMW_EXE), copy));
    QVERIFY(QFile::setPermissions(copy, QFile::permissions(QStringLiteral(HOPSUMW_EXE))));

    const RunResult run = Run(copy, "title");
    QVERIFY2(run.Finished, qPrintable(run.Output));
    QVERIFY2(Lines(run.Output.toLocal8Bit()).contains(QStringLiteral("title: ") + title), qPrintable(run.Output));
    QCOMPARE(run.Code, 0);
}

void TestAppExit::commandLineIsIgnored_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList{};
    QTest::newRow("Qt's options") << QStringList{
        "-reverse", "-qwindowtitle", "Foo", "-qwindowgeometry", "300x200+0+0", "-platform", "minimal"};
    QTest::newRow("Qt's window options") << QStringList{
        "-reverse", "-qwindowtitle", "Foo", "-qwindowgeometry", "300x200+0+0"};
    QTest::newRow("Qt's options with two dashes") << QStringList{
        "--reverse", "--qwindowtitle", "Foo", "--qwindowgeometry", "300x200+0+0", "--platform", "minimal"};
    QTest::newRow("a file name and an unknown option") << QStringList{"brew.txt", "--help"};
}

// The program takes no command line: whatever it is given, the window has its
// designed caption, place, size and direction, on the platform the
// environment names, and the program ends as usual.
void TestAppExit::commandLineIsIgnored()
{
    QFETCH(QStringList, arguments);
    const RunResult run = Run(QStringLiteral(HOPSUMW_EXE), "layout", arguments);
    QVERIFY2(run.Finished, qPrintable(run.Output));
    const QStringList lines = Lines(run.Output.toLocal8Bit());
    QStringList missing;
    for (const char* expected : {"caption: HOPSUMW IBU Calculator", "frame: 100,44 520x375",
                                 "direction: left to right", "platform: offscreen", "drove: close"})
        if (!lines.contains(QLatin1String(expected)))
            missing << QLatin1String(expected);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no line \"%1\" in:\n%2")
                                               .arg(missing.join(QStringLiteral("\", \"")), run.Output)));
    QCOMPARE(run.Status, QProcess::NormalExit);
    QCOMPARE(run.Code, 0);
}

void TestAppExit::withoutADisplayOneLineAndStatusOne_data()
{
    using Edit = std::function<void(QProcessEnvironment&)>;
    QTest::addColumn<Edit>("edit");
    const auto noDisplay = [](QProcessEnvironment& environment) {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
    };
    QTest::newRow("neither DISPLAY nor WAYLAND_DISPLAY") << Edit(noDisplay);
    QTest::newRow("X11 platform named, no DISPLAY") << Edit([noDisplay](QProcessEnvironment& environment) {
        noDisplay(environment);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    });
    // No X server has display number 64999 (its TCP port would be past 65535).
    QTest::newRow("DISPLAY refuses the connection") << Edit([noDisplay](QProcessEnvironment& environment) {
        noDisplay(environment);
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":64999"));
    });
    QTest::newRow("WAYLAND_DISPLAY refuses the connection") << Edit([noDisplay](QProcessEnvironment& environment) {
        noDisplay(environment);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("hopsumw-test-no-compositor"));
    });
}

// With no display to open the program says so in its first line and ends
// with status 1, not with the abort of Qt's fatal message; Qt's detail may
// follow, without its advice to reinstall.
void TestAppExit::withoutADisplayOneLineAndStatusOne()
{
#ifdef Q_OS_WIN
    QSKIP("Windows always has a display");
#else
    using Edit = std::function<void(QProcessEnvironment&)>;
    QFETCH(Edit, edit);
    const RunResult run = Run(QStringLiteral(HOPSUMW_EXE), "exit", {}, edit);
    QVERIFY2(run.Finished, qPrintable(run.Output));
    QVERIFY2(!run.Errors.isEmpty(), qPrintable(run.Output));
    QCOMPARE(run.Errors.constFirst(),
             QStringLiteral("hopsumw: cannot open a display (set DISPLAY or WAYLAND_DISPLAY)"));
    QVERIFY2(!run.Output.contains(QStringLiteral("Reinstalling")), qPrintable(run.Output));
    QVERIFY2(!run.Output.contains(QStringLiteral("drove:")), qPrintable(run.Output));
    QCOMPARE(run.Status, QProcess::NormalExit);
    QCOMPARE(run.Code, 1);
#endif
}

QTEST_GUILESS_MAIN(TestAppExit)
#include "tst_AppExit.moc"
