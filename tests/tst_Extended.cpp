// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The working type: the software double-extended type against the x87, bit
// for bit; every constant against its derivation; exp and ln against a
// reference evaluated at 256 bits and rounded to the extended format here.
#include "Constants.h"
#include "Extended.h"
#include "FloatError.h"
#include "MpfrExtended.h"
#include "ParseField.h"
#include "Real48.h"
#include "Transcendental.h"
#include "SweepSize.h"

#include <QTest>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include <gmp.h>
#include <mpfr.h>

using calc::ExtendedBits;
using calc::SoftExtended;

Q_DECLARE_METATYPE(calc::ExtendedBits)

namespace {

QString Hex(ExtendedBits b)
{
    return QString::asprintf("%04X %016llX", b.SignExponent, static_cast<unsigned long long>(b.Significand));
}

// --- Operands in the manner of TestFloat ---------------------------------

constexpr std::uint16_t EdgeExponents[] = {0, 1, 2, 3, 62, 63, 64, 65, 0x3FFD, 0x3FFE, 0x3FFF, 0x4000,
                                           0x4001, 0x403E, 0x403F, 0x7FFC, 0x7FFD, 0x7FFE, 0x7FFF};

#if HOPSUMW_HAVE_X87
// One significand of each shape the random source draws: one bit, the top and
// the bottom bit, all ones, all ones above or below the middle, two leading
// bits, and the bits below the leading one. With exponent 0 they lose their
// leading bit (zero, the smallest and the largest denormal among them), with
// 0x7FFF they keep it (infinity, quiet and signalling NaNs).
constexpr std::uint64_t EdgeSignificands[] = {0x8000000000000000, 0x8000000000000001, 0xFFFFFFFFFFFFFFFF,
                                              0xFFFFFFFF00000000, 0x00000000FFFFFFFF, 0xC000000000000000,
                                              0x7FFFFFFFFFFFFFFF, 0x0000000000000001};

// Every edge exponent with every edge significand, both signs, canonical as
// OperandSource::Operand makes them; walked against the x87, so only where
// there is one.
std::vector<ExtendedBits> EdgeOperands()
{
    std::vector<ExtendedBits> operands;
    for (const std::uint16_t exponent : EdgeExponents)
        for (const std::uint64_t shape : EdgeSignificands)
            for (const std::uint16_t sign : {std::uint16_t{0}, std::uint16_t{0x8000}}) {
                const std::uint64_t significand = exponent == 0 ? shape & ~(std::uint64_t{1} << 63)
                                                                : shape | std::uint64_t{1} << 63;
                operands.push_back({static_cast<std::uint16_t>(sign | exponent), significand});
            }
    return operands;
}
#endif

class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : Random(seed) {}

    std::uint64_t Next() { return Random(); }

    std::uint64_t Significand()
    {
        const std::uint64_t r = Random();
        switch (Random() % 8) {
        case 0: return r;  // any bits, leading bit or not
        case 1: return std::uint64_t{1} << (r % 64);  // one bit
        case 2: return ~std::uint64_t{0} << (r % 64);  // all ones above a point
        case 3: return ~std::uint64_t{0} >> (r % 64);  // all ones below a point
        case 4: return (std::uint64_t{1} << 63) | (std::uint64_t{1} << (r % 63));
        case 5: return (r | std::uint64_t{1} << 63) & (~std::uint64_t{0} << (r % 64));  // short significands
        case 6: return (std::uint64_t{1} << 63) | (r >> (r % 64));
        default: return r | std::uint64_t{1} << 63;
        }
    }

    std::uint16_t Exponent()
    {
        const std::uint64_t r = Random();
        switch (Random() % 4) {
        case 0: return EdgeExponents[r % std::size(EdgeExponents)];
        case 1: return static_cast<std::uint16_t>(r % 0x8000);
        default: return static_cast<std::uint16_t>(0x3FFF - 80 + static_cast<int>(r % 161));
        }
    }

    // A canonical pattern: a normal, a denormal, a zero, an infinity or a NaN.
    ExtendedBits Operand()
    {
        const std::uint16_t exponent = Exponent();
        std::uint64_t significand = Significand();
        if (exponent == 0)
            significand &= (Random() % 8 == 0) ? 0 : ~(std::uint64_t{1} << 63);
        else if (exponent == 0x7FFF && Random() % 2)
            significand = std::uint64_t{1} << 63;  // an infinity
        else
            significand |= std::uint64_t{1} << 63;
        const auto sign = static_cast<std::uint16_t>(Random() % 2 ? 0x8000 : 0);
        return {static_cast<std::uint16_t>(sign | exponent), significand};
    }

