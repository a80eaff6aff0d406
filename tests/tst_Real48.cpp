// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The 48-bit stored real: layout, rounding on bit 23, range limits.
#include "FloatError.h"
#include "Real48.h"
#include "Real48Bytes.h"

#include <QTest>

#include <random>

using calc::Extended;
using calc::Real48;
using testvalues::Nearest;
using testvalues::Pattern;
using testvalues::Pow2;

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
    row("one", Extended(1), "81 00 00 00 00 00");
    row("minus one", Extended(-1), "81 00 00 00 00 80");
    row("gravity base 0.000125", Nearest("0.000125"), "74 8D 97 6E 12 03");
    row("1.5 uses the top fraction bit", Pattern(0x3FFF, 0xC000000000000000), "81 00 00 00 00 40");
    // 1 + 2^-40: bit 23 set, 22..0 clear, half way. Rounds away from zero,
    // where round-to-even would keep the even 1.0.
    row("half way rounds up, not to even", Pattern(0x3FFF, 0x8000000000800000), "81 01 00 00 00 00");
    row("negative half way rounds away from zero", Pattern(0xBFFF, 0x8000000000800000), "81 01 00 00 00 80");
    // Bits 22..0 do not take part: all ones below bit 23 is still truncated.
    row("just below half way truncates", Pattern(0x3FFF, 0x80000000007FFFFF), "81 00 00 00 00 00");
    row("odd fraction half way rounds up", Pattern(0x3FFF, 0x8000000001800000), "81 02 00 00 00 00");
    // 2 - 2^-40: the carry runs out of the significand into the exponent.
    row("carry into the exponent", Pattern(0x3FFF, 0xFFFFFFFFFF800000), "82 00 00 00 00 00");
    row("carry from 2^-128 into 2^-127", Pattern(0x3F7F, 0xFFFFFFFFFF800000), "02 00 00 00 00 00");
    row("smallest stored magnitude 2^-128", Pow2(-128), "01 00 00 00 00 00");
    row("largest stored magnitude", Pattern(0x407D, 0xFFFFFFFFFF000000), "FF FF FF FF FF 7F");
    row("largest stored magnitude, rest truncated", Pattern(0x407D, 0xFFFFFFFFFF400000), "FF FF FF FF FF 7F");
    // Below 2^-128 the value is zero before rounding is considered.
    row("2^-129 is zero", Pow2(-129), "00 00 00 00 00 00");
    row("just below 2^-128 is zero although it would round up", Pattern(0x3F7E, 0xFFFFFFFFFFFFFFFF), "00 00 00 00 00 00");
    row("negative tiny is unsigned zero", -Pow2(-130), "00 00 00 00 00 00");
    row("minus zero is unsigned zero", Pattern(0x8000, 0), "00 00 00 00 00 00");
    row("extended denormal is zero", Pattern(0, 1), "00 00 00 00 00 00");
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
    QTest::newRow("rounds up to 2^127") << Pattern(0x407D, 0xFFFFFFFFFF800000);
    QTest::newRow("negative rounds up to -2^127") << Pattern(0xC07D, 0xFFFFFFFFFF800000);
    QTest::newRow("2^127") << Pow2(127);
    QTest::newRow("2e38") << Nearest("2e38");
    QTest::newRow("extended maximum") << Pattern(0x7FFE, 0xFFFFFFFFFFFFFFFF);
    QTest::newRow("infinity") << Pattern(0x7FFF, 0x8000000000000000);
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
    QCOMPARE(testvalues::Hex(x), QStringLiteral("0000 0000000000000000"));  // +0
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
        // (1 + fraction / 2^39) * 2^(exponent - 129), as an extended pattern.
        const auto signExponent = static_cast<std::uint16_t>((r.Bytes[5] & 0x80 ? 0x8000 : 0) | (r.Bytes[0] - 129 + 16383));
        const Extended expected = Pattern(signExponent, std::uint64_t{1} << 63 | fraction << 24);
        if (testvalues::Hex(x) != testvalues::Hex(expected) || !(calc::ToReal48(x) == r))
            QFAIL(qPrintable(QStringLiteral("round trip failed for %1").arg(Real48ToHex(r))));
    }
}

QTEST_APPLESS_MAIN(tst_Real48)
#include "tst_Real48.moc"
