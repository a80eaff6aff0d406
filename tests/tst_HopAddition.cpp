// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The bitterness of one hop addition and the running total.
#include "FloatError.h"
#include "FormatIBU.h"
#include "HopAddition.h"
#include "ParseField.h"
#include "Real48.h"
#include "Real48Bytes.h"
#include "Transcendental.h"
#include "X87ControlWord.h"

#include <QTest>

#include <cfenv>
#include <cstdint>

using calc::Extended;
using calc::HopAddition;
using calc::Real48;
using testvalues::Nearest;

namespace {

Real48 Field(const QString& text)
{
    return calc::ToReal48(calc::ParseField(text.toStdString()));
}

HopAddition Addition(const QStringList& fields)
{
    Q_ASSERT(fields.size() == 5);
    return {Field(fields[0]), Field(fields[1]), Field(fields[2]), Field(fields[3]), Field(fields[4])};
}

QString Shown(const Real48& r)
{
    return QString::fromStdString(calc::FormatIBU(calc::ToExtended(r)));
}

QString FloatErrorOf(const HopAddition& addition, bool metric)
{
    try {
        calc::ComputeAdditionIBU(addition, metric);
    } catch (const calc::FloatError& e) {
        return QString::fromLatin1(e.what());
    }
    return {};
}


// A floating-point control other than the default, as a caller's thread may
// have it: Windows starts threads at 53-bit x87 precision, a library may leave
// another rounding mode behind.
struct ForeignControl {
    const char* Name;
    int PrecisionBits;  // of the x87's significand: 24, 53 or 64
    int Rounding;       // FE_TONEAREST, FE_DOWNWARD, ...
};

constexpr ForeignControl ForeignControls[] = {
    {"53-bit precision", 53, FE_TONEAREST},
    {"24-bit precision", 24, FE_TONEAREST},
    {"rounding down", 64, FE_DOWNWARD},
    {"rounding up", 64, FE_UPWARD},
    {"rounding toward zero", 64, FE_TOWARDZERO},
    {"53-bit precision rounding up", 53, FE_UPWARD},
};

// The rounding mode everywhere (x87 and SSE), and the x87's precision.
// Returns the x87 control word set, or 0 where there is no x87.
std::uint16_t Apply(const ForeignControl& control)
{
    std::fesetround(control.Rounding);
#if defined(__x86_64__) || defined(__i386__)
    using namespace x87control;
    const std::uint16_t precision = control.PrecisionBits == 24 ? 0x000 : control.PrecisionBits == 53 ? 0x200 : 0x300;
    const std::uint16_t word = std::uint16_t((Control() & ~PrecisionField) | precision);
    SetControl(word);
    return word;
#else
    return 0;
#endif
}

void RestoreDefaultControl()
{
    std::fesetround(FE_TONEAREST);
#if defined(__x86_64__) || defined(__i386__)
    x87control::SetControl(std::uint16_t(x87control::Control() | x87control::PrecisionField));
#endif
}

}  // namespace

class tst_HopAddition : public QObject {
    Q_OBJECT
private slots:
    void brew_data();
    void brew();
    void brewWhateverTheCallersControl_data();
    void brewWhateverTheCallersControl();
    void noResult_data();
    void noResult();
    void errors_data();
    void errors();
    void exponentialDomainEdge();
    void powerOfGravityBase_data();
    void powerOfGravityBase();
    void totalOverflow();
};

