// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The main window driven as a user drives it: mouse clicks on its controls and
// key presses delivered through its native window to whatever has the focus.
#include "About.h"
#include "FloatError.h"
#include "HandlerErrors.h"
#include "HopAddition.h"
#include "IBU_Calculator.h"
#include "RunsApart.h"
#include "StateAndWindows.h"
#include "WindowLayouts.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QtMath>
#include <QGroupBox>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// The error path the application gives the window: an error that ends a
// handler goes to the window's error sink, which the application makes its
// error box and these tests a record of the message.
QString LastFloatError;
int HandlerErrors = 0;

void RecordHandlerError(const std::exception& error)
{
    ++HandlerErrors;
    LastFloatError = dynamic_cast<const calc::FloatError*>(&error)
        ? QString::fromLatin1(error.what())
        : QStringLiteral("not an arithmetic fault: ") + QString::fromLatin1(error.what());
}

// Qt's warnings while it lives, recorded in place of being logged.
class TWarningRecord {
public:
    TWarningRecord() : Before(qInstallMessageHandler(Record)) { Current = this; }
    ~TWarningRecord()
    {
        qInstallMessageHandler(Before);
        Current = nullptr;
    }
    QStringList Warnings;

private:
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg && Current)
            Current->Warnings << message;
    }
    static inline TWarningRecord* Current = nullptr;
    const QtMessageHandler Before;
};

}  // namespace

// A caption's width in pixels, rounded up from its advance.
int CaptionWidth(const QLabel* label)
{
    return qCeil(QFontMetricsF(label->font()).horizontalAdvance(label->text()));
}

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void typicalBrew();
    void keyboardOnlyBrew();
    void keyFilter_data();
    void keyFilter();
    void keystrokeLag_data();
    void keystrokeLag();
    void buttonStates_data();
    void buttonStates();
    void unitSwitch();
    void metricReadsGrams();
    void unitChoiceKept_data();
    void unitChoiceKept();
    void calculateOutcomes_data();
    void calculateOutcomes();
    void tabOrder_data();
    void tabOrder();
    void radioTabStopFollowsTheCheckedButton_data();
    void radioTabStopFollowsTheCheckedButton();
    void inputMethodTextGoesThroughTheKeyPressHandler_data();
    void inputMethodTextGoesThroughTheKeyPressHandler();
    void inputMethodTextCountsAsAKeystroke();
    void fieldsTakeNoDropAndShowNoMenu_data();
    void fieldsTakeNoDropAndShowNoMenu();
    void noFocusAfterCalculate();
    void handlerErrorIsCaughtInTheHandler_data();
    void handlerErrorIsCaughtInTheHandler();
    void handlerErrorWithoutASinkGoesToStandardError_data();
    void handlerErrorWithoutASinkGoesToStandardError();
    void selectAllOnFocus_data();
    void selectAllOnFocus();
    void resultBoxesCopyButDoNotChange();
    void buttonKeys();
    void aboutFocus_data();
    void aboutFocus();
    void toolTips_data();
    void toolTips();
    void toolTipStaysWhileMouseRests();
    void toolTipSitsBelowTheButtonAtThePointer_data();
    void toolTipSitsBelowTheButtonAtThePointer();
    void accessibleNames();
    void windowFrameAndFont();
    void geometry_data();
    void geometry();

private:
    template <typename T>
    T* Control(const char* name) const
    {
        T* control = Window->findChild<T*>(QLatin1String(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    QLineEdit* Field(QChar letter) const;
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Type(const QString& text);
    void Click(QWidget* control);
    void Run(const QString& script);
    QString State() const;
    QString Buttons() const;
    QString Focus() const;

    std::unique_ptr<TIBU_Calculator> Window;
};

Q_DECLARE_METATYPE(Qt::Key)

void TestMainWindow::initTestCase()
{
    AboutBox = new TAboutBox;
}

void TestMainWindow::init()
{
    if (RunsApart())
        QSKIP("ctest runs it in an entry of its own");
    LastFloatError.clear();
    HandlerErrors = 0;
    QApplication::clipboard()->clear();
    Window = std::make_unique<TIBU_Calculator>(RecordHandlerError);
    Window->show();
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
}

void TestMainWindow::cleanup()
{
    QToolTip::hideText();
    Window.reset();
}

QLineEdit* TestMainWindow::Field(QChar letter) const
{
    switch (letter.unicode()) {
    case u'Q': return Window->EditQuantity;
    case u'A': return Window->EditAlpha;
    case u'T': return Window->EditTime;
    case u'G': return Window->EditGravity;
    case u'V': return Window->EditVolume;
    default: qFatal("no field %c", char(letter.unicode()));
    }
}

// Keys go to the native window, which hands them to the focused control the
// way the windowing system would.
void TestMainWindow::Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(Window->windowHandle(), key, modifiers);
}

void TestMainWindow::Type(const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(Window->windowHandle(), c.toLatin1());
}

void TestMainWindow::Click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

// A short script of user actions, separated by spaces:
//   Q=1.050     click into a field (Q A T G V) and type the text
//   !Calculate  click a push or radio button (Calculate Continue Reset About Exit US Metric)
//   V^2E38      click into a field, select all and paste the text with Shift+Insert
//   Q+BS        click into a field and press Backspace (also +Tab, +Enter, +Esc,
//               +Left, +CtrlH, +Ctrl[, +Ctrl\, +Ctrl], +Ctrl^, +Ctrl_, +CtrlSpace)
void TestMainWindow::Run(const QString& script)
{
    for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) {
        if (step.startsWith(u'!')) {
            const QString name = step.mid(1);
            QWidget* button = name == u"US" || name == u"Metric"
                ? static_cast<QWidget*>(Window->findChild<QRadioButton*>(name + QStringLiteral("Button")))
                : Window->findChild<QPushButton*>(name + QStringLiteral("Button"));
            QVERIFY2(button, qPrintable(step));
            Click(button);
            continue;
        }
        QLineEdit* field = Field(step.at(0));
        Click(field);
        const QString rest = step.mid(2);
        switch (step.at(1).unicode()) {
        case u'=':
            Type(rest);
            break;
        case u'^':
            QApplication::clipboard()->setText(rest);
            field->selectAll();
            Press(Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case u'+': {
            struct TNamedKey {
                const char16_t* Name;
                Qt::Key Key;
                Qt::KeyboardModifiers Modifiers;
            };
            const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
            const TNamedKey keys[] = {
                {u"BS", Qt::Key_Backspace, {}},
                {u"Tab", Qt::Key_Tab, {}},
                {u"Enter", Qt::Key_Return, {}},
                {u"Esc", Qt::Key_Escape, {}},
                {u"Left", Qt::Key_Left, {}},
                {u"CtrlH", Qt::Key_H, ctrl},
                {u"Ctrl[", Qt::Key_BracketLeft, ctrl},
                {u"Ctrl\\", Qt::Key_Backslash, ctrl},
                {u"Ctrl]", Qt::Key_BracketRight, ctrl},
                {u"Ctrl^", Qt::Key_AsciiCircum, ctrl | Qt::ShiftModifier},
                {u"Ctrl_", Qt::Key_Underscore, ctrl | Qt::ShiftModifier},
                {u"CtrlSpace", Qt::Key_Space, ctrl},
            };
            const auto named = std::find_if(std::begin(keys), std::end(keys),
                                             [&rest](const TNamedKey& k) { return rest == k.Name; });
            QVERIFY2(named != std::end(keys), qPrintable(step));
            Press(named->Key, named->Modifiers);
            break;
        }
        default:
            QFAIL(qPrintable(step));
        }
    }
}

// Calculate, Continue, Reset: E enabled, D disabled.
QString TestMainWindow::Buttons() const
{
    QString s;
    for (const QPushButton* b : {Window->CalculateButton, Window->ContinueButton, Window->ResetButton})
        s += b->isEnabled() ? u'E' : u'D';
    return s;
}

QString TestMainWindow::Focus() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("none");
}

