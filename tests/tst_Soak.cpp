// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// A long, fixed-seed random session on one calculator window, driven only by
// key and mouse events through the application's own event path. After every
// event the window must agree with a model kept beside it:
//   - the field texts, predicted from the key filter's rules and the edit
//     box's own editing (insert, backspace, delete, cut, paste, length 5);
//   - the enabled states of Calculate, Continue and Reset, by the state table;
//   - the unit choice and the two unit captions;
//   - ThisAdditionIBU and CumulativeIBU, and TotalIBU as the accumulation of
//     the per-addition results shown since the last Reset, each computed
//     from the field texts as they were before the Calculate press;
//   - the only errors are the arithmetic's two, each reported once in the
//     error box, exactly when the model says so;
//   - the About box opens modal on every About press and closes again.
// The model's results, totals and result texts come from calc itself
// (ParseField, ToReal48, ComputeAdditionIBU, AccumulateTotal, FormatIBU), on
// purpose: what this session proves is the window's use of them, the right
// texts read at the right moment, in the right units, folded into the total
// and shown. A fault inside those functions shows on both sides alike and
// passes here. The arithmetic's own suites catch it, against values that do
// not come from calc: tst_ParseField against every typed text's exact
// quotient and literal patterns, tst_Real48 against literal bytes,
// tst_HopAddition against the bytes of an exact reference
// (tests/reference/hop-addition.py), tst_FormatIBU against exact integer
// rounding and MPFR's decimal digits; and tst_MainWindow shows literal texts
// for whole additions through the window.
#include "About.h"
#include "App.h"
#include "FloatError.h"
#include "FormatIBU.h"
#include "HopAddition.h"
#include "IBU_Calculator.h"
#include "ParseField.h"
#include "Real48.h"
#include "StateAndWindows.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>

namespace {

// Length of the session. Each action is one or a few events; every event is
// checked.
constexpr int EventCount = 20000;
constexpr std::uint32_t Seed = 20261222;

// Edit boxes accept at most this many characters.
constexpr int FieldLength = 5;

const QString InitialQuantityCaption = QStringLiteral("Quantity of hops (ounces):");
const QString InitialVolumeCaption = QStringLiteral("Final volume (gallons):");

// What a number field lets through when typed, besides Backspace.
bool IsDigitOrPoint(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

QString ResultText(calc::Real48 value)
{
    return QString::fromStdString(calc::FormatIBU(calc::ToExtended(value)));
}

QString Bytes(calc::Real48 value)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(value.Bytes.data()),
                                          int(value.Bytes.size()))
                                   .toHex(' '));
}

// The text of an edit box after a change the box makes by itself: the
// selection, if any, is replaced by `insert`, else `insert` goes in at the
// caret; the length limit cuts what does not fit.
QString Inserted(const QLineEdit* edit, const QString& insert)
{
    QString text = edit->text();
    int at = edit->cursorPosition();
    if (edit->hasSelectedText()) {
        at = edit->selectionStart();
        text.remove(at, int(edit->selectedText().size()));
    }
    const auto room = FieldLength - text.size();
    text.insert(at, insert.left(room));
    return text;
}

QString Backspaced(const QLineEdit* edit)
{
    if (edit->hasSelectedText())
        return Inserted(edit, QString());
    QString text = edit->text();
    if (edit->cursorPosition() > 0)
        text.remove(edit->cursorPosition() - 1, 1);
    return text;
}

QString Deleted(const QLineEdit* edit)
{
    if (edit->hasSelectedText())
        return Inserted(edit, QString());
    QString text = edit->text();
    text.remove(edit->cursorPosition(), 1);
    return text;
}

// One key as the platform delivers it: the key code, the text it carries and
// the modifiers held.
struct TKey {
    Qt::Key Code;
    QString Text;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    QString Name;
};

