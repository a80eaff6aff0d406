// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The whole arithmetic on the software type against the x87, on random
// inputs: stored reals, field texts, results and additions, bit for bit and
// error for error. Every calc function is built for both types wherever the
// x87 is at hand, whichever of them is the working type.
// The comparison is with the library on purpose: both sides run the same
// parse, format, store and calculation code, and the same exp and ln on the
// bare patterns, and differ only in the type's arithmetic. A fault in that
// shared code gives both the same wrong answer and passes here. The suites
// that check each function against values of their own catch it:
// tst_Extended (exp and ln against MPFR at 256 bits, the constants against
// their derivations), tst_Real48, tst_ParseField, tst_FormatIBU and
// tst_HopAddition (literals, exact integer or fraction oracles, MPFR), run on
// the x87 and, by .ci/soft-extended, once more on the software type.
#include "FloatError.h"
#include "FormatIBU.h"
#include "HopAddition.h"
#include "ParseField.h"
#include "Real48.h"
#include "Real48Bytes.h"
#include "SweepSize.h"

#include <QTest>

#include <optional>
#include <random>
#include <string>

using calc::Real48;
using calc::SoftExtended;

namespace {

#if HOPSUMW_HAVE_X87
using X87 = long double;
constexpr bool Comparable = true;
#else
using X87 = SoftExtended;  // never run: the tests skip themselves
constexpr bool Comparable = false;
#endif

QString Hex(calc::ExtendedBits b)
{
    return QString::asprintf("%04X %016llX", b.SignExponent, static_cast<unsigned long long>(b.Significand));
}

Real48 RandomReal48(std::mt19937_64& random)
{
    Real48 r;
    const std::uint64_t bits = random();
    for (std::size_t b = 0; b < 6; ++b)
        r.Bytes[b] = static_cast<std::uint8_t>(bits >> (8 * b));
    if (random() % 4 == 0)
        r.Bytes[0] = static_cast<std::uint8_t>(120 + random() % 20);  // near 1
    return r;
}

// Canonical patterns and a few unsupported ones, at edge exponents often.
calc::ExtendedBits RandomPattern(std::mt19937_64& random)
{
    static constexpr std::uint16_t Edges[] = {0, 1, 0x3F7D, 0x3F7E, 0x3F7F, 0x3F80, 0x3FFF, 0x407D, 0x407E,
                                              0x407F, 0x7FFE, 0x7FFF};
    std::uint16_t exponent;
    switch (random() % 3) {
    case 0: exponent = Edges[random() % std::size(Edges)]; break;
    case 1: exponent = static_cast<std::uint16_t>(random() % 0x8000); break;
    default: exponent = static_cast<std::uint16_t>(0x3FFF - 70 + random() % 140); break;
    }
    std::uint64_t significand = random();
    if (random() % 8 == 0)
        significand &= ~std::uint64_t{0} << (random() % 64);
    if (exponent != 0 && random() % 64 != 0)
        significand |= std::uint64_t{1} << 63;
    if (random() % 2)
        exponent |= 0x8000;
    return {exponent, significand};
}

// Field texts: typed ones, and any mix of the grammar's characters.
std::string RandomText(std::mt19937_64& random)
{
    static const char Typed[] = "0123456789.";
    static const char Any[] = "0123456789.0123456789eE$+- aAfFgx";
    std::string text;
    if (random() % 2) {
        const int length = static_cast<int>(random() % 6);
        for (int i = 0; i < length; ++i)
            text += Typed[random() % (sizeof Typed - 1)];
    } else {
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i)
            text += Any[random() % (sizeof Any - 1)];
    }
    return text;
}

// A typed field (up to five digits with a point somewhere), now and then any
// text or a pasted number in exponent form, as the window would store it.
Real48 RandomField(std::mt19937_64& random)
{
    std::string text;
    switch (random() % 16) {
    case 0: text = RandomText(random); break;
    case 1: text = std::to_string(random() % 1000) + "e" + std::to_string(static_cast<int>(random() % 90) - 45); break;
    default: {
        const int digits = 1 + static_cast<int>(random() % 5);
        for (int i = 0; i < digits; ++i)
            text += static_cast<char>('0' + random() % 10);
        const std::size_t point = random() % (text.size() + 2);
        if (point <= text.size() && text.size() < 5)
            text.insert(point, ".");
        break;
    }
    }
    try {
        return calc::ToReal48(calc::ParseField<SoftExtended>(text));
    } catch (const calc::FloatError&) {
        return Real48{};
    }
}

// The outcome of f as text: its result, or the message of the error it raised.
template <class F>
QString Outcome(F f)
{
    try {
        return f();
    } catch (const calc::FloatError& e) {
        return QStringLiteral("error: ") + QString::fromLatin1(e.what());
    }
}

QString Text(const std::optional<Real48>& r)
{
    return r ? Real48ToHex(*r) : QStringLiteral("no result");
}

}  // namespace

class tst_SoftCalc : public QObject {
    Q_OBJECT
private slots:
    void init();
    void storedReals();
    void fieldTexts();
    void results();
    void additions();
};

void tst_SoftCalc::init()
{
    if (!Comparable)
        QSKIP("no x87 long double on this host to compare the software type with");
}