// Additions from a fresh total of 0, one after the other; each row gives the
// bytes of the last result and the two texts shown. The bytes come from an
// exact emulation of the calculation's steps in Python (tests/reference/
// hop-addition.py): every operation on fractions.Fraction, rounded to a 64-bit
// significand to nearest even, exp and ln by mpmath at 120 digits and rounded
// the same way (none lies within 0.1 of a unit in the last place of a tie),
// each store rounded on bit 23 alone.
void tst_HopAddition::brew_data()
{
    QTest::addColumn<QList<QStringList>>("additions");  // quantity, alpha, time, gravity, volume, "US"/"Metric"
    QTest::addColumn<QString>("lastResult");             // bytes "85 01 ..."
    QTest::addColumn<QString>("shownResult");
    QTest::addColumn<QString>("shownTotal");

    const QStringList first{"1", "5", "60", "1.050", "5", "US"};
    const QStringList fifteen{"1", "5", "15", "1.050", "5", "US"};
    const QStringList dash{".0024", "5", "60", "1.050", "5", "US"};
    auto row = [](const char* tag, QList<QStringList> additions, const char* result, const char* shown, const char* total) {
        QTest::newRow(tag) << additions << QString::fromLatin1(result) << QString::fromLatin1(shown)
                           << QString::fromLatin1(total);
    };
    row("US 1 oz 5% 60 min 1.050 5 gal", {first}, "85 01 5C 6C F8 07", "17.0", "17.0");  // 16.9963004291348625
    row("the same addition again", {first, first}, "85 01 5C 6C F8 07", "17.0", "34.0");
    row("metric 28 g in 19 l is the same", {{"28", "5", "60", "1.050", "19", "Metric"}}, "85 01 5C 6C F8 07", "17.0", "17.0");
    row("15 minutes", {fifteen}, "84 EB 4A 14 F0 06", "8.4", "8.4");  // 8.43361310257751029
    row("15 minutes after the first", {first, fifteen}, "84 EB 4A 14 F0 06", "8.4", "25.4");
    row("100% alpha", {{"1", "100", "60", "1.05", "5", "US"}}, "89 01 73 87 F6 29", "339.9", "339.9");  // 339.926008582580835
    row("gravity 1.000", {{"1", "5", "60", "1.000", "5", "US"}}, "85 11 FB 89 1B 55", "26.6", "26.6");  // 26.6384467711031903
    row("gravity below 1", {{"1", "5", "60", ".5", "5", "US"}}, "8C 7B 7F D7 E9 14", "2382.6", "2382.6");  // 2382.61511180922389
    row("half an ounce", {{".5", "5", "60", "1.050", "5", "US"}}, "84 01 5C 6C F8 07", "8.5", "8.5");  // 8.49815021456743125
    row("a twentieth of an ounce", {{".05", "5", "60", "1.050", "5", "US"}}, "80 CE 2C 7A 8D 59", "0.8", "0.8");  // 0.849815021456379327
    row("4 oz 10% 90 min", {{"4", "10", "90", "1.050", "5", "US"}}, "88 F0 48 3B 73 11", "145.5", "145.5");  // 145.450123365968466
    row("a dash", {dash}, "7C A7 2C 97 14 27", "0.0", "0.0");  // 0.0407911210299403137
    row("a dash twice totals 0.1", {dash, dash}, "7C A7 2C 97 14 27", "0.0", "0.1");
    row("gravity 11 underflows to 0", {{"1", "5", "60", "11", "5", "US"}}, "00 00 00 00 00 00", "0.0", "0.0");
    row("gravity 1264 underflows to 0", {{"1", "5", "60", "1264", "5", "US"}}, "00 00 00 00 00 00", "0.0", "0.0");
    row("US extremes", {{"99999", "99999", "99999", ".0001", ".0001", "US"}}, "C1 BA 98 13 7A 22", "23415383455959089200.0", "23415383455959089200.0");  // 23415383455959089152
    row("metric extremes", {{"99999", "99999", "99999", ".0001", ".0001", "Metric"}}, "BE EE 79 48 67 30", "3177802040449433600.0", "3177802040449433600.0");  // 3177802040449433600
    // 3 gallons make 11.4 liters only after a second rounding, after * 0.95.
    row("3 gallons rounded twice", {{"1", "5", "60", "1.050", "3", "US"}}, "85 AD EE 09 9E 62", "28.3", "28.3");  // 28.32716738191084
    // The quantity times the rest first, then the thousand: the other order,
    // q * (e3 * 1000), stores 8E C1 ... and 7E 48 ... instead.
    row("US 1.17 oz 6% 2 min .3 .9861 gal, in the order of the products", {{"1.17", "6", "2", ".3", ".9861", "US"}},
        "8E C2 A1 85 38 07", "8654.1", "8654.1");  // 8654.13049986958504
    row("metric 17819 g 4% 3 min 02 24 l, in the order of the products", {{"17819", "4", "3", "02", "24", "Metric"}},
        "7E 49 05 69 E8 2A", "0.2", "0.2");  // 0.166902199695186937
}