TKey Char(QChar c)
{
    const char16_t u = c.unicode();
    Qt::Key code = Qt::Key_unknown;
    if (u >= u'a' && u <= u'z')
        code = Qt::Key(Qt::Key_A + (u - u'a'));
    else if (u < 0x7f)
        code = Qt::Key(QChar(u).toUpper().unicode());
    return {code, QString(c), Qt::NoModifier, QStringLiteral("'%1'").arg(c)};
}

}  // namespace

class tst_Soak : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomSession();

private:
    // --- the model -------------------------------------------------------
    std::array<QString, 5> Texts;        // the five input fields
    bool CalculateEnabled = true;
    bool ContinueEnabled = false;
    bool ResetEnabled = true;
    bool Metric = false;
    bool UnitsChanged = false;
    QString ThisAddition;                // text of ThisAdditionIBU
    bool TotalShown = false;             // CumulativeIBU is non-empty
    calc::Real48 Total;                  // the accumulation of the results since the last Reset
    int Additions = 0;                   // results accumulated into Total
    QStringList ExpectedErrors;          // for the event being sent
    std::array<int, 5> ExpectedPresses{};
    bool ExpectAbout = false;
    bool ExpectClose = false;

    // --- what the window did -----------------------------------------------
    QStringList SeenErrors;
    QStringList Faults;                  // problems noticed inside modal loops
    std::array<int, 5> Presses{};
    int AboutOpenings = 0;

    // --- driving ---------------------------------------------------------------
    std::mt19937 Random{Seed};
    std::mt19937 ModalRandom{Seed + 1};
    QTimer ModalWatcher;
    std::deque<QString> Log;
    int Sent = 0;
    int Calculations = 0;
    QMap<QString, int> ErrorsByText;
    int AboutShown = 0;
    int Exits = 0;

    std::array<QLineEdit*, 5> Inputs{};
    std::array<QPushButton*, 5> Buttons{};

    int Pick(int n) { return int(Random() % std::uint32_t(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }

    void HandleModal();
    int InputIndex(const QWidget* w) const;
    int ButtonIndex(const QWidget* w) const;
    QWidget* KeyTarget() const;

    void ModelPress(int button);
    void ModelCalculate();
    void ModelUnits(bool metric);
    void ModelKey(QWidget* target, const TKey& key);

    void SendKey(const TKey& key);
    void SendPaste(const QString& clip);
    void SendClick(QWidget* widget, QPoint at);

    TKey RandomTypedKey();
    TKey RandomEditingKey();
    QString RandomClip();
    void TypeValue(int field);
    void RandomAction();

    void AfterEvent(const QString& what);
    QString Mismatch() const;
};

// --- set-up --------------------------------------------------------------------

void tst_Soak::initTestCase()
{
    // The session closes the window by Exit now and then and shows it again;
    // the test, not the window, decides when the run ends.
    QApplication::setQuitOnLastWindowClosed(false);
    TApplication::CreateForms();
    TApplication::ShowMainForm();
    QVERIFY(QTest::qWaitForWindowActive(IBU_Calculator));

    Inputs = {IBU_Calculator->EditQuantity, IBU_Calculator->EditAlpha, IBU_Calculator->EditTime,
              IBU_Calculator->EditGravity, IBU_Calculator->EditVolume};
    Buttons = {IBU_Calculator->CalculateButton, IBU_Calculator->ContinueButton,
               IBU_Calculator->ResetButton, IBU_Calculator->AboutButton,
               IBU_Calculator->ExitButton};
    // A press is counted on `released`, which every click emits just before
    // `clicked`.
    for (int i = 0; i < 5; ++i)
        connect(Buttons[std::size_t(i)], &QPushButton::released, this,
                [this, i] { ++Presses[std::size_t(i)]; });

    // Modal boxes run their own event loop; this timer runs inside it and
    // answers them as a user would.
    ModalWatcher.setInterval(1);
    connect(&ModalWatcher, &QTimer::timeout, this, &tst_Soak::HandleModal);
    ModalWatcher.start();

    const QString mismatch = Mismatch();
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_Soak::cleanupTestCase()
{
    ModalWatcher.stop();
    TApplication::DestroyForms();
}

// Reads an error box and presses its OK button; closes the About box after
// trying Escape on it now and then, which must leave it open.
void tst_Soak::HandleModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;

    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        SeenErrors << box->text();
        if (box->text() != QLatin1String("Invalid floating point operation.")
            && box->text() != QLatin1String("Floating point overflow."))
            Faults << QStringLiteral("error box for an error the arithmetic does not raise: %1")
                          .arg(box->text());
        if (box->icon() != QMessageBox::Critical)
            Faults << QStringLiteral("error box without the stop icon");
        if (box->windowTitle() != QApplication::applicationName())
            Faults << QStringLiteral("error box captioned '%1', not the application title '%2'")
                          .arg(box->windowTitle(), QApplication::applicationName());
        if (box->standardButtons() != QMessageBox::Ok || box->buttons().size() != 1)
            Faults << QStringLiteral("error box with buttons other than OK alone");
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
        if (box->isVisible()) {
            Faults << QStringLiteral("OK did not close the error box");
            box->done(QMessageBox::Ok);
        }
        return;
    }

    if (modal == AboutBox) {
        ++AboutOpenings;
        if (!AboutBox->isModal())
            Faults << QStringLiteral("About box is not modal");
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != AboutBox)
            focus = AboutBox;
        if (ModalRandom() % 4 == 0) {
            QTest::keyClick(focus, Qt::Key_Escape);
            if (!AboutBox->isVisible())
                Faults << QStringLiteral("Escape closed the About box");
        }
        switch (ModalRandom() % 3) {
        case 0:
            QTest::keyClick(focus, Qt::Key_Return);
            break;
        case 1:
            QTest::keyClick(AboutBox->OKButton, Qt::Key_Space);
            break;
        default:
            QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
            break;
        }
        if (AboutBox->isVisible()) {
            Faults << QStringLiteral("OK did not close the About box");
            AboutBox->reject();
        }
        return;
    }

    Faults << QStringLiteral("unexpected modal window '%1'").arg(modal->objectName());
    modal->close();
}

