// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Rendering a result as fixed text with one decimal.
#include "FormatIBU.h"
#include "Real48.h"
#include "Real48Bytes.h"

#include <QTest>

#include <cstdio>  // before mpfr.h, for its uintmax_t functions
#include <random>
#include <string>

#include <mpfr.h>

using calc::Extended;
using calc::Real48;
using testvalues::Nearest;

namespace {

// The exact value of a stored real rounded half away from zero to one decimal,
// by integer arithmetic on its bytes alone.
std::string ExactOneDecimal(const Real48& r)
{
    if (r.Bytes[0] == 0)
        return "0.0";
    std::uint64_t significand = 1;  // the implicit leading bit, then 39 fraction bits
    for (int b = 5; b >= 1; --b)
        significand = significand << 8 | r.Bytes[static_cast<std::size_t>(b)];
    significand = (std::uint64_t{1} << 39) | (significand & ((std::uint64_t{1} << 39) - 1));
    const int shift = r.Bytes[0] - 129 - 39;  // value = significand * 2^shift

    __extension__ using u128 = unsigned __int128;
    const u128 tenfold = u128{significand} * 10;
    u128 tenths;
    if (shift >= 0) {
        tenths = tenfold << shift;
    } else if (-shift < 100) {
        const u128 whole = tenfold >> -shift;
        const u128 rest = tenfold - (whole << -shift);
        tenths = whole + (rest >= (u128{1} << (-shift - 1)) ? 1 : 0);
    } else {
        tenths = 0;  // far below 0.05
    }
    std::string digits;
    for (u128 t = tenths / 10; t != 0 || digits.empty(); t /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(t % 10)));
    const std::string text = digits + '.' + static_cast<char>('0' + static_cast<int>(tenths % 10));
    return (r.Bytes[5] & 0x80 ? "-" : "") + text;
}

Real48 RandomReal48(std::mt19937_64& random, int maxExponentByte)
{
    Real48 r;
    const std::uint64_t bits = random();
    for (std::size_t b = 1; b < 6; ++b)
        r.Bytes[b] = static_cast<std::uint8_t>(bits >> (8 * b));
    r.Bytes[0] = static_cast<std::uint8_t>(1 + random() % static_cast<unsigned>(maxExponentByte));
    return r;
}

}  // namespace

class tst_FormatIBU : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void storedValuesNearHalfWay_data();
    void storedValuesNearHalfWay();
    void randomStoredValuesAgainstExactRounding();
    void halfWayNeighboursAgainstExactRounding();
    void aboveTenTo18AgainstExactRounding();
};

