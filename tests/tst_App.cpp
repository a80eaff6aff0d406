// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The application shell in process: the title rule, the windows it creates
// and shows, and the error box for an error that escapes a handler.
#include "About.h"
#include "App.h"
#include "IBU_Calculator.h"
#include "StateAndWindows.h"

#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// What the error box showed, read while it was open.
struct ErrorBoxSeen {
    bool Shown = false;
    QString Text;
    QString Title;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QStringList Buttons;
    QMessageBox::StandardButtons StandardButtons;
};

// Runs action; if a message box comes up meanwhile, reads it and presses
// its OK button with the mouse, as a user would.
ErrorBoxSeen WatchForErrorBox(const std::function<void()>& action)
{
    ErrorBoxSeen seen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (seen.Shown) {
            box->done(-1);  // pressing OK did not close it: do not hang the test
            return;
        }
        seen.Shown = true;
        seen.Text = box->text();
        seen.Title = box->windowTitle();
        seen.Icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            seen.Buttons << button->text();
            seen.StandardButtons |= box->standardButton(button);
        }
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

template <class T> T* Child(const char* name)
{
    T* child = IBU_Calculator->findChild<T*>(QLatin1String(name));
    if (!child)
        qFatal("main window has no %s", name);
    return child;
}

const char* const InputNames[] = {"EditQuantity", "EditAlpha", "EditTime", "EditGravity",
                                  "EditVolume"};

// Types a field's text as the user would; a text holding an exponent is
// pasted instead (Shift+Insert), the only way such a text reaches a field.
void Enter(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    if (text.contains(QLatin1Char('E'))) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        QTest::keyClicks(edit, text);
    }
    QCOMPARE(edit->text(), text);
}

void EnterAll(const QStringList& texts)
{
    for (int i = 0; i < 5; ++i)
        Enter(Child<QLineEdit>(InputNames[i]), texts[i]);
}

QStringList Inputs()
{
    QStringList texts;
    for (const char* name : InputNames)
        texts << Child<QLineEdit>(name)->text();
    return texts;
}

// The state an error must leave alone.
struct WindowState {
    QStringList Inputs;
    QString ThisAddition;
    QString Cumulative;
    bool CalculateEnabled, ContinueEnabled, ResetEnabled;
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

WindowState Snapshot()
{
    return {Inputs(), Child<QLineEdit>("ThisAdditionIBU")->text(),
            Child<QLineEdit>("CumulativeIBU")->text(),
            Child<QPushButton>("CalculateButton")->isEnabled(),
            Child<QPushButton>("ContinueButton")->isEnabled(),
            Child<QPushButton>("ResetButton")->isEnabled()};
}

void Press(const char* button)
{
    QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton);
}

// Presses Calculate under the error box watcher, so that an error the press
// should not raise closes its box and fails the test instead of leaving it
// open until the test runner's watchdog fires.
ErrorBoxSeen PressCalculate()
{
    return WatchForErrorBox([] { Press("CalculateButton"); });
}

}  // namespace

class TestApp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void titleFromExecutablePath_data();
    void titleFromExecutablePath();
    void noDisplayNameIsAppendedToCaptions();
    void bothWindowsCarryTheEmblem();
    void mainWindowOpensAsLaidOutWhateverStateWasAsked_data();
    void mainWindowOpensAsLaidOutWhateverStateWasAsked();

    void errorBoxForInvalidOperationChangesNothing();
    void errorBoxForPastedOverflowChangesNothing();
    void overflowInTheTotalKeepsWhatWasShown();

private:
    void VerifyErrorBox(const ErrorBoxSeen& seen, const QString& message);
    QRect DesignedGeometry;
};

void TestApp::initTestCase()
{
    TApplication::CreateForms();
    QVERIFY(IBU_Calculator && AboutBox);
    QVERIFY(!AboutBox->isVisible());
    TApplication::ShowMainForm();
    QVERIFY(QTest::qWaitForWindowActive(IBU_Calculator));
    DesignedGeometry = IBU_Calculator->frameGeometry();
}

void TestApp::cleanupTestCase()
{
    TApplication::DestroyForms();
    QVERIFY(!IBU_Calculator && !AboutBox);
}