void tst_HopAddition::brew()
{
    QFETCH(QList<QStringList>, additions);
    QFETCH(QString, lastResult);
    QFETCH(QString, shownResult);
    QFETCH(QString, shownTotal);

    Real48 total{};
    Real48 result{};
    for (const QStringList& a : additions) {
        const std::optional<Real48> r = calc::ComputeAdditionIBU(Addition(a.mid(0, 5)), a[5] == "Metric");
        QVERIFY(r.has_value());
        result = *r;
        total = calc::AccumulateTotal(total, result);
    }
    QCOMPARE(result, Real48FromHex(qPrintable(lastResult)));
    QCOMPARE(Shown(result), shownResult);
    QCOMPARE(Shown(total), shownTotal);
}

// The same brews with the caller's thread in another precision or rounding
// mode: the arithmetic sets up its own, so nothing stored or shown changes,
// and the caller's control comes back.
void tst_HopAddition::brewWhateverTheCallersControl_data()
{
    brew_data();
}

void tst_HopAddition::brewWhateverTheCallersControl()
{
    QFETCH(QList<QStringList>, additions);
    QFETCH(QString, lastResult);
    QFETCH(QString, shownResult);
    QFETCH(QString, shownTotal);
    const Real48 expected = Real48FromHex(qPrintable(lastResult));
    QList<HopAddition> inputs;
    for (const QStringList& a : additions)
        inputs.append(Addition(a.mid(0, 5)));
    const Real48 gravityBase = Real48FromHex("74 8D 97 6E 12 03");

    // WebAssembly rounds to nearest alone: there the other modes are not
    // taken, and only the results are checked under them.
    bool everyModeTaken = true;
    for (const ForeignControl& control : ForeignControls) {
        const std::uint16_t set = Apply(control);
        const bool modeTaken = std::fegetround() == control.Rounding;
        everyModeTaken = everyModeTaken && modeTaken;
        Real48 total{};
        Real48 result{};
        bool allComputed = true;
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            const std::optional<Real48> r = calc::ComputeAdditionIBU(inputs[i], additions[i][5] == "Metric");
            allComputed = allComputed && r.has_value();
            result = r.value_or(Real48{});
            total = calc::AccumulateTotal(total, result);
        }
        const QString shown = Shown(result);
        const QString shownSum = Shown(total);
        const Extended lnBase = calc::Ln(calc::ToExtended(gravityBase));
        const Extended parsed = calc::ParseField("1.050");
#if defined(__x86_64__) || defined(__i386__)
        const std::uint16_t after = x87control::Control();
#else
        const std::uint16_t after = 0;
#endif
        const int roundingAfter = std::fegetround();
        RestoreDefaultControl();

        QVERIFY2(allComputed, control.Name);
        QVERIFY2(result == expected, control.Name);
        QCOMPARE(shown, shownResult);
        QCOMPARE(shownSum, shownTotal);
        QCOMPARE(testvalues::Hex(lnBase), QStringLiteral("C002 8FCB8EE4B75F27E1"));
        QCOMPARE(testvalues::Hex(parsed), QStringLiteral("3FFF 8666666666666666"));
        QCOMPARE(after, set);
        if (modeTaken)
            QCOMPARE(roundingAfter, control.Rounding);
    }
    if (!everyModeTaken)
        QSKIP("the results were checked under every control; this target has no rounding mode "
              "but to nearest, so none of the caller's can be handed back");
}

