// Rendering a result as fixed text with one decimal.
#include "Real48.h"
#include "Real48Bytes.h"

#include <QTest>

#include <random>
#include <string>

using calc::Extended;
using calc::Real48;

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
};

void tst_FormatIBU::text_data()
{
    QTest::addColumn<Extended>("value");
    QTest::addColumn<QString>("expected");

    auto row = [](const char* tag, Extended v, const char* text) {
        QTest::newRow(tag) << v << QString::fromLatin1(text);
    };
    row("zero", 0.0L, "0.0");
    row("minus zero", -0.0L, "0.0");
    row("0.04", 0.04L, "0.0");
    row("0.049999", 0.049999L, "0.0");
    // The extended value nearest 0.05 lies just below it, but its 18-digit
    // decimal form is 0.05 exactly, which rounds up.
    row("0.05", 0.05L, "0.1");
    row("0.06", 0.06L, "0.1");
    row("0.96 carries into the units", 0.96L, "1.0");
    row("2.25", 2.25L, "2.3");
    row("9.96 carries into a new digit", 9.96L, "10.0");
    row("10 needs the exponent correction", 10.0L, "10.0");
    row("12.34", 12.34L, "12.3");
    row("99.96", 99.96L, "100.0");
    row("123.45", 123.45L, "123.5");
    row("tiny", 1e-30L, "0.0");
    row("extended minimum", std::numeric_limits<Extended>::denorm_min(), "0.0");
    row("negative", -2.25L, "-2.3");
    row("negative rounding to zero keeps its sign", -0.01L, "-0.0");
    row("10^17", 1e17L, "100000000000000000.0");
    row("stored 99999 row", 23415383455959089152.0L, "23415383455959089200.0");
    row("just below 10^36", 9.999999999999999e35L, "999999999999999900000000000000000000.0");
    row("10^36 is scientific", 1e36L, " 1.00000000000000000E+0036");
    row("negative scientific", -1.5e40L, "-1.50000000000000000E+0040");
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
    QTest::newRow("123.45 is stored below") << 123.45L << "123.4";
    QTest::newRow("0.45 is stored below") << 0.45L << "0.4";
    QTest::newRow("1.05 is stored below") << 1.05L << "1.0";
    QTest::newRow("17.05 is stored below") << 17.05L << "17.0";
    QTest::newRow("0.05 is stored above") << 0.05L << "0.1";
    QTest::newRow("0.15 is stored above") << 0.15L << "0.2";
    QTest::newRow("2.25 is exact") << 2.25L << "2.3";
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
    const Extended limit = 1e16L;
    for (int i = 0; i < 1'000'000; ++i) {
        // Exponent bytes up to 183 reach 2^54 > 10^16.
        const Real48 r = RandomReal48(random, 183);
        const Extended x = calc::ToExtended(r);
        if (!(std::fabs(x) < limit))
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
        const Extended halfWay = (static_cast<Extended>(tenths) * 10.0L + 5.0L) / 100.0L;
        Real48 r = calc::ToReal48(halfWay);
        // Step one unit in the last place down or up, or stay.
        const int step = static_cast<int>(random() % 3) - 1;
        if (step != 0) {
            const Extended ulp = std::ldexp(1.0L, r.Bytes[0] - 129 - 39);
            r = calc::ToReal48(calc::ToExtended(r) + step * ulp);
        }
        const std::string got = calc::FormatIBU(calc::ToExtended(r));
        const std::string expected = ExactOneDecimal(r);
        if (got != expected)
            QFAIL(qPrintable(QStringLiteral("%1: got %2, expected %3")
                                 .arg(Real48ToHex(r), QString::fromStdString(got),
                                      QString::fromStdString(expected))));
    }
}

QTEST_APPLESS_MAIN(tst_FormatIBU)
#include "tst_FormatIBU.moc"