int tst_Soak::InputIndex(const QWidget* w) const
{
    for (int i = 0; i < 5; ++i)
        if (Inputs[std::size_t(i)] == w)
            return i;
    return -1;
}

int tst_Soak::ButtonIndex(const QWidget* w) const
{
    for (int i = 0; i < 5; ++i)
        if (Buttons[std::size_t(i)] == w)
            return i;
    return -1;
}

// Where the platform sends a key: the focused control, or the window itself
// when no control has the focus.
QWidget* tst_Soak::KeyTarget() const
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : IBU_Calculator;
}

// --- the model's transitions ----------------------------------------------------

void tst_Soak::ModelPress(int button)
{
    if (!Buttons[std::size_t(button)]->isEnabled())
        return;
    ++ExpectedPresses[std::size_t(button)];
    switch (button) {
    case 0:
        ModelCalculate();
        break;
    case 1:
        CalculateEnabled = true;
        ThisAddition.clear();
        ContinueEnabled = false;
        break;
    case 2:
        Total = calc::Real48{};
        Additions = 0;
        ThisAddition.clear();
        TotalShown = false;
        Texts = {};
        ContinueEnabled = false;
        CalculateEnabled = true;
        ResetEnabled = false;
        break;
    case 3:
        ExpectAbout = true;
        break;
    case 4:
        ExpectClose = true;
        break;
    }
}