QString TestMainWindow::State() const
{
    return QStringLiteral("%1|%2|%3|%4|%5 -> %6 / %7, %8, focus %9")
        .arg(Window->EditQuantity->text(), Window->EditAlpha->text(), Window->EditTime->text(),
             Window->EditGravity->text(), Window->EditVolume->text(),
             Window->ThisAdditionIBU->text(), Window->CumulativeIBU->text(), Buttons(), Focus());
}

void TestMainWindow::startState()
{
    QCOMPARE(State(), QStringLiteral("|||| ->  / , EDE, focus EditQuantity"));
    QVERIFY(Window->USButton->isChecked());
    QVERIFY(!Window->MetricButton->isChecked());
    QCOMPARE(Window->QuantityLabel->text(), QStringLiteral("Quantity of hops (ounces):"));
    QCOMPARE(Window->VolumeLabel->text(), QStringLiteral("Final volume (gallons):"));
    QCOMPARE(TotalIBU, calc::Real48{});
    QVERIFY(!MetricUnits);

    // Calculate with empty fields does nothing, and clicking the checked U.S.
    // button runs no handler (the captions keep their colons).
    Run("!Calculate !US");
    QCOMPARE(State(), QStringLiteral("|||| ->  / , EDE, focus USButton"));
    QCOMPARE(Window->QuantityLabel->text(), QStringLiteral("Quantity of hops (ounces):"));
    QCOMPARE(Window->VolumeLabel->text(), QStringLiteral("Final volume (gallons):"));
    QVERIFY(LastFloatError.isEmpty());
}

void TestMainWindow::typicalBrew()
{
    Run("Q=1 A=5 T=60 G=1.050 V=5");
    QCOMPARE(State(), QStringLiteral("1|5|60|1.050|5 ->  / , EDE, focus EditVolume"));

    Run("!Calculate");
    QCOMPARE(State(), QStringLiteral("||||5 -> 17.0 / 17.0, DEE, focus none"));
    QCOMPARE(TotalIBU.Bytes, (std::array<std::uint8_t, 6>{0x85, 0x01, 0x5C, 0x6C, 0xF8, 0x07}));

    Run("!Continue");
    QCOMPARE(State(), QStringLiteral("||||5 ->  / 17.0, EDE, focus EditQuantity"));

    Type("1");
    Press(Qt::Key_Tab);
    Type("5");
    Press(Qt::Key_Tab);
    Type("15");
    Press(Qt::Key_Tab);
    Type("1.050");
    QCOMPARE(State(), QStringLiteral("1|5|15|1.050|5 ->  / 17.0, EDE, focus EditGravity"));

    Run("!Calculate");
    QCOMPARE(State(), QStringLiteral("||||5 -> 8.4 / 25.4, DEE, focus none"));

    Run("!Reset");
    QCOMPARE(State(), QStringLiteral("|||| ->  / , EDD, focus EditQuantity"));
    QCOMPARE(TotalIBU, calc::Real48{});
    QVERIFY(LastFloatError.isEmpty());
}

// Everything reachable without the mouse, as with a screen reader.
void TestMainWindow::keyboardOnlyBrew()
{
    for (const char* value : {"1", "5", "60", "1.050", "5"}) {
        Type(QLatin1String(value));
        Press(Qt::Key_Tab);
    }
    QCOMPARE(Focus(), QStringLiteral("USButton"));
    Press(Qt::Key_Tab);
    QCOMPARE(Focus(), QStringLiteral("CalculateButton"));
    Press(Qt::Key_Space);
    QCOMPARE(State(), QStringLiteral("||||5 -> 17.0 / 17.0, DEE, focus none"));

    // From nowhere, Shift+Tab walks back from the end: Exit, About, Reset, Continue.
    for (int i = 0; i < 4; ++i)
        Press(Qt::Key_Backtab);
    QCOMPARE(Focus(), QStringLiteral("ContinueButton"));
    Press(Qt::Key_Return);
    QCOMPARE(State(), QStringLiteral("||||5 ->  / 17.0, EDE, focus EditQuantity"));
}

void TestMainWindow::keyFilter_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const auto none = Qt::KeyboardModifiers(Qt::NoModifier);
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("letter x") << Qt::Key_X << none << false << "12" << "127";
    QTest::newRow("capital X") << Qt::Key_X << shift << false << "12" << "127";
    QTest::newRow("letter e") << Qt::Key_E << none << false << "12" << "127";
    QTest::newRow("space") << Qt::Key_Space << none << false << "12" << "127";
    QTest::newRow("minus") << Qt::Key_Minus << none << false << "12" << "127";
    QTest::newRow("plus") << Qt::Key_Plus << none << false << "12" << "127";
    QTest::newRow("comma") << Qt::Key_Comma << none << false << "12" << "127";
    QTest::newRow("Enter") << Qt::Key_Return << none << false << "12" << "127";
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << false << "12" << "127";
    QTest::newRow("Escape") << Qt::Key_Escape << none << false << "12" << "127";
    QTest::newRow("digit 3") << Qt::Key_3 << none << false << "12" << "1237";
    QTest::newRow("keypad 3") << Qt::Key_3 << Qt::KeyboardModifiers(Qt::KeypadModifier) << false << "12" << "1237";
    QTest::newRow("point") << Qt::Key_Period << none << false << "12" << "12.7";
    QTest::newRow("Backspace") << Qt::Key_Backspace << none << false << "12" << "17";
    // Ctrl+H types the backspace character, and the field deletes as for Backspace.
    QTest::newRow("Ctrl+H deletes as Backspace") << Qt::Key_H << ctrl << false << "12" << "17";
    QTest::newRow("Ctrl+H at the start deletes nothing") << Qt::Key_H << ctrl << true << "12" << "712";
    QTest::newRow("sixth character") << Qt::Key_6 << none << false << "12345" << "12345";
    QTest::newRow("Home (caret moves)") << Qt::Key_Home << none << false << "12" << "712";
    QTest::newRow("Delete at the start") << Qt::Key_Delete << none << true << "12" << "72";
    QTest::newRow("Ctrl+Delete delete word") << Qt::Key_Delete << ctrl << true << "12" << "712";
    QTest::newRow("Ctrl+Right word move") << Qt::Key_Right << ctrl << true << "12" << "127";
    QTest::newRow("Ctrl+1") << Qt::Key_1 << ctrl << false << "12" << "127";
    QTest::newRow("Left (caret moves)") << Qt::Key_Left << none << false << "12" << "172";
    QTest::newRow("Shift+Insert pastes") << Qt::Key_Insert << shift << false << "12" << "1297";
    // Ctrl+letter arrives as a control character and is discarded: none of
    // the edit box's own Ctrl commands acts.
    QTest::newRow("Ctrl+A select all") << Qt::Key_A << ctrl << false << "12" << "127";
    QTest::newRow("Ctrl+Z undo") << Qt::Key_Z << ctrl << false << "12" << "127";
    QTest::newRow("Ctrl+Y redo") << Qt::Key_Y << ctrl << false << "12" << "127";
    QTest::newRow("Ctrl+Shift+Z redo") << Qt::Key_Z << (ctrl | shift) << false << "12" << "127";
    QTest::newRow("Ctrl+C copy") << Qt::Key_C << ctrl << false << "12" << "127";
    QTest::newRow("Ctrl+X cut") << Qt::Key_X << ctrl << false << "12" << "127";
    QTest::newRow("Ctrl+V paste") << Qt::Key_V << ctrl << false << "12" << "127";
    QTest::newRow("Ctrl+U delete line") << Qt::Key_U << ctrl << false << "12" << "127";
    QTest::newRow("Ctrl+K delete to end") << Qt::Key_K << ctrl << false << "12" << "127";
    QTest::newRow("Ctrl+Backspace delete word") << Qt::Key_Backspace << ctrl << false << "12" << "127";
    QTest::newRow("Alt+Backspace undo") << Qt::Key_Backspace << Qt::KeyboardModifiers(Qt::AltModifier) << false << "12" << "127";
    // The control characters past Ctrl+Z and Ctrl+Space's space are discarded too.
    QTest::newRow("Ctrl+[") << Qt::Key_BracketLeft << ctrl << false << "12" << "127";
    QTest::newRow("Ctrl+\\") << Qt::Key_Backslash << ctrl << false << "12" << "127";
    QTest::newRow("Ctrl+]") << Qt::Key_BracketRight << ctrl << false << "12" << "127";
    QTest::newRow("Ctrl+^") << Qt::Key_AsciiCircum << (ctrl | shift) << false << "12" << "127";
    QTest::newRow("Ctrl+_") << Qt::Key_Underscore << (ctrl | shift) << false << "12" << "127";
    QTest::newRow("Ctrl+Space") << Qt::Key_Space << ctrl << false << "12" << "127";
}