void TestApp::init()
{
    // Every case starts a new brew in U.S. units.
    if (Child<QRadioButton>("MetricButton")->isChecked())
        QTest::mouseClick(Child<QRadioButton>("USButton"), Qt::LeftButton);
    Press("ResetButton");
    QVERIFY(Child<QPushButton>("CalculateButton")->isEnabled());
}

void TestApp::titleFromExecutablePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("lower case stays") << "hopsumw" << "hopsumw";
    QTest::newRow("upper case with extension") << "HOPSUMW.EXE" << "Hopsumw";
    QTest::newRow("mixed case, first letter kept") << "HopSumW" << "Hopsumw";
    QTest::newRow("lower first letter stays lower") << "hOPSUMW" << "hopsumw";
    QTest::newRow("directory dropped") << "/usr/local/bin/hopsumw" << "hopsumw";
    QTest::newRow("upper-case directory dropped") << "/OPT/HOPS/HOPSUMW.EXE" << "Hopsumw";
    QTest::newRow("relative directory") << "./build/app/HopSumW" << "Hopsumw";
    QTest::newRow("only the last extension goes") << "/tmp/HOP.SUM.EXE" << "Hop.sum";
    QTest::newRow("digits and underscores unchanged") << "IBU_CALC2" << "Ibu_calc2";
    QTest::newRow("non-ASCII letters lowered too") << "ÄBLE.EXE" << "Äble";
}

void TestApp::titleFromExecutablePath()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
}

void TestApp::noDisplayNameIsAppendedToCaptions()
{
    // The running test's own title follows the rule: the executable tst_App
    // (tst_App.exe on Windows) has the title tst_app.
    QCOMPARE(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(), QStringLiteral("tst_App"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("tst_app"));

    // Window systems append the display name to captions only when one was
    // set; while none is, it follows the application name.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Probe"));
    const QString displayName = QGuiApplication::applicationDisplayName();
    QCoreApplication::setApplicationName(name);
    QCOMPARE(displayName, QStringLiteral("Probe"));

    QCOMPARE(IBU_Calculator->windowTitle(), QStringLiteral("HOPSUMW IBU Calculator"));
}

void TestApp::bothWindowsCarryTheEmblem()
{
    const QImage emblem = Emblem().toImage().convertToFormat(QImage::Format_ARGB32);
    for (QWidget* window : {static_cast<QWidget*>(IBU_Calculator), static_cast<QWidget*>(AboutBox)}) {
        const QIcon icon = window->windowIcon();
        QVERIFY2(icon.availableSizes().contains(QSize(32, 32)), qPrintable(window->objectName()));
        QVERIFY2(icon.availableSizes().contains(QSize(128, 128)), qPrintable(window->objectName()));
        QCOMPARE(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32), emblem);
    }
}

void TestApp::mainWindowOpensAsLaidOutWhateverStateWasAsked_data()
{
    QTest::addColumn<Qt::WindowState>("asked");
    QTest::newRow("minimized") << Qt::WindowMinimized;
    QTest::newRow("maximized") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
}

void TestApp::mainWindowOpensAsLaidOutWhateverStateWasAsked()
{
    QFETCH(Qt::WindowState, asked);
    IBU_Calculator->hide();
    IBU_Calculator->setWindowState(asked);
    TApplication::ShowMainForm();
    QVERIFY(QTest::qWaitForWindowExposed(IBU_Calculator));
    QCOMPARE(IBU_Calculator->windowState(), Qt::WindowNoState);
    QTRY_COMPARE(IBU_Calculator->frameGeometry(), DesignedGeometry);
    IBU_Calculator->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(IBU_Calculator));
}

void TestApp::VerifyErrorBox(const ErrorBoxSeen& seen, const QString& message)
{
    QVERIFY2(seen.Shown, "no error box");
    QCOMPARE(seen.Text, message);
    QCOMPARE(seen.Title, QCoreApplication::applicationName());
    QCOMPARE(seen.Icon, QMessageBox::Critical);
    QCOMPARE(seen.StandardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.Buttons.size(), 1);
    QVERIFY(!QApplication::activeModalWidget());
    // The keyboard goes back to the window the error arose in.
    QTRY_VERIFY(IBU_Calculator->isActiveWindow());
}

