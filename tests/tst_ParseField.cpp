// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Reading an input field's text as a number.
#include "FloatError.h"
#include "ParseField.h"
#include "Real48.h"
#include "Real48Bytes.h"
#include "X87ControlWord.h"

#include <QTest>

#include <cfenv>
#include <cstdint>
#include <iterator>
#include <string>
#ifdef _WIN32
#include <float.h>
#endif

using calc::Extended;
using testvalues::Nearest;

namespace {

// Unmasking floating-point exceptions, so that they trap: glibc's
// feenableexcept, or on Windows the C runtime's _controlfp_s, which sets the
// SSE unit's masks, and the x87's control word beside it (the long double
// arithmetic is the x87's).
#ifdef _WIN32
constexpr unsigned TrapMasks = _EM_OVERFLOW | _EM_INVALID | _EM_ZERODIVIDE;

int UnmaskedIn(unsigned control)
{
    return ((control & _EM_OVERFLOW) ? 0 : FE_OVERFLOW)
        | ((control & _EM_INVALID) ? 0 : FE_INVALID)
        | ((control & _EM_ZERODIVIDE) ? 0 : FE_DIVBYZERO);
}

#if defined(__x86_64__) || defined(__i386__)
int X87Unmasked()
{
    using namespace x87control;
    const std::uint16_t control = Control();
    return ((control & OverflowMask) ? 0 : FE_OVERFLOW) | ((control & InvalidMask) ? 0 : FE_INVALID)
        | ((control & ZeroDivideMask) ? 0 : FE_DIVBYZERO);
}

void SetX87Masks(bool masked)
{
    using namespace x87control;
    constexpr std::uint16_t masks = InvalidMask | ZeroDivideMask | OverflowMask;
    const std::uint16_t control = Control();
    SetControl(masked ? std::uint16_t(control | masks) : std::uint16_t(control & ~masks));
}
#endif

void EnableTraps()
{
    unsigned control = 0;
    _controlfp_s(&control, 0, TrapMasks);
#if defined(__x86_64__) || defined(__i386__)
    SetX87Masks(false);
#endif
}

// The traps unmasked in both units; one unit's alone counts for nothing.
int EnabledTraps()
{
    unsigned control = 0;
    _controlfp_s(&control, 0, 0);
    int unmasked = UnmaskedIn(control);
#if defined(__x86_64__) || defined(__i386__)
    unmasked &= X87Unmasked();
#endif
    return unmasked;
}

void DisableTraps()
{
    unsigned control = 0;
    _controlfp_s(&control, _MCW_EM, _MCW_EM);
#if defined(__x86_64__) || defined(__i386__)
    SetX87Masks(true);
#endif
}
#elif defined(FE_OVERFLOW) && defined(FE_INVALID) && defined(FE_DIVBYZERO)
void EnableTraps() { feenableexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO); }
int EnabledTraps() { return fegetexcept(); }
void DisableTraps() { fedisableexcept(FE_ALL_EXCEPT); }
#else
// WebAssembly has no floating-point exception flags, hence none to unmask.
#define HOPSUMW_NO_FP_EXCEPTIONS 1
#endif

// Whether the host's rounding mode can be set: WebAssembly rounds to nearest
// alone, and its fesetround() takes the other modes without changing a thing.
bool RoundingModesWork()
{
#ifdef FE_UPWARD
    const bool upward = std::fesetround(FE_UPWARD) == 0 && std::fegetround() == FE_UPWARD;
    std::fesetround(FE_TONEAREST);
    return upward;
#else
    return false;
#endif
}

}  // namespace