// Each key is pressed in each of the five fields in turn, the field holding
// `before` with the caret at its end (or, for atStart, after Home); then a 7
// is typed, which shows where the caret and any selection are. The clipboard
// holds "9". No button may be pressed, the clipboard must keep its text and
// the field its focus. The fields typed earlier keep their texts, so the
// last field sees all five filled.
void TestMainWindow::keyFilter()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, atStart);
    QFETCH(QString, before);
    QFETCH(QString, after);

    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton* b : Window->ButtonBox->findChildren<QPushButton*>())
        spies.push_back(std::make_unique<QSignalSpy>(b, &QPushButton::clicked));

    for (const QChar letter : QStringLiteral("QATGV")) {
        QLineEdit* field = Field(letter);
        // Texts carry the field's name, so a failure says which field it was.
        const auto named = [field](const QString& text) {
            return field->objectName() + QStringLiteral(" \"") + text + u'"';
        };
        QApplication::clipboard()->setText(QStringLiteral("9"));
        Run(letter + QStringLiteral("=") + before);
        QCOMPARE(named(field->text()), named(before));
        QCOMPARE(field->cursorPosition(), before.size());

        if (atStart)
            Press(Qt::Key_Home);
        Press(key, modifiers);
        Type("7");
        QCOMPARE(named(field->text()), named(after));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("9"));
        QCOMPARE(Focus(), field->objectName());
        for (const auto& spy : spies)
            QCOMPARE(spy->count(), 0);
    }
}

// The KeyPress handler looks at the fields before its key takes effect.
// After a Calculate (Calculate disabled, volume kept as "12.50") the other four
// fields are typed again, gravity last as "1": all five are filled, but
// Calculate stays disabled until one more key reaches a handler.
void TestMainWindow::keystrokeLag_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("fields");

    QTest::newRow("nothing more") << "" << "DEE" << "1|5|60|1|12.50";
    QTest::newRow("a digit in gravity") << "G=0" << "EEE" << "1|5|60|10|12.50";
    QTest::newRow("a discarded letter in quantity") << "Q=x" << "EEE" << "1|5|60|1|12.50";
    QTest::newRow("backspace in the one-character gravity") << "G+BS" << "EEE" << "1|5|60||12.50";
    QTest::newRow("Ctrl+H in the one-character gravity") << "G+CtrlH" << "EEE" << "1|5|60||12.50";
    QTest::newRow("sixth character in the full volume") << "V=7" << "EEE" << "1|5|60|1|12.50";
    // Enter and Escape are characters for the handler, which discards them.
    QTest::newRow("Enter in gravity reaches the handler") << "G+Enter" << "EEE" << "1|5|60|1|12.50";
    QTest::newRow("Escape in quantity reaches the handler") << "Q+Esc" << "EEE" << "1|5|60|1|12.50";
    // So do the control characters 27 to 31 and Ctrl+Space's space.
    QTest::newRow("Ctrl+[ in quantity reaches the handler") << "Q+Ctrl[" << "EEE" << "1|5|60|1|12.50";
    QTest::newRow("Ctrl+\\ in alpha reaches the handler") << "A+Ctrl\\" << "EEE" << "1|5|60|1|12.50";
    QTest::newRow("Ctrl+] in time reaches the handler") << "T+Ctrl]" << "EEE" << "1|5|60|1|12.50";
    QTest::newRow("Ctrl+^ in gravity reaches the handler") << "G+Ctrl^" << "EEE" << "1|5|60|1|12.50";
    QTest::newRow("Ctrl+_ in volume reaches the handler") << "V+Ctrl_" << "EEE" << "1|5|60|1|12.50";
    QTest::newRow("Ctrl+Space in gravity reaches the handler") << "G+CtrlSpace" << "EEE" << "1|5|60|1|12.50";
    QTest::newRow("Tab reaches no handler") << "G+Tab" << "DEE" << "1|5|60|1|12.50";
    QTest::newRow("arrow key reaches no handler") << "G+Left" << "DEE" << "1|5|60|1|12.50";
    QTest::newRow("pasted text reaches no handler") << "A^7" << "DEE" << "1|7|60|1|12.50";
}

void TestMainWindow::keystrokeLag()
{
    QFETCH(QString, key);
    QFETCH(QString, buttons);
    QFETCH(QString, fields);

    Run("Q=1 A=5 T=60 G=1.050 V=12.50 !Calculate");
    QCOMPARE(Buttons(), QStringLiteral("DEE"));
    Run("Q=1 A=5 T=60 G=1");
    Run(key);
    QCOMPARE(Buttons(), buttons);
    QCOMPARE(State().section(u' ', 0, 0), fields);
}

void TestMainWindow::buttonStates_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("buttons");

    const char* brew = "Q=1 A=5 T=60 G=1.050 V=5";
    const QString calculated = QLatin1String(brew) + QLatin1String(" !Calculate");
    QTest::newRow("window created") << "" << "" << "EDE";
    QTest::newRow("Calculate with a result") << brew << "!Calculate" << "DEE";
    QTest::newRow("Calculate without a result") << "!Reset" << "!Calculate" << "EDD";
    QTest::newRow("Calculate ending in an error") << "!Reset Q=1 A=5 T=60 G=1265 V=5" << "!Calculate" << "EDD";
    QTest::newRow("Continue") << calculated << "!Continue" << "EDE";
    QTest::newRow("Reset") << calculated << "!Reset" << "EDD";
    QTest::newRow("key while all filled") << calculated + " Q=1 A=5 T=60 G=1" << "T=0" << "EEE";
    QTest::newRow("key while all filled after Reset") << "!Reset Q=1 A=5 T=60 G=1 V=5" << "V+BS" << "EDE";
    QTest::newRow("About") << calculated << "!About" << "DEE";
    QTest::newRow("Metric") << calculated << "!Metric" << "DEE";
    QTest::newRow("U.S. after Metric") << calculated + " !Metric" << "!US" << "DEE";
    QTest::newRow("key while a field is empty") << "!Reset" << "Q=1" << "EDD";
    QTest::newRow("discarded key while a field is empty") << calculated << "Q=x" << "DEE";
    // After Reset and the five fields typed, Reset is still disabled: the
    // last field's keystroke saw it empty. Calculate enables it; one more key
    // would have done so before.
    QTest::newRow("Calculate after Reset and five fields") << "!Reset Q=1 A=5 T=60 G=1.050 V=5" << "!Calculate" << "DEE";
    QTest::newRow("Calculate after Reset, five fields and one more key")
        << "!Reset Q=1 A=5 T=60 G=1.050 V=5 V=0" << "!Calculate" << "DEE";
}

