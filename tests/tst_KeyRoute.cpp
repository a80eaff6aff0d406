// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// What a key press means to the focused control, decided without a window.
#include "KeyRoute.h"

#include <QTest>

namespace {

// Turns an action into the word the tables use, so that a failed comparison prints "drop" against
// "pass" rather than two numbers. The switch has no default, which lets a compiler warn when an
// enumerator is added without a word here. A value that matches no case falls through to the last
// line and shows its number.
QString ActionName(TKeyAction action)
{
    switch (action) {
    case TKeyAction::Character:
        return QStringLiteral("character");
    case TKeyAction::PassThrough:
        return QStringLiteral("pass");
    case TKeyAction::Drop:
        return QStringLiteral("drop");
    case TKeyAction::LeaveGroupForward:
        return QStringLiteral("leave forward");
    case TKeyAction::LeaveGroupBackward:
        return QStringLiteral("leave backward");
    case TKeyAction::Press:
        return QStringLiteral("press");
    case TKeyAction::FocusNext:
        return QStringLiteral("next");
    case TKeyAction::FocusPrevious:
        return QStringLiteral("previous");
    }
    return QStringLiteral("unknown %1").arg(int(action));
}

// These are flag sets, not single enum values, so a combination such as Ctrl | Shift has the same
// type as one of them alone and as the modifiers column.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers Keypad = Qt::KeypadModifier;

// Must run before the first newRow of a table. The order here is the order in which each row
// streams its values, and CheckRoute fetches by these exact names, so a change to a name, type or
// position has to be made in the row lambdas and in CheckRoute as well.
void AddColumns()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("character");  // the code handed to the KeyPress handler, 0 for none
}

// Runs the current row against one target. The target is the only input that does not come from
// the table: each test slot fixes it for all its rows.
void CheckRoute(TKeyTarget target)
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, action);
    QFETCH(int, character);

    // QCOMPARE returns from this helper on a mismatch, not from the slot that called it. That is
    // enough while the slots do nothing after the call; a slot that goes on afterwards would have
    // to ask QTest whether the test has already failed.
    const TKeyRoute route = KeyRoute({key, modifiers, text, target});
    QCOMPARE(ActionName(route.Action), action);
    // Compared for every action, not just "character": a row that expects "pass" or "drop" with 0
    // also demands that the route carries a null character.
    QCOMPARE(int(route.Key.unicode()), character);
}

}  // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once for each row, so
// the two names must be changed together.
class tst_KeyRoute : public QObject {
    Q_OBJECT
private slots:
    void numberField_data();
    void numberField();
    void pushButton_data();
    void pushButton();
    void radioButton_data();
    void radioButton();
    void resultBox_data();
    void resultBox();
};