// Calculate on the texts the fields hold now, before the press.
void tst_Soak::ModelCalculate()
{
    try {
        std::array<calc::Real48, 5> v;
        for (std::size_t i = 0; i < 5; ++i)
            v[i] = calc::ToReal48(calc::ParseField(Texts[i].toStdString()));
        const std::optional<calc::Real48> result =
            calc::ComputeAdditionIBU({v[0], v[1], v[2], v[3], v[4]}, Metric);
        if (!result)
            return;
        ThisAddition = ResultText(*result);
        Total = calc::AccumulateTotal(Total, *result);
        ++Additions;
        TotalShown = true;
        for (std::size_t i = 0; i < 4; ++i)
            Texts[i].clear();
        CalculateEnabled = false;
        ContinueEnabled = true;
        ResetEnabled = true;
        ++Calculations;
    } catch (const calc::FloatError& error) {
        ExpectedErrors << QString::fromLatin1(error.what()) + QLatin1Char('.');
    }
}

void tst_Soak::ModelUnits(bool metric)
{
    if (metric == Metric)
        return;  // the checked radio button runs no handler
    Metric = metric;
    UnitsChanged = true;
}

// What a key does, judged from the control it goes to and the state before it.
void tst_Soak::ModelKey(QWidget* target, const TKey& key)
{
    const Qt::KeyboardModifiers mods = key.Modifiers & ~Qt::KeypadModifier;
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);

    const int input = InputIndex(target);
    if (input >= 0) {
        QLineEdit* edit = Inputs[std::size_t(input)];
        QString& text = Texts[std::size_t(input)];
        if (key.Code == Qt::Key_Tab || key.Code == Qt::Key_Backtab)
            return;
        if (alt && !ctrl)
            return;  // a menu key, no character
        // Keys that deliver no character reach the box untouched.
        switch (key.Code) {
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
        case Qt::Key_Home: case Qt::Key_End:
            return;
        case Qt::Key_Insert:
            return;  // Ctrl+Insert copies; Shift+Insert is sent by SendPaste
        case Qt::Key_Delete:
            if (mods == Qt::ShiftModifier) {
                if (edit->hasSelectedText())
                    text = Inserted(edit, QString());  // cut
            } else if (mods == Qt::NoModifier) {
                text = Deleted(edit);
            }
            return;
        default:
            break;
        }
        // Every other key delivers a character to the KeyPress handler, which
        // sees the fields as they were before the key.
        bool filled = true;
        for (const QString& t : Texts)
            filled = filled && !t.isEmpty();
        if (filled) {
            CalculateEnabled = true;
            ResetEnabled = true;
        }
        if (ctrl) {
            // Ctrl+H is the backspace character; other control characters are discarded.
            if (key.Code == Qt::Key_H && !alt)
                text = Backspaced(edit);
            return;
        }
        if (key.Code == Qt::Key_Backspace) {
            text = Backspaced(edit);
            return;
        }
        if (key.Text.size() == 1 && IsDigitOrPoint(key.Text.at(0)))
            text = Inserted(edit, key.Text);
        return;
    }

    const int button = ButtonIndex(target);
    if (button >= 0 && mods == Qt::NoModifier
        && (key.Code == Qt::Key_Space || key.Code == Qt::Key_Return || key.Code == Qt::Key_Enter)) {
        ModelPress(button);
        return;
    }
    if (target == IBU_Calculator->USButton || target == IBU_Calculator->MetricButton) {
        if (key.Code == Qt::Key_Space && mods == Qt::NoModifier)
            ModelUnits(target == IBU_Calculator->MetricButton);
        return;  // arrows move the focus and check nothing
    }
    // The result boxes are read-only; elsewhere a key edits nothing.
}

// --- sending events ---------------------------------------------------------------

void tst_Soak::SendKey(const TKey& key)
{
    QWidget* target = KeyTarget();
    ModelKey(target, key);
    QTest::sendKeyEvent(QTest::Click, target, key.Code, key.Text, key.Modifiers);
    AfterEvent(QStringLiteral("key %1 to %2").arg(key.Name, target->objectName()));
}

void tst_Soak::SendPaste(const QString& clip)
{
    QGuiApplication::clipboard()->setText(clip);
    QWidget* target = KeyTarget();
    const int input = InputIndex(target);
    if (input >= 0)
        Texts[std::size_t(input)] = Inserted(Inputs[std::size_t(input)], clip);
    QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
    AfterEvent(QStringLiteral("Shift+Insert of \"%1\" to %2").arg(clip, target->objectName()));
}