void TestMainWindow::buttonStates()
{
    QFETCH(QString, before);
    QFETCH(QString, event);
    QFETCH(QString, buttons);

    QTimer closer;
    connect(&closer, &QTimer::timeout, [] {
        if (AboutBox->isVisible())
            AboutBox->reject();
    });
    closer.start(50);

    Run(before);
    const QString error = LastFloatError;
    Run(event);
    QCOMPARE(Buttons(), buttons);
    if (QTest::currentDataTag() == QByteArray("Calculate ending in an error"))
        QCOMPARE(LastFloatError, QStringLiteral("Invalid floating point operation"));
    else
        QCOMPARE(LastFloatError, error);
}

void TestMainWindow::unitSwitch()
{
    const int quantityLeft = Window->QuantityLabel->x();
    const int volumeLeft = Window->VolumeLabel->x();
    const int quantityWidth = Window->QuantityLabel->width();

    Run("!Metric");
    QVERIFY(MetricUnits);
    QVERIFY(!Window->USButton->isChecked());
    QCOMPARE(Window->QuantityLabel->text(), QStringLiteral("Quantity of hops (grams)"));
    QCOMPARE(Window->VolumeLabel->text(), QStringLiteral("Final volume (liters)"));
    // The labels keep their left edge and fit their new, shorter captions.
    QCOMPARE(Window->QuantityLabel->x(), quantityLeft);
    QCOMPARE(Window->VolumeLabel->x(), volumeLeft);
    QVERIFY(Window->QuantityLabel->width() < quantityWidth);
    for (const QLabel* l : {Window->QuantityLabel, Window->VolumeLabel})
        QCOMPARE(l->width(), CaptionWidth(l));

    Run("!US");
    QVERIFY(!MetricUnits);
    QCOMPARE(Window->QuantityLabel->text(), QStringLiteral("Quantity of hops (ounces)"));
    QCOMPARE(Window->VolumeLabel->text(), QStringLiteral("Final volume (gallons)"));
    QCOMPARE(Window->QuantityLabel->x(), quantityLeft);
    for (const QLabel* l : {Window->QuantityLabel, Window->VolumeLabel})
        QCOMPARE(l->width(), CaptionWidth(l));

    // Space on the focused, unchecked radio button checks it.
    Window->MetricButton->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    QVERIFY(MetricUnits);
    QCOMPARE(Window->QuantityLabel->text(), QStringLiteral("Quantity of hops (grams)"));
}

// 1 oz in 19 gal gives 4.5 IBU; 1 g in 19 l gives 0.6 (28 g and 19 l give 17.0).
void TestMainWindow::metricReadsGrams()
{
    Run("Q=1 A=5 T=60 G=1.050 V=19 !Metric !Calculate");
    QCOMPARE(State(), QStringLiteral("||||19 -> 0.6 / 0.6, DEE, focus none"));
    Run("!Continue Q=28 A=5 T=60 G=1.050 !Calculate");
    QCOMPARE(State(), QStringLiteral("||||19 -> 17.0 / 17.6, DEE, focus none"));
    Run("!Continue Q=1 A=5 T=60 G=1.050 !US !Calculate");
    QCOMPARE(State(), QStringLiteral("||||19 -> 4.5 / 22.1, DEE, focus none"));
}

// After `before`, the event must leave the unit choice alone: the flag, the
// radio buttons, the two captions, and how the next Calculate reads the
// quantity and volume (1 g in 19 l gives 0.6, 1 oz in 19 gal gives 4.5).
void TestMainWindow::unitChoiceKept_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("metric");
    QTest::addColumn<QString>("quantityCaption");
    QTest::addColumn<QString>("volumeCaption");
    QTest::addColumn<QString>("shown");

    const QString metricBrew = QStringLiteral("!Metric Q=1 A=5 T=60 G=1.050 V=19 !Calculate");
    const QString brew = QStringLiteral("Q=1 A=5 T=60 G=1.050 V=19 !Calculate");
    QTest::newRow("Reset does not change the unit choice")
        << metricBrew << "!Reset" << brew << true
        << "Quantity of hops (grams)" << "Final volume (liters)" << "0.6";
    QTest::newRow("Reset after switching back keeps U.S. and the captions without colon")
        << "!Metric !US" << "!Reset" << brew << false
        << "Quantity of hops (ounces)" << "Final volume (gallons)" << "4.5";
    QTest::newRow("Reset at start keeps U.S. and the captions with colon")
        << "" << "!Reset" << brew << false
        << "Quantity of hops (ounces):" << "Final volume (gallons):" << "4.5";
    QTest::newRow("Continue does not change the unit choice")
        << metricBrew << "!Continue" << "Q=1 A=5 T=60 G=1.050 !Calculate" << true
        << "Quantity of hops (grams)" << "Final volume (liters)" << "0.6";
}

void TestMainWindow::unitChoiceKept()
{
    QFETCH(QString, before);
    QFETCH(QString, event);
    QFETCH(QString, then);
    QFETCH(bool, metric);
    QFETCH(QString, quantityCaption);
    QFETCH(QString, volumeCaption);
    QFETCH(QString, shown);

    Run(before);
    Run(event);
    QCOMPARE(MetricUnits, metric);
    QCOMPARE(Window->MetricButton->isChecked(), metric);
    QCOMPARE(Window->USButton->isChecked(), !metric);
    QCOMPARE(Window->QuantityLabel->text(), quantityCaption);
    QCOMPARE(Window->VolumeLabel->text(), volumeCaption);
    Run(then);
    QCOMPARE(Window->ThisAdditionIBU->text(), shown);
}

// A brew of 17.0 is followed by Continue and a second addition whose fields
// are given by the row; the row says what the second Calculate leaves.
void TestMainWindow::calculateOutcomes_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("error");

    const QString unchanged = QStringLiteral(" ->  / 17.0, EDE, focus CalculateButton");
    QTest::newRow("gravity 1264 gives 0.0")
        << "Q=1 A=5 T=60 G=1264" << "||||5 -> 0.0 / 17.0, DEE, focus none" << "";
    QTest::newRow("gravity 1265 is an invalid operation")
        << "Q=1 A=5 T=60 G=1265" << "1|5|60|1265|5" + unchanged << "Invalid floating point operation";
    QTest::newRow("two points make a field zero")
        << "Q=1.2. A=5 T=60 G=1.050" << "1.2.|5|60|1.050|5" + unchanged << "";
    QTest::newRow("time 0 gives no result")
        << "Q=1 A=5 T=0 G=1.050" << "1|5|0|1.050|5" + unchanged << "";
    QTest::newRow("pasted 2E38 overflows")
        << "Q^2E38 A=5 T=60 G=1.050" << "2E38|5|60|1.050|5" + unchanged << "Floating point overflow";
    // In U.S. units the quantity is converted before the fields are checked:
    // its store overflows although alpha or the volume gives no result.
    QTest::newRow("pasted 1E38 ounces overflow before alpha 0 is seen")
        << "Q^1E38 A=0 T=60 G=1.050" << "1E38|0|60|1.050|5" + unchanged << "Floating point overflow";
    QTest::newRow("pasted 1E38 ounces overflow before volume 0 is seen")
        << "Q^1E38 A=5 T=60 G=1.050 V^0" << "1E38|5|60|1.050|0" + unchanged << "Floating point overflow";
    QTest::newRow("pasted exponent form is read")
        << "Q^1e0 A=5 T=60 G=1.050" << "||||5 -> 17.0 / 34.0, DEE, focus none" << "";
    QTest::newRow("paste is cut to five characters")
        << "Q^0.5000001 A=5 T=60 G=1.050" << "||||5 -> 8.5 / 25.5, DEE, focus none" << "";
}