void tst_KeyRoute::numberField_data()
{
    AddColumns();
    // The character defaults to 0, so rows for keys that give the handler nothing leave it out.
    auto row = [](const char* tag, int key, Qt::KeyboardModifiers modifiers, const QString& text,
                  const char* action, int character = 0) {
        QTest::newRow(tag) << key << modifiers << text << QString::fromLatin1(action) << character;
    };

    // Typed characters go to the handler, which alone decides what the field takes.
    row("digit", Qt::Key_7, None, "7", "character", 0x37);
    row("keypad digit", Qt::Key_3, Keypad, "3", "character", 0x33);
    row("decimal point", Qt::Key_Period, None, ".", "character", 0x2e);
    row("letter", Qt::Key_A, None, "a", "character", 0x61);
    row("shifted letter", Qt::Key_A, Shift, "A", "character", 0x41);
    row("space", Qt::Key_Space, None, " ", "character", 0x20);
    // The code must come back whole: cut to its low byte, 0x436 would be 0x36, the digit 6.
    row("letter beyond Latin-1", Qt::Key_unknown, None, QString(QChar(0x0436)), "character", 0x436);
    row("only the first character of the text", Qt::Key_unknown, None, "12", "character", 0x31);
    // AltGr reads as Ctrl+Alt on some platforms; its character is typed.
    row("AltGr as Ctrl+Alt", Qt::Key_Q, Ctrl | Alt, "@", "character", 0x40);

    // Keys that type a control character of their own.
    row("backspace", Qt::Key_Backspace, None, "\b", "character", 8);
    // The text is empty, so the 0x7f has to come from the key and its modifier.
    row("Ctrl+Backspace", Qt::Key_Backspace, Ctrl, "", "character", 0x7f);
    row("Ctrl+Alt+Backspace", Qt::Key_Backspace, Ctrl | Alt, "", "character", 0x7f);
    row("Return", Qt::Key_Return, None, "\r", "character", 13);
    row("keypad Enter", Qt::Key_Enter, Keypad, "\r", "character", 13);
    row("Shift+Return", Qt::Key_Return, Shift, "\r", "character", 13);
    // Ctrl turns Return's 13 into 10, whereas Shift above leaves it at 13.
    row("Ctrl+Return", Qt::Key_Return, Ctrl, "", "character", 10);
    row("Escape", Qt::Key_Escape, None, "\x1b", "character", 27);
    // A letter with Ctrl gives its place in the alphabet: A is 1, C is 3, V is 22, Z is 26. Shift
    // does not alter it, and the rows without text expect the same codes.
    row("Ctrl+A", Qt::Key_A, Ctrl, "\x01", "character", 1);
    // Ctrl+H is the backspace character, which the handler takes like Backspace's.
    row("Ctrl+H", Qt::Key_H, Ctrl, "\b", "character", 8);
    row("Ctrl+H with no text", Qt::Key_H, Ctrl, "", "character", 8);
    row("Ctrl+Shift+H", Qt::Key_H, Ctrl | Shift, "\b", "character", 8);
    row("Ctrl+C", Qt::Key_C, Ctrl, "\x03", "character", 3);
    row("Ctrl+V", Qt::Key_V, Ctrl, "\x16", "character", 22);
    row("Ctrl+Shift+V", Qt::Key_V, Ctrl | Shift, "\x16", "character", 22);
    row("Ctrl+Z", Qt::Key_Z, Ctrl, "\x1a", "character", 26);
    row("Ctrl+A with no text", Qt::Key_A, Ctrl, "", "character", 1);
    // The control characters past Ctrl+Z, as the U.S. keyboard types them:
    // the texts are what X11 reports, and the keys alone decide.
    row("Ctrl+[", Qt::Key_BracketLeft, Ctrl, "\x1b", "character", 27);
    row("Ctrl+\\", Qt::Key_Backslash, Ctrl, "\x1c", "character", 28);
    row("Ctrl+]", Qt::Key_BracketRight, Ctrl, "\x1d", "character", 29);
    row("Ctrl+^ as Ctrl+Shift+6", Qt::Key_AsciiCircum, Ctrl | Shift, "\x1e", "character", 30);
    row("Ctrl+_ as Ctrl+Shift+minus", Qt::Key_Underscore, Ctrl | Shift, "\x1f", "character", 31);
    // This text is one null character, not an empty string. The expected code is still the space's
    // 32, as in the row with no text.
    row("Ctrl+Space", Qt::Key_Space, Ctrl, QString(QChar(0)), "character", 32);
    row("Ctrl+[ with no text", Qt::Key_BracketLeft, Ctrl, "", "character", 27);
    row("Ctrl+] with no text", Qt::Key_BracketRight, Ctrl, "", "character", 29);
    row("Ctrl+^ with no text", Qt::Key_AsciiCircum, Ctrl | Shift, "", "character", 30);
    row("Ctrl+Space with no text", Qt::Key_Space, Ctrl, "", "character", 32);

    // Keys that type nothing go to the field as they are.
    row("Tab", Qt::Key_Tab, None, "\t", "pass");
    row("Shift+Tab", Qt::Key_Backtab, Shift, "", "pass");
    row("Ctrl+Tab", Qt::Key_Tab, Ctrl, "\t", "pass");
    row("Alt+Tab", Qt::Key_Tab, Alt, "\t", "pass");
    // Delete's text is the same 0x7f that Ctrl+Backspace gives the handler as a character, so the
    // key has to be told apart before the text is looked at.
    row("Delete", Qt::Key_Delete, None, "\x7f", "pass");
    row("Shift+Delete", Qt::Key_Delete, Shift, "", "pass");
    row("Insert", Qt::Key_Insert, None, "", "pass");
    row("Shift+Insert", Qt::Key_Insert, Shift, "", "pass");
    row("Ctrl+Insert", Qt::Key_Insert, Ctrl, "", "pass");
    row("Left", Qt::Key_Left, None, "", "pass");
    row("Shift+End", Qt::Key_End, Shift, "", "pass");
    row("Ctrl+Left", Qt::Key_Left, Ctrl, "", "pass");
    row("Ctrl+Shift+Right", Qt::Key_Right, Ctrl | Shift, "", "pass");
    row("Ctrl+Up", Qt::Key_Up, Ctrl, "", "pass");
    row("Ctrl+Down", Qt::Key_Down, Ctrl, "", "pass");
    row("Ctrl+Home", Qt::Key_Home, Ctrl, "", "pass");
    row("Ctrl+End", Qt::Key_End, Ctrl, "", "pass");
    // A modifier key pressed alone already reports itself among the modifiers; it must not be
    // taken for a Ctrl combination and dropped.
    row("Ctrl pressed alone", Qt::Key_Control, Ctrl, "", "pass");
    row("Shift pressed with Ctrl", Qt::Key_Shift, Ctrl | Shift, "", "pass");
    row("F1", Qt::Key_F1, None, "", "pass");
    row("dead acute", Qt::Key_Dead_Acute, None, "", "pass");
    // With a key that is not recognised, a control character in the text is not typed, although
    // Ctrl+A hands over the same code 1.
    row("control character as text", Qt::Key_unknown, None, "\x01", "pass");
    row("delete character as text", Qt::Key_unknown, None, "\x7f", "pass");

    // Keys that reach neither the handler nor the field.
    row("Alt+digit", Qt::Key_1, Alt, "1", "drop");
    // Alt alone blocks a printable text, while Ctrl and Alt together let it through, as the AltGr
    // row shows.
    row("Alt+letter", Qt::Key_F, Alt, "f", "drop");
    row("Alt+Backspace", Qt::Key_Backspace, Alt, "", "drop");
    row("Alt+Return", Qt::Key_Return, Alt, "\r", "drop");
    row("Alt+Left", Qt::Key_Left, Alt, "", "drop");
    row("Ctrl+Delete", Qt::Key_Delete, Ctrl, "", "drop");
    row("Ctrl+digit", Qt::Key_1, Ctrl, "1", "drop");
    row("Ctrl+F4", Qt::Key_F4, Ctrl, "", "drop");
    // X11 types control characters for these too; the U.S. keyboard does not.
    row("Ctrl+6 unshifted", Qt::Key_6, Ctrl, "\x1e", "drop");
    row("Ctrl+minus unshifted", Qt::Key_Minus, Ctrl, "-", "drop");
    // Same text as Ctrl+[ but another key, and so another outcome: 27 there, dropped here.
    row("Ctrl+Shift+[ as Ctrl+{", Qt::Key_BraceLeft, Ctrl | Shift, "\x1b", "drop");
}