class tst_ParseField : public QObject {
    Q_OBJECT
private slots:
    void grammar_data();
    void grammar();
    void exponentLimit_data();
    void exponentLimit();
    void everyTypedText();
    void environmentIsRestored_data();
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
    const Extended zero(0);
    row("", zero);
    row(".", zero);
    row("1.2.3", zero);
    row("1..", zero);
    row("+", zero);
    row("-", zero);
    row("5 ", zero);
    row(" 5", Extended(5));
    row("   -5", Extended(-5));
    row("5.", Extended(5));
    row(".5", Nearest("0.5"));
    row("1.050", Nearest("1.05"));  // 1050 / 1000 in one rounding
    row("+7", Extended(7));
    row("- 7", zero);
    row("2e1", Extended(20));
    row("2E+1", Extended(20));
    row("25e-1", Nearest("2.5"));
    row(".e5", zero);
    row("e5", zero);
    row("1e", zero);
    row("1e+", zero);
    row("1e5x", zero);
    row("1x", zero);
    row("1,5", zero);
    row("\t5", zero);
    // Hexadecimal exponents: '$' and hexadecimal digits, in either case, and no sign.
    row("1e$A", Nearest("1e10"));
    row("1e$a", Nearest("1e10"));
    row("2E$1f", Nearest("2e31"));
    row("1e$", zero);
    row("1e$G", zero);
    row("1e-$A", zero);
    row("1e+$5", zero);
    row("-1e+$A", zero);
    row("1e-$", zero);
    row("3E-$2", zero);
    row("1e+$a", zero);
    row("1e-$f", zero);
    row("1e$-5", zero);
    // A decimal exponent takes the digits 0 to 9 only: 'a' is no digit ten.
    row("1e1a", zero);
    // Twenty digits are far past the limit; wrapped at 2^64 they would read 1.
    row("1e18446744073709551617", zero);
    // Powers of ten beyond the exact table use the extended factors, one
    // rounding per factor, the lowest first. The patterns were worked out on
    // exact fractions in Python (tests/reference/extended-patterns.py), each
    // product rounded to 64 bits, to nearest even. For 10^38 = 10^6 * 10^32 and 10^4932 = 10^4 * 10^64 * 10^256 *
    // 10^512 * 10^4096 the result is also the extended value nearest to the
    // decimal; for 10^33 = 10 * 10^32 it lies one unit above the nearest
    // (406C C5371912364CE305), and its quotient one below (3F91 A6274BBDD0FADD62).
    row("2E38", testvalues::Pattern(0x407E, 0x96769950B50D88F4));
    row("1e33", testvalues::Pattern(0x406C, 0xC5371912364CE306));
    row("1e-33", testvalues::Pattern(0x3F91, 0xA6274BBDD0FADD61));
    // The order of the factors is fixed: 10^41 = 10 * 10^8 * 10^32 lowest first;
    // highest first it would end in ...37BF.
    row("1e41", testvalues::Pattern(0x4087, 0x92EFD1B8D0CF37BE));
    row("123e-20", Nearest("123e-20"));  // 10^20 = 10^4 * 10^16 is exact
    row("1e4932", testvalues::Pattern(0x7FFE, 0xD72CB2A95C7EF6CD));  // still inside the range
    row("1e4933", zero);    // overflows it
    row("1e-4998", zero);   // the divisor overflows
}

void tst_ParseField::grammar()
{
    QFETCH(QByteArray, text);
    QFETCH(Extended, expected);
    QCOMPARE(testvalues::Hex(calc::ParseField(text.toStdString())), testvalues::Hex(expected));
}

// The exponent limit of 4999, shown on values that stay finite: a point, 99
// zeros and a 1 make 10^-100, so an exponent of 4998 gives 10^4898, which is
// inside the extended range but beyond the stored one; 4999 is refused.
void tst_ParseField::exponentLimit_data()
{
    QTest::addColumn<QByteArray>("exponent");
    QTest::addColumn<bool>("isNumber");
    QTest::newRow("decimal 4998") << QByteArray("e4998") << true;
    QTest::newRow("decimal 4999") << QByteArray("e4999") << false;
    QTest::newRow("decimal 04998 with a leading zero") << QByteArray("E04998") << true;
    QTest::newRow("hexadecimal 1386 (4998)") << QByteArray("e$1386") << true;
    QTest::newRow("hexadecimal 1387 (4999)") << QByteArray("e$1387") << false;
    QTest::newRow("decimal 99999") << QByteArray("e99999") << false;
}

void tst_ParseField::exponentLimit()
{
    QFETCH(QByteArray, exponent);
    QFETCH(bool, isNumber);
    const std::string text = "." + std::string(99, '0') + "1" + exponent.toStdString();
    const Extended value = calc::ParseField(text);
    QString error;
    try {
        calc::ToReal48(value);
    } catch (const calc::FloatError& e) {
        error = QString::fromLatin1(e.what());
    }
    if (isNumber) {
        // Whatever its last bits, 10^4898 lies between these, and overflows the store.
        QVERIFY(value > Nearest("1e4897") && value < Nearest("1e4899"));
        QCOMPARE(error, QStringLiteral("Floating point overflow"));
    } else {
        QCOMPARE(testvalues::Hex(value), QStringLiteral("0000 0000000000000000"));
        QCOMPARE(error, QString());
    }
}

// Every text of up to five digits and points, the whole domain of typed input,
// against its meaning: all digits as one integer divided by ten to the number
// of digits after the point, in one correctly rounded division; zero without
// a digit or with two or more points.
void tst_ParseField::everyTypedText()
{
    const char alphabet[] = "0123456789.";
    const Extended PowersOfTen[] = {Extended(1), Extended(10), Extended(100), Extended(1000), Extended(10000)};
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
            Extended expected(0);
            if (digits > 0 && points <= 1)
                expected = testvalues::Over(Extended(static_cast<std::int64_t>(integer)), PowersOfTen[afterPoint]);

            const Extended got = calc::ParseField(text);
            if (testvalues::Hex(got) != testvalues::Hex(expected))
                QFAIL(qPrintable(QStringLiteral("\"%1\": got %2, expected %3")
                                     .arg(QString::fromStdString(text), testvalues::Hex(got),
                                          testvalues::Hex(expected))));
            ++checked;
        }
    }
    QCOMPARE(checked, 1L + 11 + 121 + 1331 + 14641 + 161051);
}

