// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// libFuzzer target for the arithmetic.
//
// Any byte string is a field text: ParseField, ToReal48, and FormatIBU of both
// the parsed and the stored value. Its first 30 bytes are also five raw Real48
// (any bytes at all, as if a caller had corrupted them) for ComputeAdditionIBU
// in both unit modes, and its last six bytes a running total for
// AccumulateTotal. Every result text must read back as the value it shows,
// and every step must give the same bits, texts and errors on the software
// type as on the working type. FloatError with one of its two messages is an
// allowed outcome; anything else that escapes, and any broken guarantee
// below, aborts.

#include "FloatError.h"
#include "FormatIBU.h"
#include "HopAddition.h"
#include "ParseField.h"
#include "Real48.h"

#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#if !HOPSUMW_HAVE_X87
#error "the read-back checks compute in the x87 long double"
#endif

namespace {

// The value as the host's x87 long double, for the read-back checks.
long double Host(calc::Extended x)
{
    return calc::FromBits<long double>(calc::BitsOf(x));
}

[[noreturn]] void Fail(const char* what, const char* detail = "")
{
    std::fprintf(stderr, "fuzz_calc: %s%s%s\n", what, *detail ? ": " : "", detail);
    std::abort();
}

// Runs body; a FloatError with an exact message is fine, anything else aborts.
template <typename Body>
void AllowFloatError(const char* stage, Body&& body)
{
    try {
        body();
    } catch (const calc::FloatError& error) {
        if (std::strcmp(error.what(), calc::OverflowMessage) != 0
            && std::strcmp(error.what(), calc::InvalidOperationMessage) != 0)
            Fail("FloatError with an unexpected message", error.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fuzz_calc: in %s\n", stage);
        Fail("exception other than FloatError", error.what());
    } catch (...) {
        std::fprintf(stderr, "fuzz_calc: in %s\n", stage);
        Fail("exception of an unknown type");
    }
}

// A result text is never empty, at least three characters wide, and made of
// digits, one point, a leading space or minus, and in scientific form E and
// an exponent sign.
void CheckResultText(const std::string& text)
{
    if (text.empty())
        Fail("FormatIBU returned an empty text");
    if (text.size() < 3)
        Fail("FormatIBU returned fewer than three characters", text.c_str());
    if (text.find_first_not_of(" -+.0123456789E") != std::string::npos)
        Fail("FormatIBU returned an unexpected character", text.c_str());
    if (text.find('.') == std::string::npos)
        Fail("FormatIBU returned a text without a point", text.c_str());
}

// A result text read back as a field gives the value it shows: within half
// of its one decimal, and within a few units of its 18th significant digit
// (1e-16 leaves a wide margin for the parse's own rounding). A wrong or
// misplaced digit anywhere in the first 16 breaks this at any magnitude.
void CheckReadsBack(calc::Extended working, const std::string& text)
{
    const long double value = Host(working);
    // Near the top of the extended range the 18-digit text may round beyond
    // it, and then reads back as not a number.
    if (!(std::fabs(value) < 1e4931L))
        return;
    std::feclearexcept(FE_ALL_EXCEPT);
    const long double back = Host(calc::ParseField(text));
    const long double error = std::fabs(back - value);
    if (!(error <= 0.0500001L + 1e-16L * std::fabs(value))) {
        std::fprintf(stderr, "fuzz_calc: value %La (%.21Lg) shown as [%s] reads back as %.21Lg\n",
                     value, value, text.c_str(), back);
        Fail("FormatIBU text does not read back as its value");
    }
}

void CheckShown(calc::Extended value)
{
    const std::string text = calc::FormatIBU(value);
    CheckResultText(text);
    CheckReadsBack(value, text);
}

// The outcome of f as text: its result, or the message of the error it raised.
template <typename F>
std::string Outcome(F&& f)
{
    try {
        return f();
    } catch (const calc::FloatError& error) {
        return std::string("error: ") + error.what();
    }
}

std::string Hex(const calc::Real48& r)
{
    char text[20];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", r.Bytes[0], r.Bytes[1], r.Bytes[2], r.Bytes[3],
                  r.Bytes[4], r.Bytes[5]);
    return text;
}

std::string Text(const std::optional<calc::Real48>& r)
{
    return r ? Hex(*r) : "no result";
}

void Same(const char* what, const std::string& working, const std::string& software)
{
    if (working != software) {
        std::fprintf(stderr, "fuzz_calc: %s: working type [%s], software type [%s]\n", what, working.c_str(),
                     software.c_str());
        Fail("the software type differs from the working type");
    }
}

std::string Hex(calc::ExtendedBits b)
{
    char text[24];
    std::snprintf(text, sizeof text, "%04X %016llX", b.SignExponent, static_cast<unsigned long long>(b.Significand));
    return text;
}

// A sign before a hexadecimal exponent makes any text not a number.
bool HasSignedHexExponent(std::string_view text)
{
    for (std::size_t i = 0; i + 2 < text.size(); ++i)
        if ((text[i] == 'e' || text[i] == 'E') && (text[i + 1] == '+' || text[i + 1] == '-') && text[i + 2] == '$')
            return true;
    return false;
}

calc::Real48 ReadReal48(const std::uint8_t* bytes)
{
    calc::Real48 r;
    std::memcpy(r.Bytes.data(), bytes, r.Bytes.size());
    return r;
}

// The stored form of r: a zero exponent byte means zero, all six bytes 0.
calc::Real48 Canonical(calc::Real48 r)
{
    return r.Bytes[0] == 0 ? calc::Real48{} : r;
}

// Every Real48 converts to extended exactly and back to itself.
void CheckRoundTrip(calc::Real48 r)
{
    calc::Real48 back;
    try {
        back = calc::ToReal48(calc::ToExtended(r));
    } catch (...) {
        Fail("ToReal48(ToExtended(r)) threw for a stored value");
    }
    if (!(back == Canonical(r)))
        Fail("ToReal48(ToExtended(r)) differs from r");
}

void FuzzFieldText(std::string_view text)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    calc::Extended parsed(0);
    try {
        parsed = calc::ParseField(text);
    } catch (...) {
        Fail("ParseField threw");
    }
    // ParseField hands the caller's environment back with no flag raised.
    if (std::fetestexcept(FE_ALL_EXCEPT) != 0)
        Fail("ParseField left floating-point exception flags raised");
    if (std::fegetround() != FE_TONEAREST)
        Fail("ParseField changed the rounding mode");