void tst_Soak::SendClick(QWidget* widget, QPoint at)
{
    const int button = ButtonIndex(widget);
    if (button >= 0)
        ModelPress(button);
    else if (widget == IBU_Calculator->USButton)
        ModelUnits(false);
    else if (widget == IBU_Calculator->MetricButton)
        ModelUnits(true);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    AfterEvent(QStringLiteral("click on %1 at %2,%3").arg(widget->objectName()).arg(at.x()).arg(at.y()));
}

// --- the random session -------------------------------------------------------------

TKey tst_Soak::RandomTypedKey()
{
    static const QString unicode = QStringLiteral("\u00e9\u00df\u20ac\u00bd\u0663\uff15\u00b7\u00b2");
    switch (Pick(20)) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
        return Char(QChar(u'0' + Pick(10)));
    case 8: case 9:
        return Char(u'.');
    case 10: case 11:
        return {Qt::Key_Backspace, QStringLiteral("\b"), Qt::NoModifier, QStringLiteral("Backspace")};
    case 12: case 13:
        return Char(QChar(char16_t(0x20 + Pick(0x5f))));  // printable ASCII
    case 14: {
        const char16_t signs[] = {u'e', u'E', u'+', u'-', u' ', u'$', u','};
        return Char(QChar(signs[Pick(int(std::size(signs)))]));
    }
    case 15: {
        const int letter = Pick(26);
        return {Qt::Key(Qt::Key_A + letter), QString(QChar(char16_t(letter + 1))),
                Qt::ControlModifier, QStringLiteral("Ctrl+%1").arg(QChar(u'A' + letter))};
    }
    case 16:
        switch (Pick(4)) {
        case 0: return {Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, QStringLiteral("Return")};
        case 1: return {Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier, QStringLiteral("Enter")};
        case 2: return {Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier, QStringLiteral("Escape")};
        default: return {Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier, QStringLiteral("Space")};
        }
    case 17: {
        const QChar c = unicode.at(Pick(int(unicode.size())));
        return {Qt::Key_unknown, QString(c), Qt::NoModifier, QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))};
    }
    case 18: {
        const int digit = Pick(10);
        return {Qt::Key(Qt::Key_0 + digit), QString(QChar(u'0' + digit)), Qt::KeypadModifier,
                QStringLiteral("keypad %1").arg(digit)};
    }
    default:
        switch (Pick(3)) {
        case 0: return {Qt::Key_Backspace, QString(QChar(0x7f)), Qt::ControlModifier, QStringLiteral("Ctrl+Backspace")};
        case 1: return {Qt::Key_Return, QStringLiteral("\n"), Qt::ControlModifier, QStringLiteral("Ctrl+Return")};
        default: {
            const int letter = Pick(26);
            return {Qt::Key(Qt::Key_A + letter), QString(QChar(u'a' + letter)), Qt::AltModifier,
                    QStringLiteral("Alt+%1").arg(QChar(u'A' + letter))};
        }
        }
    }
}