// The parse runs in the default environment whatever the caller set, and
// leaves the caller's rounding mode as it was and no flag raised, not even one
// the caller had raised: a caller rounding upward takes the path that sets up
// the environment and restores it, one rounding to nearest the path that only
// clears the flags. On both working types; the software type has no
// floating-point state of its own, and the flags are the host's.
void tst_ParseField::environmentIsRestored_data()
{
    QTest::addColumn<bool>("software");
    QTest::addColumn<int>("rounding");
#if HOPSUMW_HAVE_X87
    QTest::newRow("x87, rounding upward") << false << FE_UPWARD;
    QTest::newRow("x87, rounding to nearest") << false << FE_TONEAREST;
#endif
    QTest::newRow("software type, rounding upward") << true << FE_UPWARD;
    QTest::newRow("software type, rounding to nearest") << true << FE_TONEAREST;
}

void tst_ParseField::environmentIsRestored()
{
    QFETCH(bool, software);
    QFETCH(int, rounding);
    auto parse = [software](const char* text) {
#if HOPSUMW_HAVE_X87
        if (!software)
            return testvalues::Hex(calc::FromBits(calc::BitsOf(calc::ParseField<long double>(text))));
#else
        Q_UNUSED(software);  // every row is the software type's where there is no x87
#endif
        return testvalues::Hex(calc::FromBits(calc::BitsOf(calc::ParseField<calc::SoftExtended>(text))));
    };
    const char* const texts[] = {"0.1", "0.7", "1e41", "1e4940"};
    QStringList got, flagsAfter, roundingAfter;
    for (const char* text : texts) {
        std::fesetround(rounding);
#ifndef HOPSUMW_NO_FP_EXCEPTIONS
        std::feraiseexcept(FE_INEXACT);
#endif
        got << parse(text);
        flagsAfter << QString::number(std::fetestexcept(FE_ALL_EXCEPT));
        roundingAfter << QString::number(std::fegetround());
    }
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);

    // To nearest: the extended value nearest 0.1 lies above it, where rounding
    // upward would end too, that nearest 0.7 below it. The overflow gives 0.
    QCOMPARE(got, QStringList({testvalues::Hex(Nearest("0.1")), testvalues::Hex(Nearest("0.7")),
                               QStringLiteral("4087 92EFD1B8D0CF37BE"), QStringLiteral("0000 0000000000000000")}));
    if (rounding != FE_TONEAREST && !RoundingModesWork())
        QSKIP("the results were checked; this target has no rounding mode but to nearest, "
              "so none of the caller's can be kept");
    const auto count = static_cast<qsizetype>(std::size(texts));
    QCOMPARE(flagsAfter, QStringList(count, QStringLiteral("0")));
    QCOMPARE(roundingAfter, QStringList(count, QString::number(rounding)));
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
#ifdef HOPSUMW_NO_FP_EXCEPTIONS
    QSKIP("this target keeps no floating-point exception flags");
#endif
    std::feclearexcept(FE_ALL_EXCEPT);
    calc::ParseField(text.toStdString());
    QCOMPARE(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

void tst_ParseField::exceptionsNeverTrap()
{
    // With overflow and invalid unmasked, a parse that overflows still just gives 0,
    // and leaves them unmasked. Trapping is optional on AArch64 (and qemu has
    // none): there the processor keeps every exception masked whatever is asked,
    // and only the results are checked. WebAssembly has no traps at all.
#ifndef HOPSUMW_NO_FP_EXCEPTIONS
    EnableTraps();
    const int unmasked = EnabledTraps();
#if defined(__x86_64__) || defined(__i386__) || defined(__s390x__)
    QCOMPARE(unmasked, FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
#endif
#endif
    const Extended overflow = calc::ParseField("9e4998");
    // Infinite digits over an infinite divisor: an invalid operation.
    const Extended invalid = calc::ParseField(std::string(5000, '9') + "e-4998");
#ifndef HOPSUMW_NO_FP_EXCEPTIONS
    const int enabled = EnabledTraps();
    DisableTraps();
#endif
    QCOMPARE(overflow, Extended(0));
    QCOMPARE(invalid, Extended(0));
#ifdef HOPSUMW_NO_FP_EXCEPTIONS
    QSKIP("the results were checked; this target has no floating-point traps to unmask");
#else
    QCOMPARE(enabled, unmasked);
#endif
}

QTEST_APPLESS_MAIN(tst_ParseField)
#include "tst_ParseField.moc"