    // A second operand close to the first: nearby exponents for cancellation
    // and exact halves, the same significand give or take a unit.
    ExtendedBits Partner(ExtendedBits a)
    {
        ExtendedBits b = Operand();
        const int exponent = a.SignExponent & 0x7FFF;
        switch (Random() % 4) {
        case 0: {
            const int e = exponent - static_cast<int>(Random() % 70);
            if (e > 0 && e < 0x7FFF)
                b.SignExponent = static_cast<std::uint16_t>((b.SignExponent & 0x8000) | e);
            break;
        }
        case 1:
            b.SignExponent = static_cast<std::uint16_t>((b.SignExponent & 0x8000) | exponent);
            b.Significand = a.Significand + (Random() % 3) - 1;
            if (exponent != 0)
                b.Significand |= std::uint64_t{1} << 63;
            else
                b.Significand &= ~(std::uint64_t{1} << 63);
            break;
        case 2: {
            // Exactly half a unit of a, or a neighbour of it.
            const int e = exponent - 64;
            if (e > 0) {
                b.SignExponent = static_cast<std::uint16_t>((b.SignExponent & 0x8000) | e);
                b.Significand = (std::uint64_t{1} << 63) + (Random() % 3) - 1;
                b.Significand |= std::uint64_t{1} << 63;
            }
            break;
        }
        default:
            break;
        }
        return b;
    }

private:
    std::mt19937_64 Random;
};

#if HOPSUMW_HAVE_X87
ExtendedBits HardwareOperation(char op, ExtendedBits a, ExtendedBits b)
{
    volatile long double x = calc::FromBits<long double>(a);
    volatile long double y = calc::FromBits<long double>(b);
    long double r;
    switch (op) {
    case '+': r = x + y; break;
    case '-': r = x - y; break;
    case '*': r = x * y; break;
    default: r = x / y; break;
    }
    return calc::BitsOf(r);
}
#endif

ExtendedBits SoftwareOperation(char op, ExtendedBits a, ExtendedBits b)
{
    const SoftExtended x = calc::FromBits<SoftExtended>(a), y = calc::FromBits<SoftExtended>(b);
    switch (op) {
    case '+': return calc::BitsOf(x + y);
    case '-': return calc::BitsOf(x - y);
    case '*': return calc::BitsOf(x * y);
    default: return calc::BitsOf(x / y);
    }
}

// --- The reference for exp and ln ------------------------------------------

// f(x) at 256 bits rounded toward zero, then rounded here to the extended
// format, to nearest even with gradual underflow; the inexact flag of the
// first rounding stands for every bit beyond the 256.
ExtendedBits Reference(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), ExtendedBits arg)
{
    mpfr_t x, y;
    mpfr_inits2(256, x, y, static_cast<mpfr_ptr>(nullptr));
    const int field = arg.SignExponent & 0x7FFF;
    mpfr_set_ui(x, 0, MPFR_RNDN);
    mpz_t z;
    mpz_init(z);
    mpz_import(z, 1, 1, sizeof arg.Significand, 0, 0, &arg.Significand);
    mpfr_set_z_2exp(x, z, (field == 0 ? 1 : field) - 16383 - 63, MPFR_RNDN);
    if (arg.SignExponent & 0x8000)
        mpfr_neg(x, x, MPFR_RNDN);
    const bool inexact = f(y, x, MPFR_RNDZ) != 0;

    ExtendedBits result{};
    const bool negative = mpfr_signbit(y) != 0;
    const auto sign = static_cast<std::uint16_t>(negative ? 0x8000 : 0);
    if (mpfr_zero_p(y)) {
        result = {sign, 0};
    } else {
        const mpfr_exp_t e = mpfr_get_z_2exp(z, y);  // y = z * 2^e
        mpz_abs(z, z);
        const long bits = static_cast<long>(mpz_sizeinbase(z, 2));
        const long lead = e + bits - 1;  // 2^lead <= |y| < 2^(lead + 1)
        long biased = lead + 16383;
        // Keep the bits from 2^(lead - 63) up, or from 2^-16445 for a denormal.
        long lowest = lead - 63;
        if (biased <= 0) {
            lowest = -16445;
            biased = 0;
        }
        const long shift = lowest - e;  // bits of z that fall away
        mpz_t q;
        mpz_init(q);
        bool half = false, below = inexact;
        if (shift <= 0) {
            mpz_mul_2exp(q, z, static_cast<mp_bitcnt_t>(-shift));
        } else {
            mpz_tdiv_q_2exp(q, z, static_cast<mp_bitcnt_t>(shift));
            half = mpz_tstbit(z, static_cast<mp_bitcnt_t>(shift - 1)) != 0;
            if (mpz_scan1(z, 0) < static_cast<mp_bitcnt_t>(shift - 1))
                below = true;
        }
        if (half && (below || mpz_odd_p(q)))
            mpz_add_ui(q, q, 1);
        std::uint64_t significand = 0;
        if (mpz_sizeinbase(q, 2) > 64) {  // carried out
            significand = std::uint64_t{1} << 63;
            ++biased;
        } else {
            std::size_t count = 0;
            if (mpz_sgn(q) != 0)
                mpz_export(&significand, &count, 1, sizeof significand, 0, 0, q);
            if (biased == 0 && (significand >> 63) != 0)
                biased = 1;
        }
        if (biased >= 0x7FFF)
            result = {static_cast<std::uint16_t>(sign | 0x7FFF), std::uint64_t{1} << 63};
        else
            result = {static_cast<std::uint16_t>(sign | biased), significand};
        mpz_clear(q);
    }
    mpz_clear(z);
    mpfr_clears(x, y, static_cast<mpfr_ptr>(nullptr));
    return result;
}

