// Reading an input field's text as a number.
#include "Real48.h"
#include "Real48Bytes.h"

#include <QTest>

#include <cfenv>
#include <cmath>
#include <string>

using calc::Extended;

class tst_ParseField : public QObject {
    Q_OBJECT
private slots:
    void grammar_data();
    void grammar();
    void everyTypedText();
    void environmentIsRestored();
    void noFlagsLeftBehind_data();
    void noFlagsLeftBehind();
    void exceptionsNeverTrap();
};

void tst_ParseField::grammar_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Extended>("expected");

    auto row = [](const char* text, Extended expected) {
        QTest::newRow(text[0] ? text : "(empty)") << QByteArray(text) << expected;
    };
    row("", 0.0L);
    row(".", 0.0L);
    row("1.2.3", 0.0L);
    row("1..", 0.0L);
    row("+", 0.0L);
    row("-", 0.0L);
    row("5 ", 0.0L);
    row(" 5", 5.0L);
    row("   -5", -5.0L);
    row("5.", 5.0L);
    row(".5", 0.5L);
    row("1.050", 1050.0L / 1000.0L);
    row("+7", 7.0L);
    row("- 7", 0.0L);
    row("2e1", 20.0L);
    row("2E+1", 20.0L);
    row("25e-1", 2.5L);
    row(".e5", 0.0L);
    row("e5", 0.0L);
    row("1e", 0.0L);
    row("1e+", 0.0L);
    row("1e5x", 0.0L);
    row("1x", 0.0L);
    row("1,5", 0.0L);
    row("\t5", 0.0L);
    // Hexadecimal exponents.
    row("1e$A", 1e10L);
    row("3E-$2", 0.0L);  // no sign before a hexadecimal exponent
    row("1e$", 0.0L);
    row("1e$G", 0.0L);
    // Powers of ten beyond the exact table use the extended factors.
    row("2E38", 2.0L * (1e6L * 1e32L));
    row("123e-20", 123.0L / (1e4L * 1e16L));
    // Exponents of magnitude 4999 or more are not numbers, whatever the digits.
    row("0e4999", 0.0L);
    row("1e-4999", 0.0L);
    row("1e$1387", 0.0L);
    row("1e4932", 1e4932L); // still inside the extended range
    row("1e4933", 0.0L);    // overflows it
    row("1e-4998", 0.0L);   // the divisor overflows
}

void tst_ParseField::grammar()
{
    QFETCH(QByteArray, text);
    QFETCH(Extended, expected);
    QCOMPARE(calc::ParseField(text.toStdString()), expected);
}

// Every text of up to five digits and points, the whole domain of typed input,
// against its meaning: all digits as one integer divided by ten to the number
// of digits after the point, in one correctly rounded division; zero without
// a digit or with two or more points.
void tst_ParseField::everyTypedText()
{
    const char alphabet[] = "0123456789.";
    const Extended PowersOfTen[] = {1.0L, 10.0L, 100.0L, 1000.0L, 10000.0L};
    long checked = 0;
    for (int length = 0; length <= 5; ++length) {
        long combinations = 1;
        for (int i = 0; i < length; ++i)
            combinations *= 11;
        for (long code = 0; code < combinations; ++code) {
            std::string text;
            long c = code;
            for (int i = 0; i < length; ++i, c /= 11)
                text += alphabet[c % 11];

            long long integer = 0;
            int digits = 0, points = 0, afterPoint = 0;
            for (char ch : text) {
                if (ch == '.') {
                    ++points;
                } else {
                    integer = integer * 10 + (ch - '0');
                    ++digits;
                    afterPoint += points;
                }
            }
            Extended expected = 0.0L;
            if (digits > 0 && points <= 1)
                expected = static_cast<Extended>(integer) / PowersOfTen[afterPoint];

            const Extended got = calc::ParseField(text);
            if (got != expected)
                QFAIL(qPrintable(QStringLiteral("\"%1\": got %2, expected %3")
                                     .arg(QString::fromStdString(text))
                                     .arg(double(got), 0, 'g', 21)
                                     .arg(double(expected), 0, 'g', 21)));
            ++checked;
        }
    }
    QCOMPARE(checked, 1L + 11 + 121 + 1331 + 14641 + 161051);
}

// The parse runs in the default environment whatever the caller set, and
// leaves the caller's rounding mode and flags as they were.
void tst_ParseField::environmentIsRestored()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_UPWARD);
    const Extended tenth = calc::ParseField("0.1");
    const Extended huge = calc::ParseField("1e4940");
    const int roundingAfter = std::fegetround();
    const int flagsAfter = std::fetestexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TONEAREST);

    QCOMPARE(roundingAfter, FE_UPWARD);
    QCOMPARE(flagsAfter, 0);
    QCOMPARE(tenth, 1.0L / 10.0L);  // rounded to nearest, here below 0.1
    QCOMPARE(huge, 0.0L);
}

// In the default environment no flag raised by a parse is left behind.
void tst_ParseField::noFlagsLeftBehind_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("inexact") << QByteArray("1.050");
    QTest::newRow("overflow") << QByteArray("9e4940");
    QTest::newRow("invalid") << QByteArray(std::string(5000, '9').append("e-4998").c_str());
    QTest::newRow("underflow") << QByteArray("1e-4940");
}

void tst_ParseField::noFlagsLeftBehind()
{
    QFETCH(QByteArray, text);
    std::feclearexcept(FE_ALL_EXCEPT);
    calc::ParseField(text.toStdString());
    QCOMPARE(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

void tst_ParseField::exceptionsNeverTrap()
{
    // With overflow and invalid unmasked, a parse that overflows still just gives 0.
    feenableexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
    const Extended overflow = calc::ParseField("9e4998");
    // Infinite digits over an infinite divisor: an invalid operation.
    const Extended invalid = calc::ParseField(std::string(5000, '9') + "e-4998");
    const int enabled = fegetexcept();
    fedisableexcept(FE_ALL_EXCEPT);
    QCOMPARE(overflow, 0.0L);
    QCOMPARE(invalid, 0.0L);
    QCOMPARE(enabled, FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
}

QTEST_APPLESS_MAIN(tst_ParseField)
#include "tst_ParseField.moc"