void tst_FormatIBU::text_data()
{
    QTest::addColumn<Extended>("value");
    QTest::addColumn<QString>("expected");

    auto row = [](const char* tag, Extended v, const char* text) {
        QTest::newRow(tag) << v << QString::fromLatin1(text);
    };
    row("zero", Extended(0), "0.0");
    row("minus zero", testvalues::Pattern(0x8000, 0), "0.0");
    row("0.04", Nearest("0.04"), "0.0");
    row("0.049999", Nearest("0.049999"), "0.0");
    // The extended value nearest 0.05 lies just below it, but its 18-digit
    // decimal form is 0.05 exactly, which rounds up.
    row("0.05", Nearest("0.05"), "0.1");
    row("0.06", Nearest("0.06"), "0.1");
    row("0.96 carries into the units", Nearest("0.96"), "1.0");
    row("2.25", Nearest("2.25"), "2.3");
    row("9.96 carries into a new digit", Nearest("9.96"), "10.0");
    row("10 needs the exponent correction", Extended(10), "10.0");
    row("12.34", Nearest("12.34"), "12.3");
    row("99.96", Nearest("99.96"), "100.0");
    row("123.45", Nearest("123.45"), "123.5");
    row("tiny", Nearest("1e-30"), "0.0");
    row("extended minimum", testvalues::Pattern(0, 1), "0.0");
    row("negative", Nearest("-2.25"), "-2.3");
    row("negative rounding to zero keeps its sign", Nearest("-0.01"), "-0.0");
    row("10^17", Nearest("1e17"), "100000000000000000.0");
    // From 10^18 the estimate is one too low, and the quotient by 10 is
    // rounded to nearest: ...937.6 becomes ...938, where truncation gives ...937.
    row("stored 1039077441720549376 rounds its quotient up", calc::ToExtended(Real48FromHex("BC FE D8 B6 B8 66")),
        "1039077441720549380.0");
    row("10^18", Nearest("1e18"), "1000000000000000000.0");
    row("stored 99999 row", Nearest("23415383455959089152"), "23415383455959089200.0");
    // Above 2^60 the quotient by the power of ten, rounded to 64 bits, can end
    // in an exact half, which goes to the even integer.
    row("stored 64939309225211854848: the quotient's half goes down to even",
        calc::ToExtended(Real48FromHex("C2 56 6B B1 4D 61")), "64939309225211854800.0");
    row("stored 8874330989986333065216: the quotient's half goes down to even",
        calc::ToExtended(Real48FromHex("C9 96 8C 0A 8A 70")), "8874330989986333060000.0");
    row("stored 1097053725813358315033165381500928: the half after the division by 10 goes up to even",
        calc::ToExtended(Real48FromHex("EE B0 13 0F 5B 58")), "1097053725813358320000000000000000.0");
    row("just below 10^36", Nearest("9.999999999999999e35"), "999999999999999900000000000000000000.0");
    row("10^36 is scientific", Nearest("1e36"), " 1.00000000000000000E+0036");
    row("negative scientific", Nearest("-1.5e40"), "-1.50000000000000000E+0040");
    // Beyond the stored range, where the decimal exponent estimate
    // floor(b * 19728 / 65536) turns, and where it is one too low and the
    // correction takes over. The texts were worked out on exact fractions in
    // Python (tests/reference/format-exponent.py).
    row("2^289, the last binade before the estimate turns", testvalues::Pow2(289), " 9.94646472819573284E+0086");
    row("2^290, where it turns", testvalues::Pow2(290), " 1.98929294563914657E+0087");
    row("just below 2^290, the estimate one too low", testvalues::Pattern(0x4120, 0xFFFFFFFFFFFFFFFF),
        " 1.98929294563914657E+0087");
    row("10 units below 10^87, the estimate right", testvalues::Pattern(0x4120, 0x80B05E5AC60B616F),
        " 9.99999999999999999E+0086");
    row("the first value from 10^87, the estimate one too low", testvalues::Pattern(0x4120, 0x80B05E5AC60B6179),
        " 1.00000000000000000E+0087");
    row("2^2073, where it turns with one rounding", testvalues::Pow2(2073), " 1.08437878266339235E+0624");
    row("the largest extended value, the estimate one too low", testvalues::Pattern(0x7FFE, 0xFFFFFFFFFFFFFFFF),
        " 1.18973149535723176E+4932");
    row("negative, just below -2^290", testvalues::Pattern(0xC120, 0xFFFFFFFFFFFFFFFF), "-1.98929294563914657E+0087");
}

void tst_FormatIBU::text()
{
    QFETCH(Extended, value);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(calc::FormatIBU(value)), expected);
}

// What the calculator shows is always a stored real, which near a half-way
// decimal usually lies on one side of it.
void tst_FormatIBU::storedValuesNearHalfWay_data()
{
    QTest::addColumn<Extended>("decimal");
    QTest::addColumn<QString>("expected");
    QTest::newRow("123.45 is stored below") << Nearest("123.45") << "123.4";
    QTest::newRow("0.45 is stored below") << Nearest("0.45") << "0.4";
    QTest::newRow("1.05 is stored below") << Nearest("1.05") << "1.0";
    QTest::newRow("17.05 is stored below") << Nearest("17.05") << "17.0";
    QTest::newRow("0.05 is stored above") << Nearest("0.05") << "0.1";
    QTest::newRow("0.15 is stored above") << Nearest("0.15") << "0.2";
    QTest::newRow("2.25 is exact") << Nearest("2.25") << "2.3";
}