TKey tst_Soak::RandomEditingKey()
{
    struct K { Qt::Key code; const char* name; };
    static const K keys[] = {{Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"}, {Qt::Key_Home, "Home"},
                             {Qt::Key_End, "End"},   {Qt::Key_Up, "Up"},       {Qt::Key_Down, "Down"},
                             {Qt::Key_Delete, "Delete"}};
    switch (Pick(10)) {
    case 0:
        return {Qt::Key_Delete, QString(), Qt::ShiftModifier, QStringLiteral("Shift+Delete")};
    case 1:
        return {Qt::Key_Insert, QString(), Qt::ControlModifier, QStringLiteral("Ctrl+Insert")};
    default: {
        const K k = keys[Pick(int(std::size(keys)))];
        // Shift selects in an edit box; on a button or radio button an
        // arrow moves the focus with or without it.
        const bool shift = Chance(30);
        return {k.code, QString(), shift ? Qt::ShiftModifier : Qt::NoModifier,
                QString::fromLatin1(shift ? "Shift+" : "") + QString::fromLatin1(k.name)};
    }
    }
}

// Short texts of every shape a clipboard might hold.
QString tst_Soak::RandomClip()
{
    auto digits = [this](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + Pick(10));
        return s;
    };
    switch (Pick(9)) {
    case 0:
        return digits(1 + Pick(7));
    case 1:
        return digits(Pick(3)) + QLatin1Char('.') + digits(Pick(4));
    case 2: {
        // Exponent forms, small and far beyond the stored range.
        static const char* const exps[] = {"2E38", "9E99", "1e-5", "5e3", "3E37", "1E$1F", "2e1",
                                           "1E-99", "4e4", "7E$0A", "1e39"};
        return QString::fromLatin1(exps[Pick(int(std::size(exps)))]);
    }
    case 3:
        return digits(1) + QLatin1Char(Chance(50) ? 'e' : 'E') + (Chance(50) ? QStringLiteral("-") : QString())
               + digits(1 + Pick(2));
    case 4:
        return QLatin1Char(Chance(50) ? '-' : '+') + digits(1 + Pick(3));
    case 5: {
        static const char* const junk[] = {"", " 5", "5 ", "..", "1.2.", "e5", "$", "   ", "abc",
                                           "1,5", "0x10", "-", "+", ".e1", "NaN", "inf"};
        return QString::fromLatin1(junk[Pick(int(std::size(junk)))]);
    }
    case 6: {
        QString s;
        for (int i = 0, n = 1 + Pick(6); i < n; ++i)
            s += QChar(char16_t(0x20 + Pick(0x5f)));
        return s;
    }
    default: {
        // Plausible values for the fields, so that whole additions happen.
        static const char* const values[] = {"1", "5", "60", "1.050", "5", "28", "19", ".5",
                                             "4", "10", "90", "1.04", "1.000", "0.5", "15", "2.5"};
        return QString::fromLatin1(values[Pick(int(std::size(values)))]);
    }
    }
}

// Replaces one field's text by a value a brewer would type: a click at the
// field's end, Shift+Home to select its text, then the value's characters.
void tst_Soak::TypeValue(int field)
{
    static const char* const values[5][6] = {
        {"1", ".5", "2", "28", "0.75", "4"},
        {"5", "4.5", "12", "100", "6.2", "3"},
        {"60", "15", "90", "5", "0", "45"},
        {"1.050", "1.04", "1.000", ".5", "11", "1265"},
        {"5", "19", "20", "5.5", "10", ".1"},
    };
    QLineEdit* edit = Inputs[std::size_t(field)];
    SendClick(edit, QPoint(edit->width() - 3, edit->height() / 2));
    SendKey({Qt::Key_Home, QString(), Qt::ShiftModifier, QStringLiteral("Shift+Home")});
    for (const char* c = values[field][Pick(6)]; *c; ++c)
        SendKey(Char(QChar::fromLatin1(*c)));
}