// An argument uniformly in [lo, hi], built from a 64-bit fraction at 256 bits.
ExtendedBits Uniform(std::mt19937_64& random, const char* lo, const char* hi)
{
    mpfr_t a, b, t;
    mpfr_inits2(256, a, b, t, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_str(a, lo, 10, MPFR_RNDN);
    mpfr_set_str(b, hi, 10, MPFR_RNDN);
    mpfr_sub(b, b, a, MPFR_RNDN);
    mpfr_set_uj_2exp(t, random(), -64, MPFR_RNDN);
    mpfr_mul(t, t, b, MPFR_RNDN);
    mpfr_add(t, t, a, MPFR_RNDN);
    const ExtendedBits x = mpfrextended::Rounded([&](mpfr_ptr r) { return mpfr_set(r, t, MPFR_RNDN); });
    mpfr_clears(a, b, t, static_cast<mpfr_ptr>(nullptr));
    return x;
}

// ln m rounded to 64 bits, for m half way between two adjacent extended
// values in [1, 2): 1 + d on the 64-bit grid plus half its unit, 2^-64, with d
// uniform in [lo, hi]. For small d, x = ln m is near d, so its own rounding
// moves e^x = m (1 + x - ln m) by less than half a unit of x's last place.
ExtendedBits LnOfMidpoint(std::mt19937_64& random, const char* lo, const char* hi)
{
    const ExtendedBits d = Uniform(random, lo, hi);
    mpfr_t m, half;
    mpfr_inits2(256, m, half, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_uj_2exp(m, d.Significand, (d.SignExponent & 0x7FFF) - 16383 - 63, MPFR_RNDN);
    mpfr_add_ui(m, m, 1, MPFR_RNDN);
    mpfr_prec_round(m, 64, MPFR_RNDN);
    mpfr_prec_round(m, 256, MPFR_RNDN);
    mpfr_set_ui_2exp(half, 1, -64, MPFR_RNDN);
    mpfr_add(m, m, half, MPFR_RNDN);
    mpfr_log(m, m, MPFR_RNDN);
    mpfr_prec_round(m, 64, MPFR_RNDN);
    const mpfr_exp_t e = mpfr_get_exp(m);  // m = f * 2^e, 1/2 <= f < 1
    mpfr_mul_2si(m, m, 64 - e, MPFR_RNDN);
    const std::uint64_t significand = mpfr_get_uj(m, MPFR_RNDN);
    mpfr_clears(m, half, static_cast<mpfr_ptr>(nullptr));
    return {static_cast<std::uint16_t>(e - 1 + 16383), significand};
}

}  // namespace

class tst_Extended : public QObject {
    Q_OBJECT
private slots:
    void arithmeticMatchesX87_data();
    void arithmeticMatchesX87();
    void specialValues_data();
    void specialValues();
    void comparisons();
    void softwareTypeIgnoresHostState();
    void constants_data();
    void constants();
    void transcendentalsCorrectlyRounded_data();
    void transcendentalsCorrectlyRounded();
    void expDomain();
    void expDomainEdge_data();
    void expDomainEdge();
    void transcendentalSpecialOperands_data();
    void transcendentalSpecialOperands();
    void mpfrBridge_data();
    void mpfrBridge();
    void lnOfArgumentsSharingASignificand();
};

void tst_Extended::arithmeticMatchesX87_data()
{
    QTest::addColumn<char>("op");
    QTest::addColumn<quint64>("seed");
    QTest::newRow("addition") << '+' << quint64{1};
    QTest::newRow("subtraction") << '-' << quint64{2};
    QTest::newRow("multiplication") << '*' << quint64{3};
    QTest::newRow("division") << '/' << quint64{4};
}

// The same operand pairs through both types, bit for bit, NaNs included.
void tst_Extended::arithmeticMatchesX87()
{
#if HOPSUMW_HAVE_X87
    QFETCH(char, op);
    QFETCH(quint64, seed);
    long mismatches = 0;
    auto check = [&](ExtendedBits a, ExtendedBits b) {
        const ExtendedBits hardware = HardwareOperation(op, a, b);
        const ExtendedBits software = SoftwareOperation(op, a, b);
        if (!(hardware == software) && ++mismatches <= 5)
            qWarning("%s %c %s: x87 %s, software %s", qPrintable(Hex(a)), op, qPrintable(Hex(b)),
                     qPrintable(Hex(hardware)), qPrintable(Hex(software)));
    };
    // Every pair of edge operands once, whatever the seed draws after them.
    const std::vector<ExtendedBits> edges = EdgeOperands();
    for (const ExtendedBits a : edges)
        for (const ExtendedBits b : edges)
            check(a, b);
    const long edgePairs = static_cast<long>(edges.size() * edges.size());
    const long edgeMismatches = mismatches;

    const long pairs = SweepSize(10'000'000);
    OperandSource source(seed);
    for (long i = 0; i < pairs; ++i) {
        const ExtendedBits a = source.Operand();
        check(a, source.Next() % 2 ? source.Partner(a) : source.Operand());
    }
    qInfo("%ld edge pairs, %ld mismatches; %ld random pairs, %ld mismatches", edgePairs, edgeMismatches, pairs,
          mismatches - edgeMismatches);
    QCOMPARE(mismatches, 0L);
#else
    QSKIP("no x87 long double on this host to compare the software type with");
#endif
}

// Hand-picked cases with their results written out.
void tst_Extended::specialValues_data()
{
    QTest::addColumn<char>("op");
    QTest::addColumn<ExtendedBits>("a");
    QTest::addColumn<ExtendedBits>("b");
    QTest::addColumn<ExtendedBits>("expected");
    const ExtendedBits one{0x3FFF, 0x8000000000000000}, minusOne{0xBFFF, 0x8000000000000000};
    const ExtendedBits zero{0, 0}, minusZero{0x8000, 0};
    const ExtendedBits inf{0x7FFF, 0x8000000000000000}, minusInf{0xFFFF, 0x8000000000000000};
    const ExtendedBits defaultNaN{0xFFFF, 0xC000000000000000};
    const ExtendedBits max{0x7FFE, 0xFFFFFFFFFFFFFFFF}, minDenormal{0, 1};
    const ExtendedBits smallestNormal{1, 0x8000000000000000}, largestDenormal{0, 0x7FFFFFFFFFFFFFFF};
    QTest::newRow("1 - 1 is +0") << '-' << one << one << zero;
    QTest::newRow("-0 + -0 is -0") << '+' << minusZero << minusZero << minusZero;
    QTest::newRow("-0 + 0 is +0") << '+' << minusZero << zero << zero;
    QTest::newRow("inf - inf is the default NaN") << '-' << inf << inf << defaultNaN;
    QTest::newRow("0 * -inf is the default NaN") << '*' << zero << minusInf << defaultNaN;
    QTest::newRow("0 / 0 is the default NaN") << '/' << zero << minusZero << defaultNaN;
    QTest::newRow("-1 / 0 is -inf") << '/' << minusOne << zero << minusInf;
    QTest::newRow("1 / -0 is -inf") << '/' << one << minusZero << minusInf;
    QTest::newRow("max + max overflows to inf") << '+' << max << max << inf;
    QTest::newRow("max * -max overflows to -inf") << '*' << max << ExtendedBits{0xFFFE, 0xFFFFFFFFFFFFFFFF} << minusInf;
    QTest::newRow("signalling NaN comes back quiet") << '+' << ExtendedBits{0x7FFF, 0x8000000000000001} << one
                                                     << ExtendedBits{0x7FFF, 0xC000000000000001};
    QTest::newRow("larger NaN significand wins") << '*' << ExtendedBits{0x7FFF, 0xC000000000000001}
                                                 << ExtendedBits{0xFFFF, 0xC000000000000002}
                                                 << ExtendedBits{0xFFFF, 0xC000000000000002};
    QTest::newRow("min denormal / 2 rounds to even 0") << '/' << minDenormal << ExtendedBits{0x4000, 0x8000000000000000} << zero;
    QTest::newRow("min denormal * 0.75 rounds up to it") << '*' << minDenormal << ExtendedBits{0x3FFE, 0xC000000000000000} << minDenormal;
    QTest::newRow("largest denormal + min denormal is the smallest normal") << '+' << largestDenormal << minDenormal << smallestNormal;
    QTest::newRow("smallest normal - min denormal is a denormal") << '-' << smallestNormal << minDenormal << largestDenormal;
    // 1 + 2^-64 is half way between 1 and its successor: to even, 1.
    QTest::newRow("half way rounds to even") << '+' << one << ExtendedBits{0x3FBF, 0x8000000000000000} << one;
    QTest::newRow("half way above an odd rounds up") << '+' << ExtendedBits{0x3FFF, 0x8000000000000001}
                                                     << ExtendedBits{0x3FBF, 0x8000000000000000}
                                                     << ExtendedBits{0x3FFF, 0x8000000000000002};
    QTest::newRow("1 / 3") << '/' << one << ExtendedBits{0x4000, 0xC000000000000000} << ExtendedBits{0x3FFD, 0xAAAAAAAAAAAAAAAB};
}

void tst_Extended::specialValues()
{
    QFETCH(char, op);
    QFETCH(ExtendedBits, a);
    QFETCH(ExtendedBits, b);
    QFETCH(ExtendedBits, expected);
    QCOMPARE(Hex(SoftwareOperation(op, a, b)), Hex(expected));
#if HOPSUMW_HAVE_X87
    QCOMPARE(Hex(HardwareOperation(op, a, b)), Hex(expected));
#endif
}

void tst_Extended::comparisons()
{
    const SoftExtended nan = calc::FromBits<SoftExtended>({0x7FFF, 0xC000000000000000});
    const SoftExtended zero = calc::FromBits<SoftExtended>({0, 0}), minusZero = calc::FromBits<SoftExtended>({0x8000, 0});
    const SoftExtended denormal = calc::FromBits<SoftExtended>({0, 1});
    const SoftExtended two(2), minusThree(-3);
    QVERIFY(zero == minusZero);
    QVERIFY(!(zero < minusZero) && !(minusZero < zero));
    QVERIFY(!(nan == nan) && nan != nan);
    QVERIFY(!(nan < two) && !(nan > two) && !(nan <= two) && !(nan >= two));
    QVERIFY(minusThree < two && two > minusThree && minusThree <= minusThree);
    QVERIFY(zero < denormal && -denormal < minusZero);
    QVERIFY(SoftExtended(-4) < minusThree);
    // A pseudo-denormal, exponent field 0 with the leading bit set, is worth
    // 2^-16382, as its normal twin with exponent field 1 is.
    const SoftExtended pseudoDenormal = calc::FromBits<SoftExtended>({0, 0x8000000000000000});
    const SoftExtended twin = calc::FromBits<SoftExtended>({1, 0x8000000000000000});
    QVERIFY(pseudoDenormal == twin && !(pseudoDenormal < twin) && !(twin < pseudoDenormal));
#if HOPSUMW_HAVE_X87
    QVERIFY(calc::FromBits<long double>({0, 0x8000000000000000}) == calc::FromBits<long double>({1, 0x8000000000000000}));
#endif
    QCOMPARE(Hex(calc::BitsOf(-zero)), QStringLiteral("8000 0000000000000000"));
    QCOMPARE(Hex(calc::BitsOf(SoftExtended(-5))), QStringLiteral("C001 A000000000000000"));
    QCOMPARE(Hex(calc::BitsOf(SoftExtended(std::int64_t{-0x7FFFFFFFFFFFFFFF} - 1))), QStringLiteral("C03E 8000000000000000"));
}

// The software type rounds to nearest and raises nothing, whatever the host's
// rounding mode and traps: it does not use the host's floating point.
void tst_Extended::softwareTypeIgnoresHostState()
{
    const SoftExtended one(1), three(3);
    const SoftExtended max = calc::FromBits<SoftExtended>({0x7FFE, 0xFFFFFFFFFFFFFFFF});
    std::feclearexcept(FE_ALL_EXCEPT);
#ifdef FE_UPWARD
    std::fesetround(FE_UPWARD);
#endif
#if defined(__GLIBC__) && HOPSUMW_HAVE_X87
    feenableexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO | FE_INEXACT);
#endif
    const ExtendedBits third = calc::BitsOf(one / three);
    const ExtendedBits overflow = calc::BitsOf(max * max);
    const ExtendedBits invalid = calc::BitsOf(SoftExtended(0) / SoftExtended(0));
    const ExtendedBits parsed = calc::BitsOf(calc::ParseField<SoftExtended>("0.1"));
#if defined(__GLIBC__) && HOPSUMW_HAVE_X87
    fedisableexcept(FE_ALL_EXCEPT);
#endif
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TONEAREST);
    QCOMPARE(Hex(third), QStringLiteral("3FFD AAAAAAAAAAAAAAAB"));
    QCOMPARE(Hex(overflow), QStringLiteral("7FFF 8000000000000000"));
    QCOMPARE(Hex(invalid), QStringLiteral("FFFF C000000000000000"));
    QCOMPARE(Hex(parsed), QStringLiteral("3FFB CCCCCCCCCCCCCCCD"));  // 0.1 to nearest, above it
    QCOMPARE(flags, 0);
}