void tst_FormatIBU::storedValuesNearHalfWay()
{
    QFETCH(Extended, decimal);
    QFETCH(QString, expected);
    const Real48 stored = calc::ToReal48(decimal);
    QCOMPARE(QString::fromStdString(calc::FormatIBU(calc::ToExtended(stored))), expected);
    QCOMPARE(QString::fromStdString(ExactOneDecimal(stored)), expected);
}

// Below 10^16 the text is the exact value rounded half away from zero.
void tst_FormatIBU::randomStoredValuesAgainstExactRounding()
{
    std::mt19937_64 random(1050);
    const Extended limit = Nearest("1e16");
    for (int i = 0; i < 1'000'000; ++i) {
        // Exponent bytes up to 183 reach 2^54 > 10^16.
        const Real48 r = RandomReal48(random, 183);
        const Extended x = calc::ToExtended(r);
        if (!(x < limit && -x < limit))
            continue;
        const std::string got = calc::FormatIBU(x);
        const std::string expected = ExactOneDecimal(r);
        if (got != expected)
            QFAIL(qPrintable(QStringLiteral("%1: got %2, expected %3")
                                 .arg(Real48ToHex(r), QString::fromStdString(got),
                                      QString::fromStdString(expected))));
    }
}

// The stored reals nearest to half-way decimals and their neighbours, where a
// wrong rounding rule shows first.
void tst_FormatIBU::halfWayNeighboursAgainstExactRounding()
{
    std::mt19937_64 random(4150);
    for (int i = 0; i < 300'000; ++i) {
        const std::uint64_t tenths = random() % 100'000'000'000'000ULL;  // up to 10^13
        const Extended halfWay = (Extended(static_cast<std::int64_t>(tenths)) * Extended(10) + Extended(5)) / Extended(100);
        Real48 r = calc::ToReal48(halfWay);
        // Step one unit in the last place down or up, or stay.
        const int step = static_cast<int>(random() % 3) - 1;
        if (step != 0) {
            const Extended ulp = testvalues::Pow2(r.Bytes[0] - 129 - 39);
            r = calc::ToReal48(calc::ToExtended(r) + Extended(step) * ulp);
        }
        const std::string got = calc::FormatIBU(calc::ToExtended(r));
        const std::string expected = ExactOneDecimal(r);
        if (got != expected)
            QFAIL(qPrintable(QStringLiteral("%1: got %2, expected %3")
                                 .arg(Real48ToHex(r), QString::fromStdString(got),
                                      QString::fromStdString(expected))));
    }
}

