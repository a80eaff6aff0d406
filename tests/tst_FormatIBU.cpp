// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Rendering a result as fixed text with one decimal.
#include "FormatIBU.h"
#include "Real48.h"
#include "Real48Bytes.h"

#include <QTest>

#include <random>
#include <string>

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

// Every stored real from 10^18 to 10^36 is an integer V. Its text is V's 18
// leading digits as the formatter forms them, then zeros and ".0": V divided
// by 10^(n - 17), one rounding to 64 bits, then rounded to an integer, to
// nearest even; when that reaches 10^18 the estimate n was one too low, and
// the integer is divided by 10 and rounded the same way once more. Both
// roundings meet exact ties: the 64-bit quotient often ends in a half.
void tst_FormatIBU::aboveTenTo18AgainstExactRounding()
{
    __extension__ using u128 = unsigned __int128;
    constexpr std::uint64_t TenTo18 = 1'000'000'000'000'000'000ULL;
    const u128 tenTo36 = u128{TenTo18} * TenTo18;
    long ties = 0;
    // num / den rounded to 64 significant bits, then to an integer, both to
    // nearest even; the quotient is at least 2^56 and below 2^64.
    auto roundedQuotient = [&ties](u128 num, u128 den) {
        const u128 whole = num / den;
        int length = 0;
        for (u128 w = whole; w != 0; w >>= 1)
            ++length;
        const int fractionBits = 64 - length;  // what the 64-bit significand keeps below the point
        const u128 scaled = num << fractionBits;
        u128 q = scaled / den;
        const u128 r = scaled % den;
        if (2 * r > den || (2 * r == den && (q & 1) != 0))
            ++q;
        if (fractionBits == 0)
            return static_cast<std::uint64_t>(q);
        u128 integer = q >> fractionBits;
        const u128 rest = q & ((u128{1} << fractionBits) - 1);
        const u128 half = u128{1} << (fractionBits - 1);
        if (rest == half)
            ++ties;
        if (rest > half || (rest == half && (integer & 1) != 0))
            ++integer;
        return static_cast<std::uint64_t>(integer);
    };

    std::mt19937_64 random(18);
    long checked = 0;
    while (checked < 300'000) {
        Real48 r;
        const std::uint64_t bits = random();
        for (std::size_t b = 1; b < 6; ++b)
            r.Bytes[b] = static_cast<std::uint8_t>(bits >> (8 * b));
        r.Bytes[5] &= 0x7F;
        const int b = 59 + static_cast<int>(random() % 61);  // [2^59, 2^120)
        r.Bytes[0] = static_cast<std::uint8_t>(129 + b);
        // V = (2^39 + fraction) * 2^(b - 39)
        std::uint64_t fraction = 0;
        for (int i = 5; i >= 1; --i)
            fraction = fraction << 8 | r.Bytes[static_cast<std::size_t>(i)];
        const u128 v = u128{(std::uint64_t{1} << 39) | (fraction & ((std::uint64_t{1} << 39) - 1))} << (b - 39);
        if (v < TenTo18 || v >= tenTo36)
            continue;
        int n = (b * 19728) >> 16;  // floor(b log10 2), at most one too low
        u128 power = 1;
        for (int i = 0; i < n - 17; ++i)
            power *= 10;
        std::uint64_t digits = roundedQuotient(v, power);
        if (digits >= TenTo18) {
            digits = roundedQuotient(digits, 10);
            ++n;
        }
        const std::string expected = std::to_string(digits) + std::string(static_cast<std::size_t>(n - 17), '0') + ".0";
        const std::string got = calc::FormatIBU(calc::ToExtended(r));
        if (got != expected)
            QFAIL(qPrintable(QStringLiteral("%1: got %2, expected %3")
                                 .arg(Real48ToHex(r), QString::fromStdString(got), QString::fromStdString(expected))));
        ++checked;
    }
    qInfo("%ld stored values, %ld ties", checked, ties);
    // The sweep met the ties it is there for.
    QVERIFY(ties > 0);
}

QTEST_APPLESS_MAIN(tst_FormatIBU)
#include "tst_FormatIBU.moc"