void tst_HopAddition::noResult_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("metric");
    QTest::newRow("time 0, although the formula gives 0 IBU") << QStringList{"1", "5", "0", "1.050", "5"} << false;
    QTest::newRow("empty quantity") << QStringList{"", "5", "60", "1.050", "5"} << false;
    QTest::newRow("empty alpha") << QStringList{"1", "", "60", "1.050", "5"} << false;
    QTest::newRow("empty time") << QStringList{"1", "5", "", "1.050", "5"} << false;
    QTest::newRow("empty gravity") << QStringList{"1", "5", "60", "", "5"} << false;
    QTest::newRow("empty volume") << QStringList{"1", "5", "60", "1.050", ""} << false;
    QTest::newRow("two points in a field") << QStringList{"1.2.", "5", "60", "1.050", "5"} << false;
    QTest::newRow("negative pasted quantity") << QStringList{"-1", "5", "60", "1.050", "5"} << true;
    QTest::newRow("quantity too small to store") << QStringList{"1e-39", "5", "60", "1.050", "5"} << true;
    // The validity test comes before the exponential: a huge time with a
    // missing gravity gives no result rather than an error.
    QTest::newRow("huge time, zero gravity") << QStringList{"1", "5", "1e9", "0", "5"} << false;
    // In metric units nothing is converted: 1E38 grams are stored as they
    // are, and the zero alpha ends the calculation without an error.
    QTest::newRow("metric 1E38 grams with alpha 0") << QStringList{"1E38", "0", "60", "1.050", "5"} << true;
}

void tst_HopAddition::noResult()
{
    QFETCH(QStringList, fields);
    QFETCH(bool, metric);
    QCOMPARE(calc::ComputeAdditionIBU(Addition(fields), metric), std::optional<Real48>{});
}

void tst_HopAddition::errors_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("metric");
    QTest::addColumn<QString>("message");
    const QString invalid = "Invalid floating point operation";
    const QString overflow = "Floating point overflow";
    QTest::newRow("gravity 1265") << QStringList{"1", "5", "60", "1265", "5"} << false << invalid;
    QTest::newRow("gravity 99999") << QStringList{"1", "5", "60", "99999", "5"} << false << invalid;
    QTest::newRow("pasted time 3e5") << QStringList{"1", "5", "3e5", "1.050", "5"} << true << invalid;
    QTest::newRow("pasted 1E38 ounces overflow the conversion") << QStringList{"1E38", "5", "60", "1.050", "5"} << false << overflow;
    QTest::newRow("pasted 1E38 gallons overflow the conversion") << QStringList{"1", "5", "60", "1.050", "1E38"} << false << overflow;
    // The U.S. conversion comes before the validity test: the quantity's
    // store overflows even where another field would give no result.
    QTest::newRow("pasted 1E38 ounces overflow before alpha 0 is seen")
        << QStringList{"1E38", "0", "60", "1.050", "5"} << false << overflow;
    QTest::newRow("pasted 1E38 ounces overflow before volume 0 is seen")
        << QStringList{"1E38", "5", "60", "1.050", "0"} << false << overflow;
    QTest::newRow("pasted 1E38 ounces overflow before the empty volume is seen")
        << QStringList{"1E38", "5", "60", "1.050", ""} << false << overflow;
    QTest::newRow("result beyond the stored range") << QStringList{"1e38", "1e38", "60", ".5", "1e-38"} << true << overflow;
}

void tst_HopAddition::errors()
{
    QFETCH(QStringList, fields);
    QFETCH(bool, metric);
    QFETCH(QString, message);
    QCOMPARE(FloatErrorOf(Addition(fields), metric), message);
}