namespace {

// The decimal digits of a positive integer below 10^40 held in r, exactly:
// 40 significant digits from MPFR, of which those after the integer's own
// are zeros.
std::string DecimalDigits(mpfr_srcptr r)
{
    mpfr_exp_t exponent = 0;
    char* text = mpfr_get_str(nullptr, &exponent, 10, 40, r, MPFR_RNDN);
    std::string digits(text);
    mpfr_free_str(text);
    if (exponent <= 0 || exponent > 40 || digits.find_first_not_of('0', std::size_t(exponent)) != std::string::npos)
        qFatal("%s: no integer below 10^40", digits.c_str());
    digits.resize(static_cast<std::size_t>(exponent));
    return digits;
}

// A decimal string rounded to 64 significant bits, to nearest even, then to
// an integer, to nearest even; gives the integer's digits. Counts the ties of
// the second rounding: a 64-bit value ending in exactly one half.
std::string RoundedTwice(const std::string& decimal, long& ties)
{
    mpfr_t q, whole, rest;
    mpfr_inits2(64, q, whole, rest, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_str(q, decimal.c_str(), 10, MPFR_RNDN);
    mpfr_rint(whole, q, MPFR_RNDN);  // half-way cases to even
    mpfr_sub(rest, q, whole, MPFR_RNDN);
    if (mpfr_cmp_d(rest, 0.5) == 0 || mpfr_cmp_d(rest, -0.5) == 0)
        ++ties;
    std::string digits = DecimalDigits(whole);
    mpfr_clears(q, whole, rest, static_cast<mpfr_ptr>(nullptr));
    return digits;
}

// digits with a point before the last `places` of them.
std::string WithPoint(const std::string& digits, std::size_t places)
{
    return digits.substr(0, digits.size() - places) + "." + digits.substr(digits.size() - places);
}

}  // namespace

// Every stored real from 10^18 to 10^36 is an integer V, shown as its 18
// leading digits, then zeros and ".0". The reference works on V's exact
// decimal digits from MPFR. The formatter's estimate of the decimal exponent
// belongs to V's octave [2^b, 2^(b+1)): here it is the exponent of 2^b in
// decimal, the number of its digits less one, which is V's or one below it.
// Scaled by that power of ten, exact below 10^19, V's digits with a point
// inserted are rounded to 64 bits and to an integer; 19 digits (the estimate
// was one too low) are read again with a point before the last digit and
// rounded once more the same way. Both roundings meet exact ties: the 64-bit
// quotient often ends in a half.
void tst_FormatIBU::aboveTenTo18AgainstExactRounding()
{
    long ties = 0;
    long checked = 0;
    long estimateOneLow = 0;
    std::mt19937_64 random(18);
    mpfr_t v, octave;
    mpfr_inits2(64, v, octave, static_cast<mpfr_ptr>(nullptr));
    while (checked < 300'000) {
        Real48 r;
        const std::uint64_t bits = random();
        for (std::size_t b = 1; b < 6; ++b)
            r.Bytes[b] = static_cast<std::uint8_t>(bits >> (8 * b));
        r.Bytes[5] &= 0x7F;
        const int b = 59 + static_cast<int>(random() % 61);  // [2^59, 2^120)
        r.Bytes[0] = static_cast<std::uint8_t>(129 + b);
        // V = (2^39 + fraction) * 2^(b - 39), exact in 64 bits.
        std::uint64_t fraction = 0;
        for (int i = 5; i >= 1; --i)
            fraction = fraction << 8 | r.Bytes[static_cast<std::size_t>(i)];
        // The 40-bit significand goes through a double, exactly: an unsigned
        // long holds only 32 bits on Windows.
        const std::uint64_t significand = (std::uint64_t{1} << 39) | (fraction & ((std::uint64_t{1} << 39) - 1));
        mpfr_set_d(v, static_cast<double>(significand), MPFR_RNDN);
        mpfr_mul_2si(v, v, b - 39, MPFR_RNDN);
        const std::string value = DecimalDigits(v);
        if (value.size() < 19 || value.size() > 36)  // below 10^18 or from 10^36
            continue;
        mpfr_set_ui_2exp(octave, 1, b, MPFR_RNDN);
        const std::size_t estimate = DecimalDigits(octave).size() - 1;
        std::string digits = RoundedTwice(WithPoint(value, estimate - 17), ties);
        std::size_t exponent = estimate;
        if (digits.size() == 19) {
            digits = RoundedTwice(WithPoint(digits, 1), ties);
            ++exponent;
            ++estimateOneLow;
        }
        QCOMPARE(digits.size(), std::size_t{18});
        QCOMPARE(exponent, value.size() - 1);
        const std::string expected = digits + std::string(exponent - 17, '0') + ".0";
        const std::string got = calc::FormatIBU(calc::ToExtended(r));
        if (got != expected)
            QFAIL(qPrintable(QStringLiteral("%1: got %2, expected %3")
                                 .arg(Real48ToHex(r), QString::fromStdString(got), QString::fromStdString(expected))));
        ++checked;
    }
    mpfr_clears(v, octave, static_cast<mpfr_ptr>(nullptr));
    qInfo("%ld stored values, %ld with the estimate one too low, %ld ties", checked, estimateOneLow, ties);
    // The sweep met the ties and both estimates it is there for.
    QVERIFY(ties > 0);
    QVERIFY(estimateOneLow > 0 && estimateOneLow < checked);
}

QTEST_APPLESS_MAIN(tst_FormatIBU)
#include "tst_FormatIBU.moc"