// Each constant is the 64-bit rounding to nearest of its decimal or exact
// power, as MPFR reads it.
void tst_Extended::constants_data()
{
    QTest::addColumn<ExtendedBits>("bits");
    QTest::addColumn<QString>("value");
    namespace constants = calc::constants;
    QTest::newRow("0.95") << constants::LitersPerQuart << "0.95";
    QTest::newRow("1.65") << constants::GravityScale << "1.65";
    QTest::newRow("-0.04") << constants::BoilRate << "-0.04";
    QTest::newRow("4.15") << constants::UtilizationDivisor << "4.15";
    QTest::newRow("log2 e") << constants::Log2E << "log2e";
    for (int j = 0; j < 10; ++j) {
        const QByteArray tag = "10^" + QByteArray::number(8 << j);
        QTest::newRow(tag.constData()) << constants::LargePowersOfTen[j] << QString::fromLatin1("1e%1").arg(8 << j);
    }
}

void tst_Extended::constants()
{
    QFETCH(ExtendedBits, bits);
    QFETCH(QString, value);
    ExtendedBits expected;
    if (value == "log2e") {
        mpfr_t t;
        mpfr_init2(t, 512);
        mpfr_set_ui(t, 1, MPFR_RNDN);
        mpfr_exp(t, t, MPFR_RNDN);
        mpfr_log2(t, t, MPFR_RNDN);
        expected = mpfrextended::Rounded([&](mpfr_ptr r) { return mpfr_set(r, t, MPFR_RNDN); });
        mpfr_clear(t);
    } else {
        expected = mpfrextended::Rounded([&](mpfr_ptr r) { return mpfr_set_str(r, qPrintable(value), 10, MPFR_RNDN); });
    }
    QCOMPARE(Hex(bits), Hex(expected));
}