// exp accepts x only while |x * log2 e| < 16384, that is |x| < 16384 ln 2.
void tst_HopAddition::exponentialDomainEdge()
{
    const Real48 e = calc::ToReal48(Nearest("2.71828182845904523536028747135"));
    const Extended limit = Nearest("11356.5234062941439494919310779");  // 16384 ln 2
    // Exponents just inside and just outside, as stored reals: exp(x * ln e) = exp(x).
    const Real48 inside = calc::ToReal48(-(limit - Nearest("0.001")));
    const Real48 outside = calc::ToReal48(-(limit + Nearest("0.001")));
    QCOMPARE(calc::Power(e, inside), Real48{});  // far below the stored range: zero, no error
    try {
        calc::Power(e, outside);
        QFAIL("no error raised");
    } catch (const calc::FloatError& err) {
        QCOMPARE(QString::fromLatin1(err.what()), QStringLiteral("Invalid floating point operation"));
    }
    // Between the largest typed gravity that gives a result and the first that does not.
    QCOMPARE(FloatErrorOf(Addition({"1", "5", "60", "1264.6335", "5"}), false), QString());
    QCOMPARE(FloatErrorOf(Addition({"1", "5", "60", "1264.6336", "5"}), false),
             QStringLiteral("Invalid floating point operation"));
}

// The program's own ln of the stored base, and Power: exp of the product,
// each step rounded once, against the same steps taken by MPFR. The stored
// powers are from the Python emulation of the brew table (exp and ln by
// mpmath at 120 digits, rounded to 64 bits, then stored on bit 23 alone).
void tst_HopAddition::powerOfGravityBase_data()
{
    QTest::addColumn<QString>("exponent");
    QTest::addColumn<QString>("power");  // bytes of the stored power
    QTest::newRow("gravity 1.050") << "0.05" << "80 C0 99 5B 56 23";   // 0.63803646567976102
    QTest::newRow("gravity 1.000") << "0" << "81 00 00 00 00 00";      // 1
    QTest::newRow("gravity 0.5") << "-0.5" << "87 F0 13 AC E2 32";     // 89.442719100043178
    QTest::newRow("gravity 2") << "1" << "74 8D 97 6E 12 03";          // the base itself
    QTest::newRow("gravity 11") << "10" << "00 00 00 00 00 00";        // below 2^-128
    QTest::newRow("gravity 1264") << "1263" << "00 00 00 00 00 00";
}

void tst_HopAddition::powerOfGravityBase()
{
    QFETCH(QString, exponent);
    QFETCH(QString, power);
    const Real48 base = Real48FromHex("74 8D 97 6E 12 03");
    const Extended lnBase = calc::Ln(calc::ToExtended(base));
    // ln of the exact stored value 1.2499999999993072e-4, -8.98719682066252720363956...
    // (80 digits by Python's decimal module), rounded to nearest at 64 bits.
    QCOMPARE(testvalues::Hex(lnBase), QStringLiteral("C002 8FCB8EE4B75F27E1"));
    QCOMPARE(lnBase, testvalues::Apply(mpfr_log, calc::ToExtended(base)));

    const Real48 g = calc::ToReal48(Nearest(qPrintable(exponent)));
    const Extended product = testvalues::Times(calc::ToExtended(g), lnBase);
    QCOMPARE(calc::Exp(product), testvalues::Apply(mpfr_exp, product));
    QCOMPARE(calc::Power(base, g), Real48FromHex(qPrintable(power)));
}

void tst_HopAddition::totalOverflow()
{
    // The stored reals nearest to 1e38, 0.5e38 and 1.5e38 (Python's fractions,
    // exact), and their sum, exact in 64 bits, stored on bit 23.
    const Real48 big = Real48FromHex("FF B5 50 99 76 16");
    QCOMPARE(calc::AccumulateTotal(Real48FromHex("FE B5 50 99 76 16"), big), Real48FromHex("FF 10 F9 E5 B1 61"));
    try {
        calc::AccumulateTotal(big, big);
        QFAIL("no error raised");
    } catch (const calc::FloatError& e) {
        QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("Floating point overflow"));
    }
}

QTEST_APPLESS_MAIN(tst_HopAddition)
#include "tst_HopAddition.moc"