    const calc::SoftExtended softParsed = calc::ParseField<calc::SoftExtended>(text);
    Same("ParseField", Hex(calc::BitsOf(parsed)), Hex(calc::BitsOf(softParsed)));
    if (HasSignedHexExponent(text) && !(calc::BitsOf(parsed) == calc::ExtendedBits{0, 0}))
        Fail("a text with a sign before a hexadecimal exponent gave a number");
    Same("FormatIBU", calc::FormatIBU(parsed), calc::FormatIBU(softParsed));
    Same("ToReal48", Outcome([&] { return Hex(calc::ToReal48(parsed)); }),
         Outcome([&] { return Hex(calc::ToReal48(softParsed)); }));

    AllowFloatError("FormatIBU of the parsed value",
                    [&] { CheckShown(parsed); });
    AllowFloatError("ToReal48 of the parsed value", [&] {
        const calc::Real48 stored = calc::ToReal48(parsed);
        if (stored.Bytes[0] == 0 && !(stored == calc::Real48{}))
            Fail("ToReal48 gave a zero with non-zero bytes");
        CheckRoundTrip(stored);
        CheckShown(calc::ToExtended(stored));
    });
}

void FuzzAddition(const std::uint8_t* data, std::size_t size)
{
    calc::HopAddition addition;
    addition.Quantity = ReadReal48(data);
    addition.Alpha = ReadReal48(data + 6);
    addition.Time = ReadReal48(data + 12);
    addition.Gravity = ReadReal48(data + 18);
    addition.Volume = ReadReal48(data + 24);
    const calc::Real48 TotalIBU = ReadReal48(data + size - 6);

    for (const bool MetricUnits : {false, true}) {
        Same(MetricUnits ? "metric addition" : "U.S. addition",
             Outcome([&] { return Text(calc::ComputeAdditionIBU(addition, MetricUnits)); }),
             Outcome([&] { return Text(calc::ComputeAdditionIBU<calc::SoftExtended>(addition, MetricUnits)); }));
        AllowFloatError(MetricUnits ? "metric addition" : "U.S. addition", [&] {
            const std::optional<calc::Real48> result =
                calc::ComputeAdditionIBU(addition, MetricUnits);
            if (!result)
                return;
            // Five positive inputs give a bitterness of zero or more.
            if (result->Bytes[5] & 0x80u)
                Fail("ComputeAdditionIBU gave a negative result");
            CheckRoundTrip(*result);
            CheckShown(calc::ToExtended(*result));
            Same("AccumulateTotal", Outcome([&] { return Hex(calc::AccumulateTotal(TotalIBU, *result)); }),
                 Outcome([&] { return Hex(calc::AccumulateTotal<calc::SoftExtended>(TotalIBU, *result)); }));
            const calc::Real48 total = calc::AccumulateTotal(TotalIBU, *result);
            CheckRoundTrip(total);
            CheckShown(calc::ToExtended(total));
        });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzFieldText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size >= 30)
        FuzzAddition(data, size);
    return 0;
}