// ExpBits and LnBits against the 256-bit reference on many arguments: near the
// ends of exp's range (denormal results and overflow included), near 0, and
// where the calculator uses them.
void tst_Extended::transcendentalsCorrectlyRounded_data()
{
    QTest::addColumn<bool>("isExp");
    QTest::addColumn<QString>("lo");
    QTest::addColumn<QString>("hi");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("logOfArgument");  // draw ln(arg) uniformly: arguments over many octaves
    QTest::addColumn<bool>("nearMidpoint");  // exp of ln(1 + d) for d in [lo, hi], 1 + d half way (see LnOfMidpoint)
    auto row = [](const char* tag, bool isExp, const char* lo, const char* hi, int count, bool logScale = false,
                  bool nearMidpoint = false) {
        QTest::newRow(tag) << isExp << QString::fromLatin1(lo) << QString::fromLatin1(hi) << count << logScale
                           << nearMidpoint;
    };
    row("exp near the upper domain limit", true, "11355", "11356.6", 150'000);
    row("exp near the lower domain limit", true, "-11356.6", "-11355", 150'000);
    row("exp with denormal results", true, "-11400", "-11355", 100'000);
    row("exp near 0", true, "-0.001", "0.001", 100'000);
    row("exp of tiny arguments", true, "-46", "-2", 100'000, true);  // |x| from 1e-20 to 0.1
    row("exp of (gravity - 1) ln base", true, "-11356.6", "8.99", 150'000);
    row("exp of time * -0.04", true, "-4000", "0", 150'000);
    // d from 2^-40 to 2^-34: e^x lands within 2^-99 of the half-way point,
    // where the fast path must leave the decision to MPFR.
    row("exp next to half-way points", true, "9.094947017729282379150390625e-13", "5.82076609134674072265625e-11",
        20'000, false, true);
    row("ln over the whole range", false, "-11398", "11356", 100'000, true);
    row("ln near 1", false, "0.999", "1.001", 50'000);
    row("ln of gravity-like values", false, "0.0001", "99999", 50'000);
}

void tst_Extended::transcendentalsCorrectlyRounded()
{
    QFETCH(bool, isExp);
    QFETCH(QString, lo);
    QFETCH(QString, hi);
    QFETCH(int, count);
    QFETCH(bool, logOfArgument);
    QFETCH(bool, nearMidpoint);
    const long arguments = SweepSize(count);
    std::mt19937_64 random(static_cast<std::uint64_t>(qHash(lo) ^ qHash(hi)));
    long mismatches = 0, differFromC = 0;
    for (long i = 0; i < arguments; ++i) {
        ExtendedBits x;
        if (nearMidpoint) {
            x = LnOfMidpoint(random, qPrintable(lo), qPrintable(hi));
        } else if (logOfArgument) {
            const ExtendedBits l = Uniform(random, qPrintable(lo), qPrintable(hi));
            x = calc::ExpBits(l);  // spread over octaves; any pattern will do
            if (isExp)
                x.SignExponent |= 0x8000;
            if ((x.SignExponent & 0x7FFF) == 0 && x.Significand == 0)
                continue;
        } else {
            x = Uniform(random, qPrintable(lo), qPrintable(hi));
        }
        const ExtendedBits got = isExp ? calc::ExpBits(x) : calc::LnBits(x);
        const ExtendedBits expected = Reference(isExp ? mpfr_exp : mpfr_log, x);
        if (!(got == expected) && ++mismatches <= 5)
            qWarning("%s(%s): %s, reference %s", isExp ? "exp" : "ln", qPrintable(Hex(x)), qPrintable(Hex(got)),
                     qPrintable(Hex(expected)));
#if HOPSUMW_HAVE_X87
        const long double c = isExp ? expl(calc::FromBits<long double>(x)) : logl(calc::FromBits<long double>(x));
        if (!(calc::BitsOf(c) == expected))
            ++differFromC;
#endif
    }
    qInfo("%ld arguments, %ld mismatches, %ld where the C library's %s differs", arguments, mismatches,
          differFromC, isExp ? "expl" : "logl");
    QCOMPARE(mismatches, 0L);
}

// The domain rule: |x * log2 e| below 16384, with the product rounded.
void tst_Extended::expDomain()
{
    // 16384 ln 2 = 11356.5234062941...; the products near it, on both types.
    std::mt19937_64 random(1);
    const ExtendedBits inside = Uniform(random, "11356.5233", "11356.5233");
    const ExtendedBits outside = Uniform(random, "11356.5235", "11356.5235");
    auto throws = [](auto f) {
        try {
            f();
        } catch (const calc::FloatError& e) {
            return QString::fromLatin1(e.what());
        }
        return QString();
    };
    const QString invalid = QStringLiteral("Invalid floating point operation");
    for (const std::uint16_t sign : {std::uint16_t{0}, std::uint16_t{0x8000}}) {
        const ExtendedBits in{static_cast<std::uint16_t>(inside.SignExponent | sign), inside.Significand};
        const ExtendedBits out{static_cast<std::uint16_t>(outside.SignExponent | sign), outside.Significand};
        QCOMPARE(throws([&] { calc::Exp(calc::FromBits<SoftExtended>(in)); }), QString());
        QCOMPARE(throws([&] { calc::Exp(calc::FromBits<SoftExtended>(out)); }), invalid);
        QCOMPARE(throws([&] { calc::Exp(calc::FromBits(in)); }), QString());
        QCOMPARE(throws([&] { calc::Exp(calc::FromBits(out)); }), invalid);
    }
    // A NaN is no argument below the limit.
    const ExtendedBits nan{0x7FFF, 0xC000000000000000};
    QCOMPARE(throws([&] { calc::Exp(calc::FromBits<SoftExtended>(nan)); }), invalid);
    QCOMPARE(throws([&] { calc::Exp(calc::FromBits(nan)); }), invalid);
    // e^11356.5233 is finite, just below the top of the range.
    QCOMPARE(Hex(calc::ExpBits(inside)).left(4), QStringLiteral("7FFE"));
}

// The last step of the domain edge, one unit in the last place apart. The
// product of 400C B17217F7D1CF79AC (11356.5234062941439496797...) with log2 e
// (3FFF B8AA3B295C17F0BC) rounds to 16384 exactly, which is refused; that of
// ...79AB rounds to 16384 - 2^-50 (exact products in Python, rounded to 64
// bits: tests/reference/extended-patterns.py). On each working type, for
// either sign.
void tst_Extended::expDomainEdge_data()
{
    QTest::addColumn<bool>("software");
    QTest::addColumn<ExtendedBits>("x");
    QTest::addColumn<bool>("refused");
    for (const bool software : {true, false}) {
        auto row = [software](const char* tag, ExtendedBits x, bool refused) {
            QTest::addRow("%s %s", software ? "software" : "x87", tag) << software << x << refused;
        };
        row("...79AC, product 16384", ExtendedBits{0x400C, 0xB17217F7D1CF79AC}, true);
        row("-...79AC, product -16384", ExtendedBits{0xC00C, 0xB17217F7D1CF79AC}, true);
        row("...79AB, just inside", ExtendedBits{0x400C, 0xB17217F7D1CF79AB}, false);
        row("-...79AB, just inside", ExtendedBits{0xC00C, 0xB17217F7D1CF79AB}, false);
    }
}

void tst_Extended::expDomainEdge()
{
    QFETCH(bool, software);
    QFETCH(ExtendedBits, x);
    QFETCH(bool, refused);
    auto outcome = [](auto f) {
        try {
            f();
        } catch (const calc::FloatError& e) {
            return QString::fromLatin1(e.what());
        }
        return QString();
    };
    const QString expected = refused ? QStringLiteral("Invalid floating point operation") : QString();
    if (software) {
        QCOMPARE(outcome([&] { calc::Exp(calc::FromBits<SoftExtended>(x)); }), expected);
        return;
    }
#if HOPSUMW_HAVE_X87
    QCOMPARE(outcome([&] { calc::Exp(calc::FromBits<long double>(x)); }), expected);
#else
    QSKIP("no x87 long double on this host");
#endif
}

// Operands that are not finite numbers, or that the x87 refuses, each with
// the pattern exp and ln give for it.
void tst_Extended::transcendentalSpecialOperands_data()
{
    QTest::addColumn<ExtendedBits>("x");
    QTest::addColumn<ExtendedBits>("exp");
    QTest::addColumn<ExtendedBits>("ln");

    const ExtendedBits defaultNaN{0xFFFF, 0xC000000000000000};
    const ExtendedBits inf{0x7FFF, 0x8000000000000000};
    const ExtendedBits minusInf{0xFFFF, 0x8000000000000000};
    const ExtendedBits one{0x3FFF, 0x8000000000000000};
    QTest::newRow("+0") << ExtendedBits{0x0000, 0} << one << minusInf;
    QTest::newRow("-0") << ExtendedBits{0x8000, 0} << one << minusInf;
    QTest::newRow("+inf") << inf << inf << inf;
    QTest::newRow("-inf") << minusInf << ExtendedBits{0x0000, 0} << defaultNaN;
    QTest::newRow("signalling NaN comes back quiet")
        << ExtendedBits{0x7FFF, 0x8000000000000001} << ExtendedBits{0x7FFF, 0xC000000000000001}
        << ExtendedBits{0x7FFF, 0xC000000000000001};
    QTest::newRow("-1") << ExtendedBits{0xBFFF, 0x8000000000000000}
                        << ExtendedBits{0x3FFD, 0xBC5AB1B16779BE35} << defaultNaN;
    QTest::newRow("unnormal 2^1 without its leading bit")
        << ExtendedBits{0x4000, 0x4000000000000000} << defaultNaN << defaultNaN;
    QTest::newRow("unnormal zero") << ExtendedBits{0x4000, 0} << defaultNaN << defaultNaN;
    QTest::newRow("pseudo-infinity") << ExtendedBits{0x7FFF, 0} << defaultNaN << defaultNaN;
}

void tst_Extended::transcendentalSpecialOperands()
{
    QFETCH(ExtendedBits, x);
    QFETCH(ExtendedBits, exp);
    QFETCH(ExtendedBits, ln);
    QCOMPARE(Hex(calc::ExpBits(x)), Hex(exp));
    QCOMPARE(Hex(calc::LnBits(x)), Hex(ln));
}

// The tests' own bridge from MPFR (MpfrExtended.h), on the values where a
// bridge goes wrong: the ends of the range, denormals and their rounding.
void tst_Extended::mpfrBridge_data()
{
    QTest::addColumn<QString>("value");  // hexadecimal, with a binary exponent
    QTest::addColumn<ExtendedBits>("expected");
    QTest::newRow("1") << "0x1p0" << ExtendedBits{0x3FFF, 0x8000000000000000};
    QTest::newRow("-0") << "-0" << ExtendedBits{0x8000, 0};
    QTest::newRow("largest finite") << "0xffffffffffffffffp16320" << ExtendedBits{0x7FFE, 0xFFFFFFFFFFFFFFFF};
    QTest::newRow("2^16384 overflows") << "-0x1p16384" << ExtendedBits{0xFFFF, 0x8000000000000000};
    QTest::newRow("smallest normal") << "0x1p-16382" << ExtendedBits{0x0001, 0x8000000000000000};
    QTest::newRow("largest denormal") << "0x7fffffffffffffffp-16445" << ExtendedBits{0, 0x7FFFFFFFFFFFFFFF};
    QTest::newRow("smallest denormal") << "-0x1p-16445" << ExtendedBits{0x8000, 1};
    QTest::newRow("denormal half way rounds to even") << "0x3p-16446" << ExtendedBits{0, 2};
    QTest::newRow("denormal rounds to nearest") << "0xb.000001p-16447" << ExtendedBits{0, 3};
    QTest::newRow("half the smallest denormal rounds to 0") << "0x1p-16446" << ExtendedBits{0, 0};
}

void tst_Extended::mpfrBridge()
{
    QFETCH(QString, value);
    QFETCH(ExtendedBits, expected);
    // A caller's range of its own, which the bridge must give back.
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(-20000);
    mpfr_set_emax(20000);
    const ExtendedBits got = mpfrextended::Rounded(
        [&](mpfr_ptr r) { return mpfr_set_str(r, qPrintable(value), 0, MPFR_RNDN); });
    const mpfr_exp_t eminAfter = mpfr_get_emin(), emaxAfter = mpfr_get_emax();
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    QCOMPARE(Hex(got), Hex(expected));
    QCOMPARE(eminAfter, mpfr_exp_t{-20000});
    QCOMPARE(emaxAfter, mpfr_exp_t{20000});
}

// ln keeps its last argument and result: arguments that share a significand
// and differ in the exponent, one straight after the other, each get their own.
void tst_Extended::lnOfArgumentsSharingASignificand()
{
    const ExtendedBits two{0x4000, 0x8000000000000000}, four{0x4001, 0x8000000000000000};
    const ExtendedBits half{0x3FFE, 0x8000000000000000};
    for (const ExtendedBits x : {two, four, two, half})
        QCOMPARE(Hex(calc::LnBits(x)), Hex(Reference(mpfr_log, x)));
}

QTEST_APPLESS_MAIN(tst_Extended)
#include "tst_Extended.moc"