void TestMainWindow::calculateOutcomes()
{
    QFETCH(QString, fields);
    QFETCH(QString, state);
    QFETCH(QString, error);

    Run("Q=1 A=5 T=60 G=1.050 V=5 !Calculate !Continue");
    const calc::Real48 total = TotalIBU;
    Run(fields);
    Run("!Calculate");
    QCOMPARE(State(), state);
    QCOMPARE(LastFloatError, error);
    if (!error.isEmpty() || state.endsWith(u"CalculateButton"))
        QCOMPARE(TotalIBU, total);
}

void TestMainWindow::tabOrder_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("order");

    const QStringList forward{"EditAlpha",       "EditTime",    "EditGravity", "EditVolume",
                              "USButton",        "CalculateButton", "ResetButton", "AboutButton",
                              "ExitButton",      "EditQuantity"};
    QTest::newRow("at start") << "" << false << forward;
    QStringList back = forward;
    std::reverse(back.begin(), back.end());
    back.removeFirst();
    back << "EditQuantity";
    QTest::newRow("backwards at start") << "" << true << back;
    QStringList metric = forward;
    metric.replace(metric.indexOf("USButton"), "MetricButton");
    QTest::newRow("Metric checked") << "!Metric Q=" << false << metric;
    QStringList metricBack = back;
    metricBack.replace(metricBack.indexOf("USButton"), "MetricButton");
    QTest::newRow("backwards with Metric checked") << "!Metric Q=" << true << metricBack;
    QTest::newRow("Continue enabled, Calculate disabled")
        << "Q=1 A=5 T=60 G=1.050 V=5 !Calculate Q=" << false
        << QStringList{"EditAlpha", "EditTime", "EditGravity", "EditVolume", "USButton",
                       "ContinueButton", "ResetButton", "AboutButton", "ExitButton", "EditQuantity"};
}

// Tab from EditQuantity once round the window; the result boxes, the group
// boxes, the unchecked radio button and disabled buttons are no tab stops.
void TestMainWindow::tabOrder()
{
    QFETCH(QString, before);
    QFETCH(bool, backwards);
    QFETCH(QStringList, order);

    Run(before);
    Window->EditQuantity->setFocus();
    QCOMPARE(Focus(), QStringLiteral("EditQuantity"));
    QStringList walked;
    for (qsizetype i = 0; i < order.size(); ++i) {
        Press(backwards ? Qt::Key_Backtab : Qt::Key_Tab);
        walked << Focus();
    }
    QCOMPARE(walked, order);
}

void TestMainWindow::radioTabStopFollowsTheCheckedButton_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("metric");

    // Steps from EditQuantity: Tab, Backtab, Down, Up, Space, or a click on a
    // control (by name); `focus` is the focused control after each step, and
    // `metric` whether Metric is checked at the end.
    QTest::newRow("Down to Metric, then Tab and Shift+Tab")
        << "Tab Tab Tab Tab Tab Down Tab Backtab"
        << "EditAlpha EditTime EditGravity EditVolume USButton MetricButton CalculateButton USButton"
        << false;
    QTest::newRow("Down to Metric, Tab from EditVolume")
        << "Tab Tab Tab Tab Tab Down EditVolume Tab"
        << "EditAlpha EditTime EditGravity EditVolume USButton MetricButton EditVolume USButton"
        << false;
    QTest::newRow("Down to Metric, then Shift+Tab leaves the group")
        << "Tab Tab Tab Tab Tab Down Backtab Tab"
        << "EditAlpha EditTime EditGravity EditVolume USButton MetricButton EditVolume USButton"
        << false;
    QTest::newRow("Down and Up again, then Tab")
        << "Tab Tab Tab Tab Tab Down Up Tab Backtab"
        << "EditAlpha EditTime EditGravity EditVolume USButton MetricButton USButton CalculateButton USButton"
        << false;
    QTest::newRow("Space on Metric moves the stop to it")
        << "Tab Tab Tab Tab Tab Down Space EditVolume Tab Tab Backtab"
        << "EditAlpha EditTime EditGravity EditVolume USButton MetricButton MetricButton EditVolume MetricButton CalculateButton MetricButton"
        << true;
    QTest::newRow("Metric clicked, Up to U.S., then Tab leaves the group")
        << "MetricButton Up Tab Backtab"
        << "MetricButton USButton CalculateButton MetricButton" << true;
    QTest::newRow("Metric clicked, Up to U.S., then Shift+Tab leaves the group")
        << "MetricButton Up Backtab Tab"
        << "MetricButton USButton EditVolume MetricButton" << true;
    QTest::newRow("Metric then U.S. clicked")
        << "MetricButton USButton EditVolume Tab Tab Backtab"
        << "MetricButton USButton EditVolume USButton CalculateButton USButton" << false;
    QTest::newRow("U.S. clicked while checked, then Down")
        << "USButton Down CalculateButton Backtab"
        << "USButton MetricButton CalculateButton USButton" << false;
}

// The checked radio button is the group's one tab stop in every sequence of
// arrows, clicks and Space; arrows alone never change the units.
void TestMainWindow::radioTabStopFollowsTheCheckedButton()
{
    QFETCH(QString, steps);
    QFETCH(QString, focus);
    QFETCH(bool, metric);

    QStringList walked;
    for (const QString& step : steps.split(u' ')) {
        if (step == u"Tab")
            Press(Qt::Key_Tab);
        else if (step == u"Backtab")
            Press(Qt::Key_Backtab);
        else if (step == u"Down")
            Press(Qt::Key_Down);
        else if (step == u"Up")
            Press(Qt::Key_Up);
        else if (step == u"Space")
            Press(Qt::Key_Space);
        else
            Click(Control<QWidget>(qPrintable(step)));
        walked << Focus();
    }
    QCOMPARE(walked.join(u' '), focus);
    QCOMPARE(MetricUnits, metric);
    QCOMPARE(Window->MetricButton->isChecked(), metric);
}

void TestMainWindow::inputMethodTextGoesThroughTheKeyPressHandler_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("after");

    QTest::newRow("dead acute and e compose to a letter") << QStringLiteral("\u00e9") << "" << "1";
    QTest::newRow("compose sequence gives a fraction") << QStringLiteral("\u00bd") << "" << "1";
    QTest::newRow("digit committed by an input method") << "5" << "" << "15";
    QTest::newRow("digits and a letter in one commit") << "2x." << "" << "12.";
    QTest::newRow("full-width digit") << QStringLiteral("\uff13") << "" << "1";
    QTest::newRow("text still being composed is not shown") << "" << QStringLiteral("\u00b4") << "1";
    QTest::newRow("commit past the length limit") << "23456" << "" << "12345";
}

