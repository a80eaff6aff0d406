// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// How much the exact Real48 arithmetic costs over the bare formula.
//
// BM_CalculatePress is the arithmetic of one press of Calculate: five fields
// parsed and stored, the addition computed in U.S. units, the total updated
// and both results rendered, on the working type; BM_CalculatePressSoftware
// the same on the software type (the same type where that is the working one). BM_Floor is the same formula in plain long double
// with no stored-real rounding, no parsing and printf formatting: the least
// any implementation could spend.

#include "FormatIBU.h"
#include "HopAddition.h"
#include "ParseField.h"
#include "Real48.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

// What a brewer types for the first worked addition: 1 oz of 5 % hops,
// 60 minutes, gravity 1.050, 5 gallons.
const std::array<std::string, 5> FieldTexts{"1", "5", "60", "1.050", "5"};

// The calc functions on one working type.
struct Working {
    static calc::Extended ParseField(std::string_view t) { return calc::ParseField(t); }
    static calc::Real48 ToReal48(calc::Extended x) { return calc::ToReal48(x); }
    static calc::Extended ToExtended(calc::Real48 r) { return calc::ToExtended(r); }
    static std::string FormatIBU(calc::Extended x) { return calc::FormatIBU(x); }
};
struct Software {
    static calc::SoftExtended ParseField(std::string_view t) { return calc::ParseField<calc::SoftExtended>(t); }
    static calc::Real48 ToReal48(calc::SoftExtended x) { return calc::ToReal48(x); }
    static calc::SoftExtended ToExtended(calc::Real48 r) { return calc::ToExtended<calc::SoftExtended>(r); }
    static std::string FormatIBU(calc::SoftExtended x) { return calc::FormatIBU(x); }
};

template <class Calc, auto Compute, auto Accumulate>
void CalculatePress(benchmark::State& state)
{
    // The total of one earlier addition, so the sum is not a trivial 0 + x.
    calc::Real48 TotalIBU = Calc::ToReal48(Calc::ParseField("17"));
    std::array<std::string_view, 5> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = FieldTexts[i];

    for (auto _ : state) {
        benchmark::DoNotOptimize(texts);
        calc::HopAddition addition;
        addition.Quantity = Calc::ToReal48(Calc::ParseField(texts[0]));
        addition.Alpha = Calc::ToReal48(Calc::ParseField(texts[1]));
        addition.Time = Calc::ToReal48(Calc::ParseField(texts[2]));
        addition.Gravity = Calc::ToReal48(Calc::ParseField(texts[3]));
        addition.Volume = Calc::ToReal48(Calc::ParseField(texts[4]));
        const std::optional<calc::Real48> result = Compute(addition, false);
        if (!result) {
            state.SkipWithError("the worked addition gave no result");
            break;
        }
        const calc::Real48 total = Accumulate(TotalIBU, *result);
        std::string thisText = Calc::FormatIBU(Calc::ToExtended(*result));
        std::string totalText = Calc::FormatIBU(Calc::ToExtended(total));
        benchmark::DoNotOptimize(thisText);
        benchmark::DoNotOptimize(totalText);
    }
}

void BM_CalculatePress(benchmark::State& state)
{
    CalculatePress<Working, calc::ComputeAdditionIBU<calc::Extended>, calc::AccumulateTotal<calc::Extended>>(state);
}
BENCHMARK(BM_CalculatePress);

void BM_CalculatePressSoftware(benchmark::State& state)
{
    CalculatePress<Software, calc::ComputeAdditionIBU<calc::SoftExtended>, calc::AccumulateTotal<calc::SoftExtended>>(state);
}
BENCHMARK(BM_CalculatePressSoftware);

// The three stages of a press on their own, to show where its time goes.

void BM_PressParse(benchmark::State& state)
{
    std::array<std::string_view, 5> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = FieldTexts[i];
    for (auto _ : state) {
        benchmark::DoNotOptimize(texts);
        for (std::string_view text : texts) {
            calc::Real48 stored = calc::ToReal48(calc::ParseField(text));
            benchmark::DoNotOptimize(stored);
        }
    }
}
BENCHMARK(BM_PressParse);

void BM_PressCompute(benchmark::State& state)
{
    calc::HopAddition addition;
    addition.Quantity = calc::ToReal48(calc::ParseField("1"));
    addition.Alpha = calc::ToReal48(calc::ParseField("5"));
    addition.Time = calc::ToReal48(calc::ParseField("60"));
    addition.Gravity = calc::ToReal48(calc::ParseField("1.05"));
    addition.Volume = calc::ToReal48(calc::ParseField("5"));
    calc::Real48 TotalIBU = calc::ToReal48(calc::ParseField("17"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(addition);
        std::optional<calc::Real48> result = calc::ComputeAdditionIBU(addition, false);
        if (!result) {
            state.SkipWithError("the worked addition gave no result");
            break;
        }
        calc::Real48 total = calc::AccumulateTotal(TotalIBU, *result);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PressCompute);

void BM_PressFormat(benchmark::State& state)
{
    // The first worked addition and the total after two of them.
    calc::Real48 result = calc::ToReal48(calc::ParseField("16.9963004291349"));
    calc::Real48 total = calc::ToReal48(calc::ParseField("33.9926008582698"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(total);
        std::string thisText = calc::FormatIBU(calc::ToExtended(result));
        std::string totalText = calc::FormatIBU(calc::ToExtended(total));
        benchmark::DoNotOptimize(thisText);
        benchmark::DoNotOptimize(totalText);
    }
}
BENCHMARK(BM_PressFormat);

void BM_Floor(benchmark::State& state)
{
    // Volatile, so the compiler cannot fold the formula into a constant.
    volatile long double ounces = 1.0L;
    volatile long double alpha = 5.0L;      // percent
    volatile long double minutes = 60.0L;
    volatile long double gravity = 1.050L;
    volatile long double gallons = 5.0L;
    volatile long double earlierTotal = 17.0L;
    char thisText[64];
    char totalText[64];

    for (auto _ : state) {
        const long double grams = ounces * 28.0L;
        const long double liters = gallons * 4.0L * 0.95L;
        const long double ibu = (grams * alpha / 100.0L * 1000.0L / liters) * 1.65L
                                * std::pow(0.000125L, gravity - 1.0L)
                                * (1.0L - std::exp(-0.04L * minutes)) / 4.15L;
        const long double total = earlierTotal + ibu;
        std::snprintf(thisText, sizeof thisText, "%.1Lf", ibu);
        std::snprintf(totalText, sizeof totalText, "%.1Lf", total);
        benchmark::DoNotOptimize(thisText);
        benchmark::DoNotOptimize(totalText);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor);

}  // namespace

BENCHMARK_MAIN();
