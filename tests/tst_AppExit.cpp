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

namespace {

struct RunResult {
    bool Finished;
    QProcess::ExitStatus Status;
    int Code;
    QString Output;

    // The lines the program wrote, whichever line ends its platform writes.
    QStringList Lines() const
    {
        QStringList lines = Output.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        }
        return lines;
    }
};

RunResult Run(const QString& executable, const QByteArray& action)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(HOPSUMW_DRIVER_DIR));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("hopsumwdriver"));
    environment.insert(QStringLiteral("HOPSUMW_DRIVE"), QString::fromLatin1(action));
    process.setProcessEnvironment(environment);
#ifdef HOPSUMW_LAUNCHER
    process.start(QStringLiteral(HOPSUMW_LAUNCHER), {executable});
#else
    process.start(executable, {});
#endif
    const bool finished = process.waitForFinished(20000);
    if (!finished)
        process.kill(), process.waitForFinished();
    return {finished, process.exitStatus(), process.exitCode(),
            QString::fromLocal8Bit(process.readAllStandardOutput()
                                   + process.readAllStandardError())};
}

}  // namespace

class TestAppExit : public QObject {
    Q_OBJECT

private slots:
    void exitsWithStatusZero_data();
    void exitsWithStatusZero();
    void titleComesFromTheRunningFileName_data();
    void titleComesFromTheRunningFileName();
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
    QVERIFY2(run.Lines().contains(QStringLiteral("title: ") + title), qPrintable(run.Output));
    QCOMPARE(run.Code, 0);
}

QTEST_GUILESS_MAIN(TestAppExit)
#include "tst_AppExit.moc"
