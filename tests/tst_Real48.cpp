// The 48-bit stored real: layout, rounding on bit 23, range limits.
#include "Real48.h"
#include "Real48Bytes.h"

#include <QTest>

#include <cmath>
#include <random>

using calc::Extended;
using calc::Real48;

namespace {
// 2^e as an extended value.
Extended Pow2(int e)
{
    return std::ldexp(1.0L, e);
}
}  // namespace

class tst_Real48 : public QObject {
    Q_OBJECT
private slots:
    void toReal48_data();
    void toReal48();
    void overflow_data();
    void overflow();
    void zeroExponentIsZero();
    void roundTripOfEveryStoredValue();
};

void tst_Real48::toReal48_data()
{
    QTest::addColumn<Extended>("value");
    QTest::addColumn<Real48>("expected");

    auto row = [](const char* tag, Extended v, const char* hex) {
        QTest::newRow(tag) << v << Real48FromHex(hex);
    };
    row("one", 1.0L, "81 00 00 00 00 00");
    row("minus one", -1.0L, "81 00 00 00 00 80");
    row("gravity base 0.000125", 0.000125L, "74 8D 97 6E 12 03");
    row("1.5 uses the top fraction bit", 1.5L, "81 00 00 00 00 40");
    // Bit 23 set, 22..0 clear: half way. Rounds away from zero, where
    // round-to-even would keep the even 1.0.
    row("half way rounds up, not to even", 1.0L + Pow2(-40), "81 01 00 00 00 00");
    row("negative half way rounds away from zero", -(1.0L + Pow2(-40)), "81 01 00 00 00 80");
    // Bits 22..0 do not take part: all ones below bit 23 is still truncated.
    row("just below half way truncates", 1.0L + Pow2(-40) - Pow2(-63), "81 00 00 00 00 00");
    row("odd fraction half way rounds up", 1.0L + Pow2(-39) + Pow2(-40), "81 02 00 00 00 00");
    // The carry runs out of the significand into the exponent.
    row("carry into the exponent", 2.0L - Pow2(-40), "82 00 00 00 00 00");
    row("carry from 2^-128 into 2^-127", (2.0L - Pow2(-40)) * Pow2(-128), "02 00 00 00 00 00");
    row("smallest stored magnitude 2^-128", Pow2(-128), "01 00 00 00 00 00");
    row("largest stored magnitude", (2.0L - Pow2(-39)) * Pow2(126), "FF FF FF FF FF 7F");
    row("largest stored magnitude, rest truncated", (2.0L - Pow2(-39) + Pow2(-41)) * Pow2(126), "FF FF FF FF FF 7F");
    // Below 2^-128 the value is zero before rounding is considered.
    row("2^-129 is zero", Pow2(-129), "00 00 00 00 00 00");
    row("just below 2^-128 is zero although it would round up", (2.0L - Pow2(-63)) * Pow2(-129), "00 00 00 00 00 00");
    row("negative tiny is unsigned zero", -Pow2(-130), "00 00 00 00 00 00");
    row("minus zero is unsigned zero", -0.0L, "00 00 00 00 00 00");
    row("extended denormal is zero", std::numeric_limits<Extended>::denorm_min(), "00 00 00 00 00 00");
}

void tst_Real48::toReal48()
{
    QFETCH(Extended, value);
    QFETCH(Real48, expected);
    QCOMPARE(calc::ToReal48(value), expected);
}

void tst_Real48::overflow_data()
{
    QTest::addColumn<Extended>("value");
    QTest::newRow("rounds up to 2^127") << (2.0L - Pow2(-40)) * Pow2(126);
    QTest::newRow("negative rounds up to -2^127") << -(2.0L - Pow2(-40)) * Pow2(126);
    QTest::newRow("2^127") << Pow2(127);
    QTest::newRow("2e38") << 2e38L;
    QTest::newRow("extended maximum") << std::numeric_limits<Extended>::max();
    QTest::newRow("infinity") << std::numeric_limits<Extended>::infinity();
}

void tst_Real48::overflow()
{
    QFETCH(Extended, value);
    try {
        calc::ToReal48(value);
        QFAIL("no error raised");
    } catch (const calc::FloatError& e) {
        QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("Floating point overflow"));
    }
}

void tst_Real48::zeroExponentIsZero()
{
    // Whatever the other bytes hold.
    const Extended x = calc::ToExtended(Real48FromHex("00 FF 12 34 56 FF"));
    QCOMPARE(x, 0.0L);
    QVERIFY(!std::signbit(x));
}

// Every stored value converts to extended and back unchanged, and its extended
// value is the one the layout defines.
void tst_Real48::roundTripOfEveryStoredValue()
{
    std::mt19937_64 random(20261222);
    for (int i = 0; i < 200000; ++i) {
        Real48 r;
        const std::uint64_t bits = random();
        for (std::size_t b = 0; b < 6; ++b)
            r.Bytes[b] = static_cast<std::uint8_t>(bits >> (8 * b));
        if (r.Bytes[0] == 0)
            continue;
        const Extended x = calc::ToExtended(r);

        std::uint64_t fraction = 0;
        for (int b = 5; b >= 1; --b)
            fraction = fraction << 8 | r.Bytes[static_cast<std::size_t>(b)];
        fraction &= (std::uint64_t{1} << 39) - 1;
        const Extended significand = 1.0L + std::ldexp(static_cast<Extended>(fraction), -39);
        const Extended expected = (r.Bytes[5] & 0x80 ? -1 : 1) * std::ldexp(significand, r.Bytes[0] - 129);
        if (x != expected || !(calc::ToReal48(x) == r))
            QFAIL(qPrintable(QStringLiteral("round trip failed for %1").arg(Real48ToHex(r))));
    }
}

QTEST_APPLESS_MAIN(tst_Real48)
#include "tst_Real48.moc"