void TestApp::errorBoxForInvalidOperationChangesNothing()
{
    EnterAll({"1", "5", "60", "1265", "5"});
    const WindowState before = Snapshot();
    const ErrorBoxSeen seen = PressCalculate();
    VerifyErrorBox(seen, QStringLiteral("Invalid floating point operation."));
    QCOMPARE(Snapshot(), before);

    // The program goes on: the next press with a sound gravity calculates.
    Enter(Child<QLineEdit>("EditGravity"), QStringLiteral("1.050"));
    const ErrorBoxSeen none = PressCalculate();
    QVERIFY2(!none.Shown, qPrintable(none.Text));
    QCOMPARE(Child<QLineEdit>("ThisAdditionIBU")->text(), QStringLiteral("17.0"));
    QCOMPARE(Child<QLineEdit>("CumulativeIBU")->text(), QStringLiteral("17.0"));
}

void TestApp::errorBoxForPastedOverflowChangesNothing()
{
    // An earlier addition, so that a total is on show.
    EnterAll({"1", "5", "60", "1.050", "5"});
    const ErrorBoxSeen none = PressCalculate();
    QVERIFY2(!none.Shown, qPrintable(none.Text));
    Press("ContinueButton");
    QCOMPARE(Child<QLineEdit>("CumulativeIBU")->text(), QStringLiteral("17.0"));

    // 9E99 is beyond the stored real's range: the first store fails.
    EnterAll({"9E99", "5", "60", "1.050", "5"});
    const WindowState before = Snapshot();
    const ErrorBoxSeen seen = PressCalculate();
    VerifyErrorBox(seen, QStringLiteral("Floating point overflow."));
    QCOMPARE(Snapshot(), before);
}

void TestApp::overflowInTheTotalKeepsWhatWasShown()
{
    // Metric, 1E34 grams at 2500 % alpha in one liter: a result near 1E38,
    // within the stored real's range, but two of them add up beyond it.
    // Worked out apart from this code, in exact rational arithmetic rounding
    // to 64 bits after every operation: the quantity stores as
    // 1.00000000000011765886E34; gravity 1 makes the gravity factor exactly 1
    // and the boil-time term rounds to 1, so the result is
    // quantity x 25 x 1.65 x 1000 / 4.15, which stores as
    // 9.939759036151875101558...E37 (exponent byte 255, the largest). From
    // 10^36 up all 18 digits show, in scientific form.
    QTest::mouseClick(Child<QRadioButton>("MetricButton"), Qt::LeftButton);
    const QStringList inputs{"1E34", "2500", "99999", "1", "1"};
    const QString result = QStringLiteral(" 9.93975903615187510E+0037");

    EnterAll(inputs);
    const ErrorBoxSeen none = PressCalculate();
    QVERIFY2(!none.Shown, qPrintable(none.Text));
    QCOMPARE(Child<QLineEdit>("ThisAdditionIBU")->text(), result);
    QCOMPARE(Child<QLineEdit>("CumulativeIBU")->text(), result);
    Press("ContinueButton");
    QCOMPARE(Child<QLineEdit>("ThisAdditionIBU")->text(), QString());

    EnterAll({"1E34", "2500", "99999", "1", "1"});
    const ErrorBoxSeen seen = PressCalculate();
    VerifyErrorBox(seen, QStringLiteral("Floating point overflow."));
    // The handler stopped at the total: this addition's result was already
    // shown and stays, the total and everything after it are untouched.
    QCOMPARE(Child<QLineEdit>("ThisAdditionIBU")->text(), result);
    QCOMPARE(Child<QLineEdit>("CumulativeIBU")->text(), result);
    QCOMPARE(Inputs(), inputs);
    QVERIFY(Child<QPushButton>("CalculateButton")->isEnabled());
    QVERIFY(!Child<QPushButton>("ContinueButton")->isEnabled());
}

int main(int argc, char* argv[])
{
    TApplication app(argc, argv);
    TestApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_App.moc"