// EditQuantity holds "1" with the caret at its end when an input method
// delivers its text; the field takes what the key filter would take typed.
void TestMainWindow::inputMethodTextGoesThroughTheKeyPressHandler()
{
    QFETCH(QString, commit);
    QFETCH(QString, preedit);
    QFETCH(QString, after);

    Run("Q=1");
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
    QCOMPARE(Window->EditQuantity->text(), after);
    QCOMPARE(Focus(), QStringLiteral("EditQuantity"));
}

// Committed text counts as keystrokes for the keystroke lag: with all five
// fields filled after a Calculate, a discarded letter from an input method
// enables Calculate like a typed one.
void TestMainWindow::inputMethodTextCountsAsAKeystroke()
{
    Run("Q=1 A=5 T=60 G=1.050 V=5 !Calculate Q=1 A=5 T=60 G=1");
    QCOMPARE(Buttons(), QStringLiteral("DEE"));
    QInputMethodEvent event(QString(), {});
    event.setCommitString(QStringLiteral("\u00e9"));
    QApplication::sendEvent(Window->EditGravity, &event);
    QCOMPARE(Buttons(), QStringLiteral("EEE"));
    QCOMPARE(Window->EditGravity->text(), QStringLiteral("1"));
}

void TestMainWindow::fieldsTakeNoDropAndShowNoMenu_data()
{
    QTest::addColumn<QChar>("field");
    QTest::newRow("EditQuantity") << QChar(u'Q');
    QTest::newRow("EditAlpha") << QChar(u'A');
    QTest::newRow("EditTime") << QChar(u'T');
    QTest::newRow("EditGravity") << QChar(u'G');
    QTest::newRow("EditVolume") << QChar(u'V');
}

// Text reaches a field only through the key filter and the paste keys: a
// drag of text is refused, and neither a
// right click nor the menu key opens the edit menu, whose Paste would pass
// the filter. The events go to the window, as the window system delivers
// them, which finds the control under the pointer or with the focus.
void TestMainWindow::fieldsTakeNoDropAndShowNoMenu()
{
    QFETCH(QChar, field);
    QLineEdit* edit = Field(field);
    Run(QStringLiteral("%1=1").arg(field));
    QWindow* window = Window->windowHandle();
    const QPoint at = edit->mapTo(Window.get(), edit->rect().center());

    QMimeData text;
    text.setText(QStringLiteral("2E38"));
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QVERIFY(!enter.isAccepted());

    auto openMenus = [] {
        int open = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) && w->isVisible()) {
                ++open;
                w->close();
            }
        return open;
    };
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(openMenus(), 0);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QCoreApplication::sendEvent(window, &key);
    QCOMPARE(openMenus(), 0);
    QCOMPARE(Focus(), edit->objectName());
    QCOMPARE(edit->text(), QStringLiteral("1"));
}

// An error that ends Calculate's handler is caught where the application
// catches it, inside the handler's call: it reaches the sink once, and the
// click it came from is delivered to the end, so that a connection made
// after the window's own still sees the click, and after the error.
void TestMainWindow::handlerErrorIsCaughtInTheHandler_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("mouse click") << Qt::Key_unknown;
    QTest::newRow("Enter on the button") << Qt::Key_Return;
    QTest::newRow("Space on the button") << Qt::Key_Space;
}

void TestMainWindow::handlerErrorIsCaughtInTheHandler()
{
    QFETCH(Qt::Key, key);

    Run("Q=1 A=5 T=60 G=1265 V=5");
    QStringList laterConnection;
    connect(Window->CalculateButton, &QPushButton::clicked, this,
            [&laterConnection] { laterConnection << LastFloatError; });
    if (key == Qt::Key_unknown) {
        Run("!Calculate");
    } else {
        Window->CalculateButton->setFocus(Qt::TabFocusReason);
        Press(key);
    }
    QCOMPARE(HandlerErrors, 1);
    QCOMPARE(LastFloatError, QStringLiteral("Invalid floating point operation"));
    QCOMPARE(laterConnection, QStringList{QStringLiteral("Invalid floating point operation")});
    QVERIFY(!Window->CalculateButton->isDown());
    QCOMPARE(State(), QStringLiteral("1|5|60|1265|5 ->  / , EDE, focus CalculateButton"));
}

// A window with no sink, or whose sink fails in turn, still keeps the error
// inside the handler's call: the message, and the sink's own, are written
// as warnings, which reach standard error, and the click goes on to the end.
void TestMainWindow::handlerErrorWithoutASinkGoesToStandardError_data()
{
    QTest::addColumn<bool>("failingSink");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("no sink, gravity 1265")
        << false << "Q=1 A=5 T=60 G=1265 V=5" << "1|5|60|1265|5 ->  / , EDE, focus CalculateButton"
        << QStringList{"hopsumw: Invalid floating point operation"};
    QTest::newRow("no sink, pasted 2E38")
        << false << "Q^2E38 A=5 T=60 G=1.050 V=5" << "2E38|5|60|1.050|5 ->  / , EDE, focus CalculateButton"
        << QStringList{"hopsumw: Floating point overflow"};
    QTest::newRow("a sink that fails")
        << true << "Q=1 A=5 T=60 G=1265 V=5" << "1|5|60|1265|5 ->  / , EDE, focus CalculateButton"
        << QStringList{"hopsumw: Invalid floating point operation", "hopsumw: the error box did not open"};
}

void TestMainWindow::handlerErrorWithoutASinkGoesToStandardError()
{
    QFETCH(bool, failingSink);
    QFETCH(QString, fields);
    QFETCH(QString, state);
    QFETCH(QStringList, warnings);

    THandlerErrorSink sink;
    int sinkCalls = 0;
    if (failingSink)
        sink = [&sinkCalls](const std::exception&) {
            ++sinkCalls;
            throw std::runtime_error("the error box did not open");
        };
    Window = std::make_unique<TIBU_Calculator>(sink);
    Window->show();
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
    Run(fields);

    int laterConnection = 0;
    connect(Window->CalculateButton, &QPushButton::clicked, this, [&laterConnection] { ++laterConnection; });
    QStringList seen;
    {
        TWarningRecord record;
        Run("!Calculate");
        seen = record.Warnings;
    }
    QCOMPARE(seen, warnings);
    QCOMPARE(sinkCalls, failingSink ? 1 : 0);
    QCOMPARE(HandlerErrors, 0);
    QCOMPARE(laterConnection, 1);
    QCOMPARE(State(), state);
}

void TestMainWindow::noFocusAfterCalculate()
{
    Run("Q=1 A=5 T=60 G=1.050 V=5 !Calculate");
    QCOMPARE(Focus(), QStringLiteral("none"));
    QVERIFY(Window->isActiveWindow());

    // Typed characters go nowhere.
    Type("12");
    QCOMPARE(State(), QStringLiteral("||||5 -> 17.0 / 17.0, DEE, focus none"));

    // Tab goes to the quantity field.
    Press(Qt::Key_Tab);
    QCOMPARE(Focus(), QStringLiteral("EditQuantity"));

    // Once more without focus; reactivating the window focuses the quantity
    // field, with its text selected.
    Run("Q=1 A=5 T=60 G=1.050 !Calculate");
    QCOMPARE(Focus(), QStringLiteral("none"));
    Window->EditQuantity->setText(QStringLiteral("3"));
    QWidget other;
    other.setGeometry(700, 500, 100, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
    QCOMPARE(Focus(), QStringLiteral("EditQuantity"));
    QCOMPARE(Window->EditQuantity->selectedText(), QStringLiteral("3"));
}

void TestMainWindow::selectAllOnFocus_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("selected");

    QTest::newRow("Tab") << "tab" << "12";
    QTest::newRow("Shift+Tab") << "backtab" << "12";
    QTest::newRow("Continue") << "continue" << "12";
    QTest::newRow("Reset leaves nothing to select") << "reset" << "";
    QTest::newRow("About with a field empty") << "about" << "12";
    QTest::newRow("window activation") << "activation" << "12";
    QTest::newRow("mouse click") << "click" << "";
}