void tst_KeyRoute::numberField()
{
    CheckRoute(TKeyTarget::NumberField);
}

void tst_KeyRoute::pushButton_data()
{
    AddColumns();
    // Text is always empty and the character always 0, so these rows depend on key and modifiers
    // alone and none can expect a typed character.
    auto row = [](const char* tag, int key, Qt::KeyboardModifiers modifiers, const char* action) {
        QTest::newRow(tag) << key << modifiers << QString() << QString::fromLatin1(action) << 0;
    };
    row("Return", Qt::Key_Return, None, "press");
    // The keypad flag does not count as a held modifier here; Shift, Ctrl or Alt with Enter turns
    // "press" into "pass".
    row("keypad Enter", Qt::Key_Enter, Keypad, "press");
    row("Shift+Return", Qt::Key_Return, Shift, "pass");
    row("Ctrl+Return", Qt::Key_Return, Ctrl, "pass");
    row("Alt+keypad Enter", Qt::Key_Enter, Alt | Keypad, "pass");
    row("Right", Qt::Key_Right, None, "next");
    row("Down", Qt::Key_Down, None, "next");
    // Unlike Enter, arrows keep their meaning with a modifier held.
    row("Ctrl+Right", Qt::Key_Right, Ctrl, "next");
    row("keypad Down", Qt::Key_Down, Keypad, "next");
    row("Left", Qt::Key_Left, None, "previous");
    row("Up", Qt::Key_Up, None, "previous");
    row("Shift+Up", Qt::Key_Up, Shift, "previous");
    row("Alt+Left", Qt::Key_Left, Alt, "previous");
    // Space presses the button through Qt's own handling.
    row("Space", Qt::Key_Space, None, "pass");
    row("Tab", Qt::Key_Tab, None, "pass");
    row("Shift+Tab", Qt::Key_Backtab, Shift, "pass");
    row("Escape", Qt::Key_Escape, None, "pass");
    row("digit", Qt::Key_1, None, "pass");
}