void tst_SoftCalc::storedReals()
{
    std::mt19937_64 random(48);
    const long count = SweepSize(1'000'000);
    for (long i = 0; i < count; ++i) {
        const Real48 r = RandomReal48(random);
        const QString hardware = Hex(calc::BitsOf(calc::ToExtended<X87>(r)));
        const QString software = Hex(calc::BitsOf(calc::ToExtended<SoftExtended>(r)));
        if (hardware != software)
            QFAIL(qPrintable(QStringLiteral("ToExtended(%1): x87 %2, software %3").arg(Real48ToHex(r), hardware, software)));

        const calc::ExtendedBits x = RandomPattern(random);
        const QString stored = Outcome([&] { return Real48ToHex(calc::ToReal48(calc::FromBits<X87>(x))); });
        const QString softStored = Outcome([&] { return Real48ToHex(calc::ToReal48(calc::FromBits<SoftExtended>(x))); });
        if (stored != softStored)
            QFAIL(qPrintable(QStringLiteral("ToReal48(%1): x87 %2, software %3").arg(Hex(x), stored, softStored)));
    }
}

void tst_SoftCalc::fieldTexts()
{
    std::mt19937_64 random(1050);
    const long count = SweepSize(1'000'000);
    for (long i = 0; i < count; ++i) {
        std::string text = RandomText(random);
        if (i % 1000 == 0)
            text = std::string(random() % 6000, '9') + text;  // digits beyond the extended range
        const QString hardware = Hex(calc::BitsOf(calc::ParseField<X87>(text)));
        const QString software = Hex(calc::BitsOf(calc::ParseField<SoftExtended>(text)));
        if (hardware != software)
            QFAIL(qPrintable(QStringLiteral("ParseField(\"%1\", %2 characters): x87 %3, software %4")
                                 .arg(QString::fromStdString(text.substr(text.size() > 60 ? text.size() - 60 : 0)))
                                 .arg(text.size())
                                 .arg(hardware, software)));
    }
}

void tst_SoftCalc::results()
{
    std::mt19937_64 random(415);
    const long count = SweepSize(1'000'000);
    for (long i = 0; i < count; ++i) {
        calc::ExtendedBits x = RandomPattern(random);
        if (i % 2)  // stored reals, what the window shows
            x = calc::BitsOf(calc::ToExtended<X87>(RandomReal48(random)));
        const std::string hardware = calc::FormatIBU(calc::FromBits<X87>(x));
        const std::string software = calc::FormatIBU(calc::FromBits<SoftExtended>(x));
        if (hardware != software)
            QFAIL(qPrintable(QStringLiteral("FormatIBU(%1): x87 %2, software %3")
                                 .arg(Hex(x), QString::fromStdString(hardware), QString::fromStdString(software))));
    }
}

void tst_SoftCalc::additions()
{
    std::mt19937_64 random(1265);
    const long count = SweepSize(300'000);
    long results = 0, errors = 0;
    for (long i = 0; i < count; ++i) {
        calc::HopAddition a;
        Real48* fields[] = {&a.Quantity, &a.Alpha, &a.Time, &a.Gravity, &a.Volume};
        for (Real48* f : fields)
            *f = random() % 16 == 0 ? RandomReal48(random) : RandomField(random);
        const bool metric = random() % 2;
        const QString hardware = Outcome([&] { return Text(calc::ComputeAdditionIBU<X87>(a, metric)); });
        const QString software = Outcome([&] { return Text(calc::ComputeAdditionIBU<SoftExtended>(a, metric)); });
        if (hardware != software)
            QFAIL(qPrintable(QStringLiteral("ComputeAdditionIBU(%1 %2 %3 %4 %5, %6): x87 %7, software %8")
                                 .arg(Real48ToHex(a.Quantity), Real48ToHex(a.Alpha), Real48ToHex(a.Time),
                                      Real48ToHex(a.Gravity), Real48ToHex(a.Volume), metric ? "metric" : "U.S.",
                                      hardware, software)));
        results += hardware.size() == 17;  // six bytes
        errors += hardware.startsWith("error");

        const Real48 total = RandomReal48(random);
        const QString sum = Outcome([&] { return Real48ToHex(calc::AccumulateTotal<X87>(total, a.Quantity)); });
        const QString softSum = Outcome([&] { return Real48ToHex(calc::AccumulateTotal<SoftExtended>(total, a.Quantity)); });
        if (sum != softSum)
            QFAIL(qPrintable(QStringLiteral("AccumulateTotal(%1, %2): x87 %3, software %4")
                                 .arg(Real48ToHex(total), Real48ToHex(a.Quantity), sum, softSum)));

        const QString power = Outcome([&] { return Real48ToHex(calc::Power<X87>(a.Alpha, a.Gravity)); });
        const QString softPower = Outcome([&] { return Real48ToHex(calc::Power<SoftExtended>(a.Alpha, a.Gravity)); });
        if (power != softPower)
            QFAIL(qPrintable(QStringLiteral("Power(%1, %2): x87 %3, software %4")
                                 .arg(Real48ToHex(a.Alpha), Real48ToHex(a.Gravity), power, softPower)));
    }
    qInfo("%ld additions: %ld results, %ld errors, the rest no result", count, results, errors);
}

QTEST_APPLESS_MAIN(tst_SoftCalc)
#include "tst_SoftCalc.moc"