// EditQuantity holds "12" and gets the focus in the row's way; then a 4 is
// typed, which replaces a selection.
void TestMainWindow::selectAllOnFocus()
{
    QFETCH(QString, how);
    QFETCH(QString, selected);

    QTimer closer;
    connect(&closer, &QTimer::timeout, [] {
        if (AboutBox->isVisible())
            AboutBox->reject();
    });
    closer.start(50);

    if (how == u"continue")
        Run("Q=1 A=5 T=60 G=1.050 V=5 !Calculate");
    Window->EditQuantity->setText(QStringLiteral("12"));
    if (how == u"tab") {
        Window->ExitButton->setFocus();
        Press(Qt::Key_Tab);
    } else if (how == u"backtab") {
        Click(Window->EditAlpha);
        Press(Qt::Key_Backtab);
    } else if (how == u"continue") {
        Run("!Continue");
    } else if (how == u"reset") {
        Run("!Reset");
    } else if (how == u"about") {
        Run("!About");
    } else if (how == u"activation") {
        Click(Window->EditQuantity);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
    } else {
        Click(Window->EditQuantity);
    }
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
    QCOMPARE(Focus(), QStringLiteral("EditQuantity"));
    QCOMPARE(Window->EditQuantity->selectedText(), selected);
    Type("4");
    const QString expected = selected.isEmpty() && how != u"reset" ? QStringLiteral("124")
                                                                   : QStringLiteral("4");
    QCOMPARE(Window->EditQuantity->text(), expected);
}

void TestMainWindow::resultBoxesCopyButDoNotChange()
{
    Run("Q=1 A=5 T=60 G=1.050 V=5 !Calculate");
    Click(Window->ThisAdditionIBU);
    QCOMPARE(Focus(), QStringLiteral("ThisAdditionIBU"));
    Press(Qt::Key_Home);
    Press(Qt::Key_End, Qt::ShiftModifier);
    Press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("17.0"));
    Type("5");
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Delete);
    QApplication::clipboard()->setText(QStringLiteral("9"));
    Press(Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(Window->ThisAdditionIBU->text(), QStringLiteral("17.0"));

    // Ctrl+Insert copies from an input field too; Shift+Delete cuts.
    Run("Q=12");
    Press(Qt::Key_Home, Qt::ShiftModifier);
    Press(Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12"));
    Press(Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(Window->EditQuantity->text(), QString());
    Press(Qt::Key_Insert, Qt::ShiftModifier);
    Press(Qt::Key_Insert, Qt::ShiftModifier);
    Press(Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(Window->EditQuantity->text(), QStringLiteral("12121"));
}

void TestMainWindow::buttonKeys()
{
    QSignalSpy about(Window->AboutButton, &QPushButton::clicked);
    QTimer::singleShot(50, [] { AboutBox->reject(); });
    Window->AboutButton->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    QCOMPARE(about.count(), 1);
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));

    // Arrows move among the buttons of one group box, cyclically, skipping
    // disabled ones (Continue at start).
    Window->ExitButton->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Right);
    QCOMPARE(Focus(), QStringLiteral("CalculateButton"));
    Press(Qt::Key_Down);
    QCOMPARE(Focus(), QStringLiteral("ResetButton"));
    Press(Qt::Key_Left);
    Press(Qt::Key_Up);
    QCOMPARE(Focus(), QStringLiteral("ExitButton"));

    // Moving onto a radio button does not check it.
    Window->USButton->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Down);
    QCOMPARE(Focus(), QStringLiteral("MetricButton"));
    QVERIFY(Window->USButton->isChecked());
    QVERIFY(!MetricUnits);
    Press(Qt::Key_Up);
    QCOMPARE(Focus(), QStringLiteral("USButton"));

    // Nor does an arrow with a modifier held: Qt's own radio handling would
    // check the button it moves to and switch the units.
    Window->MetricButton->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(Focus(), QStringLiteral("USButton"));
    Press(Qt::Key_Down, Qt::ShiftModifier);
    Press(Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(Focus(), QStringLiteral("USButton"));
    QVERIFY(Window->USButton->isChecked());
    QVERIFY(!MetricUnits);
    QCOMPARE(Window->QuantityLabel->text(), QStringLiteral("Quantity of hops (ounces):"));
}

void TestMainWindow::aboutFocus_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("focus");

    QTest::newRow("fields empty") << "" << "EditQuantity";
    QTest::newRow("one field empty") << "Q=1 A=5 T=60 V=5" << "EditQuantity";
    QTest::newRow("all fields filled") << "Q=1 A=5 T=60 G=1 V=5" << "AboutButton";
}

void TestMainWindow::aboutFocus()
{
    QFETCH(QString, fields);
    QFETCH(QString, focus);

    Run(fields);
    bool shown = false;
    QTimer::singleShot(50, [&shown] {
        shown = AboutBox->isVisible() && QApplication::activeModalWidget() == AboutBox;
        AboutBox->reject();
    });
    Run("!About");
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
    QCOMPARE(Focus(), focus);
}

void TestMainWindow::toolTips_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("tip");

    const QString calculated = QStringLiteral("Q=1 A=5 T=60 G=1.050 V=5 !Calculate");
    QTest::newRow("Calculate") << "" << "CalculateButton" << true << "Calculate IBUs contributed by current data";
    QTest::newRow("Calculate when disabled") << calculated << "CalculateButton" << false << "";
    QTest::newRow("Continue when enabled") << calculated << "ContinueButton" << true << "Enter new data for another hop addition";
    QTest::newRow("Continue when disabled") << "" << "ContinueButton" << false << "";
    QTest::newRow("Reset") << "" << "ResetButton" << true << "Reset all values to zero to start over";
    QTest::newRow("Reset when disabled") << "!Reset" << "ResetButton" << false << "";
    QTest::newRow("About") << "" << "AboutButton" << true << "Show About Box";
    QTest::newRow("Exit") << "" << "ExitButton" << true << "Quit the program";
    QTest::newRow("quantity field") << "" << "EditQuantity" << true << "";
    QTest::newRow("result box") << "" << "ThisAdditionIBU" << true << "";
}

// The mouse rests on the control: the tip first shows 800 ms later, never
// sooner; a disabled button or a control without a tip shows none however
// long the mouse rests. Qt's own wake-up timer may fire a little before the
// full delay, so such a control is also asked for its tip outright once the
// mouse has rested 1000 ms on it, and still shows none.
// Each row starts in a fresh, activated window, which ends the quick re-show
// period of an earlier row's tip.
void TestMainWindow::toolTips()
{
    QFETCH(QString, before);
    QFETCH(QString, button);
    QFETCH(bool, enabled);
    QFETCH(QString, tip);

    Run(before);
    QWidget* control = Window->findChild<QWidget*>(button);
    QVERIFY(control);
    QCOMPARE(control->isEnabled(), enabled);
    QTest::mouseMove(Window.get(), QPoint(2, 2));
    QElapsedTimer resting;
    QTest::mouseMove(control, control->rect().center());
    resting.start();
    bool asked = false;
    // Measured in small steps, so that a late check under load cannot make
    // an early tip look punctual.
    while (!QToolTip::isVisible() && resting.elapsed() < 2000) {
        if (tip.isEmpty() && !asked && resting.elapsed() >= 1000) {
            const QPoint centre = control->rect().center();
            QHelpEvent ask(QEvent::ToolTip, centre, control->mapToGlobal(centre));
            QApplication::sendEvent(control, &ask);
            asked = true;
        }
        QTest::qWait(5);
    }
    const qint64 shownAfter = resting.elapsed();
    if (tip.isEmpty()) {
        QVERIFY2(!QToolTip::isVisible(), qPrintable(QStringLiteral("\"%1\" after %2 ms")
                                                         .arg(QToolTip::text()).arg(shownAfter)));
        QVERIFY(asked);
    } else {
        QVERIFY(QToolTip::isVisible());
        QVERIFY2(shownAfter >= 790, qPrintable(QStringLiteral("shown after %1 ms").arg(shownAfter)));
        QCOMPARE(QToolTip::text(), tip);
    }
}