void tst_KeyRoute::pushButton()
{
    CheckRoute(TKeyTarget::PushButton);
}

void tst_KeyRoute::radioButton_data()
{
    AddColumns();
    auto row = [](const char* tag, int key, Qt::KeyboardModifiers modifiers, const char* action) {
        QTest::newRow(tag) << key << modifiers << QString() << QString::fromLatin1(action) << 0;
    };
    // Tab has an action of its own here, where a push button passes it on: it must leave the whole
    // group rather than stop at the next radio button.
    row("Tab", Qt::Key_Tab, None, "leave forward");
    row("Ctrl+Tab", Qt::Key_Tab, Ctrl, "leave forward");
    row("Shift+Tab", Qt::Key_Backtab, Shift, "leave backward");
    row("Down", Qt::Key_Down, None, "next");
    row("Right", Qt::Key_Right, None, "next");
    row("Up", Qt::Key_Up, None, "previous");
    row("Ctrl+Left", Qt::Key_Left, Ctrl, "previous");
    // A radio button is no push button: Enter does not choose it.
    row("Return", Qt::Key_Return, None, "pass");
    row("keypad Enter", Qt::Key_Enter, Keypad, "pass");
    // Space checks it through Qt's own handling.
    row("Space", Qt::Key_Space, None, "pass");
    row("digit", Qt::Key_1, None, "pass");
}

void tst_KeyRoute::radioButton()
{
    CheckRoute(TKeyTarget::RadioButton);
}

// The read-only result boxes take every key as they are: selecting and
// copying work, and nothing there can change the text.
void tst_KeyRoute::resultBox_data()
{
    AddColumns();
    // The action is fixed to "pass" and the character to 0; the text varies because several of
    // these keys, such as the digit and Ctrl+H, would be characters in a number field.
    auto row = [](const char* tag, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QTest::newRow(tag) << key << modifiers << text << QStringLiteral("pass") << 0;
    };
    row("digit", Qt::Key_1, None, "1");
    row("Ctrl+C", Qt::Key_C, Ctrl, "\x03");
    row("Ctrl+A", Qt::Key_A, Ctrl, "\x01");
    row("Alt+letter", Qt::Key_F, Alt, "f");
    row("Return", Qt::Key_Return, None, "\r");
    row("Tab", Qt::Key_Tab, None, "\t");
    row("Down", Qt::Key_Down, None, "");
    row("Backspace", Qt::Key_Backspace, None, "\b");
    row("Ctrl+H", Qt::Key_H, Ctrl, "\b");
}

void tst_KeyRoute::resultBox()
{
    CheckRoute(TKeyTarget::Other);
}

// No application object is created, which suffices while the tests only pass values to KeyRoute; a
// test that builds a widget would need another main macro.
QTEST_APPLESS_MAIN(tst_KeyRoute)
#include "tst_KeyRoute.moc"