void tst_Soak::RandomAction()
{
    const int roll = Pick(1000);
    if (roll < 20) {
        // A whole addition: all five fields, then Calculate.
        for (int field = 0; field < 5; ++field)
            TypeValue(field);
        SendClick(Buttons[0], Buttons[0]->rect().center());
    } else if (roll < 200) {
        TypeValue(Pick(5));
    } else if (roll < 440) {
        SendKey(RandomTypedKey());
    } else if (roll < 520) {
        SendKey(RandomEditingKey());
    } else if (roll < 590) {
        SendKey({Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier, QStringLiteral("Tab")});
    } else if (roll < 630) {
        SendKey({Qt::Key_Backtab, QString(), Qt::ShiftModifier, QStringLiteral("Shift+Tab")});
    } else if (roll < 690) {
        SendPaste(RandomClip());
    } else if (roll < 800) {
        QLineEdit* edit = Inputs[std::size_t(Pick(5))];
        SendClick(edit, QPoint(2 + Pick(edit->width() - 4), edit->height() / 2));
    } else if (roll < 810) {
        QLineEdit* result = Chance(50) ? IBU_Calculator->ThisAdditionIBU : IBU_Calculator->CumulativeIBU;
        SendClick(result, QPoint(2 + Pick(result->width() - 4), result->height() / 2));
    } else if (roll < 900) {
        SendClick(Buttons[0], Buttons[0]->rect().center());
    } else if (roll < 935) {
        SendClick(Buttons[1], Buttons[1]->rect().center());
    } else if (roll < 950) {
        SendClick(Buttons[2], Buttons[2]->rect().center());
    } else if (roll < 962) {
        SendClick(Buttons[3], Buttons[3]->rect().center());
    } else if (roll < 963) {
        SendClick(Buttons[4], Buttons[4]->rect().center());
    } else {
        QRadioButton* radio = Chance(50) ? IBU_Calculator->USButton : IBU_Calculator->MetricButton;
        SendClick(radio, QPoint(8, radio->height() / 2));
    }
}

// --- checking ------------------------------------------------------------------------

void tst_Soak::AfterEvent(const QString& what)
{
    ++Sent;
    QCoreApplication::processEvents();

    Log.push_back(QStringLiteral("#%1 %2").arg(Sent).arg(what));
    if (Log.size() > 12)
        Log.pop_front();

    if (ExpectClose) {
        // Exit closed the window; the session opens it again as the program
        // would at its next start, with the same state.
        if (IBU_Calculator->isVisible())
            Faults << QStringLiteral("Exit left the window open");
        ++Exits;
        TApplication::ShowMainForm();
        if (!QTest::qWaitForWindowActive(IBU_Calculator))
            Faults << QStringLiteral("window not active after showing it again");
    }
    // The error box hands the keyboard back to the window when it closes.
    if (!SeenErrors.isEmpty() && !QTest::qWaitForWindowActive(IBU_Calculator))
        Faults << QStringLiteral("window not active after the error box");
    if (ExpectAbout != (AboutOpenings == 1))
        Faults << QStringLiteral("About box opened %1 times, expected %2").arg(AboutOpenings).arg(int(ExpectAbout));
    if (AboutBox->isVisible())
        Faults << QStringLiteral("About box still shown");
    if (SeenErrors != ExpectedErrors)
        Faults << QStringLiteral("errors shown [%1], expected [%2]")
                      .arg(SeenErrors.join(QStringLiteral(" | ")), ExpectedErrors.join(QStringLiteral(" | ")));
    if (Presses != ExpectedPresses)
        Faults << QStringLiteral("button presses %1,%2,%3,%4,%5, expected %6,%7,%8,%9,%10")
                      .arg(Presses[0]).arg(Presses[1]).arg(Presses[2]).arg(Presses[3]).arg(Presses[4])
                      .arg(ExpectedPresses[0]).arg(ExpectedPresses[1]).arg(ExpectedPresses[2])
                      .arg(ExpectedPresses[3]).arg(ExpectedPresses[4]);
    for (const QString& error : SeenErrors)
        ++ErrorsByText[error];
    AboutShown += AboutOpenings;
    SeenErrors.clear();
    ExpectedErrors.clear();
    Presses = {};
    ExpectedPresses = {};
    AboutOpenings = 0;
    ExpectAbout = false;
    ExpectClose = false;
}