// A tip stays while the mouse rests, however long, and goes at a key press.
void TestMainWindow::toolTipStaysWhileMouseRests()
{
    QTest::mouseMove(Window.get(), QPoint(2, 2));
    QTest::mouseMove(Window->ResetButton, Window->ResetButton->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 2000);
    QTest::qWait(12000);  // past the time Qt gives a tip of this length by itself
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Reset all values to zero to start over"));
    QTest::keyClick(Window->windowHandle(), Qt::Key_A);
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 1000);
}

void TestMainWindow::toolTipSitsBelowTheButtonAtThePointer_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("tipTopLeft");

    // The window's frame is at 100,44 and, on the test platform, 2 px wide,
    // so its client area is at 102,46; ButtonBox is at 24,272 in it, and every
    // button is 25 px high at 16 px in ButtonBox, so the first row below the
    // buttons is 46 + 272 + 16 + 25 = 359. The x is 102 + 24 + the button's
    // left + the pointer's x.
    QTest::newRow("Calculate, pointer at the centre") << "CalculateButton" << QPoint(32, 12) << QPoint(174, 359);
    QTest::newRow("Reset, pointer near the bottom edge") << "ResetButton" << QPoint(60, 23) << QPoint(358, 359);
    QTest::newRow("Exit, pointer near the top left") << "ExitButton" << QPoint(3, 2) << QPoint(457, 359);
}

// The tip's top edge is the first row below the button, its left edge at the
// pointer's x, whatever the height of the pointer on the button.
void TestMainWindow::toolTipSitsBelowTheButtonAtThePointer()
{
    QFETCH(QString, button);
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, tipTopLeft);

    QCOMPARE(Window->geometry().topLeft(), QPoint(102, 46));
    auto* control = Window->findChild<QPushButton*>(button);
    QVERIFY(control);
    QTest::mouseMove(Window.get(), QPoint(2, 2));
    QTest::mouseMove(control, pointer);
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 2000);
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            tip = w;
    QVERIFY(tip);
    QCOMPARE(tip->frameGeometry().topLeft(), tipTopLeft);
}

void TestMainWindow::accessibleNames()
{
    auto name = [](QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QStringLiteral("no interface");
    };
    QCOMPARE(name(Window->EditQuantity), QStringLiteral("Quantity of hops (ounces):"));
    QCOMPARE(name(Window->EditAlpha), QStringLiteral("Alpha acid (%):"));
    QCOMPARE(name(Window->EditTime), QStringLiteral("Time in kettle (minutes):"));
    QCOMPARE(name(Window->EditGravity), QStringLiteral("Gravity of wort (e.g., 1.050):"));
    QCOMPARE(name(Window->EditVolume), QStringLiteral("Final volume (gallons):"));
    QCOMPARE(name(Window->ThisAdditionIBU), QStringLiteral("IBUs this addition:"));
    QCOMPARE(name(Window->CumulativeIBU), QStringLiteral("Total IBUs:"));
    QCOMPARE(name(Window->CalculateButton), QStringLiteral("Calculate"));
    QCOMPARE(name(Window->ExitButton), QStringLiteral("Exit"));
    QCOMPARE(name(Window->MetricButton), QStringLiteral("Metric"));
    Run("!Metric");
    QCOMPARE(name(Window->EditQuantity), QStringLiteral("Quantity of hops (grams)"));
    QCOMPARE(name(Window->EditVolume), QStringLiteral("Final volume (liters)"));

    // The window itself reads as an application frame named by its caption.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Window.get());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("HOPSUMW IBU Calculator"));
}

void TestMainWindow::windowFrameAndFont()
{
    QCOMPARE(Window->windowTitle(), QStringLiteral("HOPSUMW IBU Calculator"));
    QCOMPARE(Window->objectName(), QStringLiteral("IBU_Calculator"));
    QCOMPARE(Window->frameGeometry(), QRect(100, 44, 520, 375));
    const Qt::WindowFlags flags = Window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(Window->minimumSize().width() < 520 && Window->maximumSize().width() > 520);

    // The font is the one the layout was measured with, not a fallback.
    const QFontInfo info(Window->font());
    QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
    QVERIFY(info.bold());
    QCOMPARE(info.pixelSize(), 13);
    for (const QWidget* w : Window->findChildren<QWidget*>())
        QCOMPARE(QFontInfo(w->font()).family(), QStringLiteral("Liberation Sans"));
    // Where Liberation Sans is missing (Windows), Arial, of the same metrics,
    // before any sans the platform would choose.
    QCOMPARE(Window->font().families(), QStringList({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")}));
    QCOMPARE(Window->font().styleHint(), QFont::SansSerif);

    // No button is a default button; only the five push buttons have tips.
    for (const QPushButton* b : Window->findChildren<QPushButton*>())
        QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
    for (const QWidget* w : Window->findChildren<QWidget*>())
        QCOMPARE(w->toolTip().isEmpty(), qobject_cast<const QPushButton*>(w) == nullptr);
    QVERIFY(Window->toolTip().isEmpty());
}

void TestMainWindow::geometry_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QString>("text");

    for (const TLaidOut& control : MainWindowLayout)
        QTest::newRow(control.Name) << QString::fromLatin1(control.Parent) << control.Box()
                                    << QString::fromUtf8(control.Text);
}

// Each control against the layout, before and after the window is resized.
// A label keeps its left edge and height and is as wide as its caption, which
// must fit the box the layout gives it.
void TestMainWindow::geometry()
{
    QFETCH(QString, parent);
    QFETCH(QRect, box);
    QFETCH(QString, text);

    QWidget* control = Window->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    for (const QSize size : {QSize(520, 375), QSize(760, 560), QSize(300, 200)}) {
        Window->resize(size);
        QCoreApplication::processEvents();
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            const int captionWidth = CaptionWidth(label);
            QCOMPARE(label->geometry(), QRect(box.topLeft(), QSize(captionWidth, box.height())));
            QVERIFY2(captionWidth <= box.width(),
                     qPrintable(QStringLiteral("caption %1 px in a %2 px box").arg(captionWidth).arg(box.width())));
            if (parent == u"DataGroupBox")
                QVERIFY(label->geometry().right() < Window->EditQuantity->x());
        } else {
            QCOMPARE(control->geometry(), box);
            if (auto* group = qobject_cast<QGroupBox*>(control))
                QCOMPARE(group->title(), text);
            else if (auto* button = qobject_cast<QAbstractButton*>(control))
                QCOMPARE(button->text(), text);
            else
                QCOMPARE(qobject_cast<QLineEdit*>(control)->text(), text);
        }
    }
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_MainWindow.moc"