QString tst_Soak::Mismatch() const
{
    QStringList problems = Faults;
    const auto expect = [&problems](bool ok, const QString& what) {
        if (!ok)
            problems << what;
    };

    static const char* const names[] = {"EditQuantity", "EditAlpha", "EditTime", "EditGravity", "EditVolume"};
    for (std::size_t i = 0; i < 5; ++i)
        expect(Inputs[i]->text() == Texts[i], QStringLiteral("%1 is \"%2\", expected \"%3\"")
                                                  .arg(QLatin1String(names[i]), Inputs[i]->text(), Texts[i]));

    expect(Buttons[0]->isEnabled() == CalculateEnabled, QStringLiteral("Calculate enabled: %1").arg(Buttons[0]->isEnabled()));
    expect(Buttons[1]->isEnabled() == ContinueEnabled, QStringLiteral("Continue enabled: %1").arg(Buttons[1]->isEnabled()));
    expect(Buttons[2]->isEnabled() == ResetEnabled, QStringLiteral("Reset enabled: %1").arg(Buttons[2]->isEnabled()));
    expect(Buttons[3]->isEnabled() && Buttons[4]->isEnabled(), QStringLiteral("About or Exit disabled"));

    expect(MetricUnits == Metric, QStringLiteral("MetricUnits is %1").arg(MetricUnits));
    expect(IBU_Calculator->MetricButton->isChecked() == Metric
               && IBU_Calculator->USButton->isChecked() == !Metric,
           QStringLiteral("radio buttons disagree with the unit choice"));
    const QString quantity = !UnitsChanged ? InitialQuantityCaption
                             : Metric      ? QStringLiteral("Quantity of hops (grams)")
                                           : QStringLiteral("Quantity of hops (ounces)");
    const QString volume = !UnitsChanged ? InitialVolumeCaption
                           : Metric      ? QStringLiteral("Final volume (liters)")
                                         : QStringLiteral("Final volume (gallons)");
    expect(IBU_Calculator->QuantityLabel->text() == quantity,
           QStringLiteral("QuantityLabel is \"%1\"").arg(IBU_Calculator->QuantityLabel->text()));
    expect(IBU_Calculator->VolumeLabel->text() == volume,
           QStringLiteral("VolumeLabel is \"%1\"").arg(IBU_Calculator->VolumeLabel->text()));

    // TotalIBU is the accumulation of the results shown since the last Reset.
    expect(TotalIBU == Total, QStringLiteral("TotalIBU is %1, the accumulation of %2 results is %3")
                                  .arg(Bytes(TotalIBU)).arg(Additions).arg(Bytes(Total)));
    const QString cumulative = IBU_Calculator->CumulativeIBU->text();
    expect(cumulative == (TotalShown ? ResultText(TotalIBU) : QString()),
           QStringLiteral("CumulativeIBU is \"%1\" for TotalIBU %2").arg(cumulative, Bytes(TotalIBU)));
    expect(IBU_Calculator->ThisAdditionIBU->text() == ThisAddition,
           QStringLiteral("ThisAdditionIBU is \"%1\", expected \"%2\"")
               .arg(IBU_Calculator->ThisAdditionIBU->text(), ThisAddition));

    expect(QApplication::activeWindow() == IBU_Calculator, QStringLiteral("main window not active"));

    if (problems.isEmpty())
        return {};
    QString report = problems.join(QLatin1Char('\n'));
    report += QStringLiteral("\nafter these events (seed %1):").arg(Seed);
    for (const QString& line : Log)
        report += QLatin1String("\n  ") + line;
    return report;
}

void tst_Soak::randomSession()
{
    QElapsedTimer clock;
    clock.start();
    while (Sent < EventCount) {
        RandomAction();
        const QString mismatch = Mismatch();
        if (!mismatch.isEmpty())
            QFAIL(qPrintable(mismatch));
    }
    QStringList errors;
    for (auto it = ErrorsByText.cbegin(); it != ErrorsByText.cend(); ++it)
        errors << QStringLiteral("%1 x \"%2\"").arg(it.value()).arg(it.key());
    qInfo("%d events in %lld ms: %d additions, About shown %d times, %d exits; error boxes: %s",
          Sent, clock.elapsed(), Calculations, AboutShown, Exits, qPrintable(errors.join(", ")));
}

int main(int argc, char* argv[])
{
    TApplication app(argc, argv);
    tst_Soak test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Soak.moc"
