// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// A 128-bit unsigned integer for the software double-extended type and the
// fast exp: the compiler's unsigned __int128 where it has one, otherwise two
// 64-bit limbs with the few operations they need. HOPSUMW_PORTABLE_UINT128=1
// forces the limbs, so that they can be tested where the native type exists.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

namespace calc::detail {

#if defined(__SIZEOF_INT128__) && !HOPSUMW_PORTABLE_UINT128

__extension__ using UInt128 = unsigned __int128;

#else

class UInt128 {
public:
    constexpr UInt128() = default;
    constexpr UInt128(std::uint64_t low) : Low(low) {}
    constexpr UInt128(int low) : Low(static_cast<std::uint64_t>(low)) {}
    explicit constexpr operator std::uint64_t() const { return Low; }

    friend constexpr UInt128 operator+(UInt128 a, UInt128 b)
    {
        UInt128 r;
        r.Low = a.Low + b.Low;
        r.High = a.High + b.High + (r.Low < a.Low ? 1 : 0);
        return r;
    }
    friend constexpr UInt128 operator-(UInt128 a, UInt128 b)
    {
        UInt128 r;
        r.Low = a.Low - b.Low;
        r.High = a.High - b.High - (a.Low < b.Low ? 1 : 0);
        return r;
    }
    // The low 128 bits of the product.
    friend constexpr UInt128 operator*(UInt128 a, UInt128 b)
    {
        UInt128 r = Multiply64(a.Low, b.Low);
        r.High += a.High * b.Low + a.Low * b.High;
        return r;
    }
    // Shifts take a count from 0 to 127, as the native type's do.
    friend constexpr UInt128 operator<<(UInt128 a, int n)
    {
        assert(n >= 0 && n < 128);
        if (n == 0)
            return a;
        UInt128 r;
        if (n >= 64) {
            r.High = a.Low << (n - 64);
        } else {
            r.High = a.High << n | a.Low >> (64 - n);
            r.Low = a.Low << n;
        }
        return r;
    }
    friend constexpr UInt128 operator>>(UInt128 a, int n)
    {
        assert(n >= 0 && n < 128);
        if (n == 0)
            return a;
        UInt128 r;
        if (n >= 64) {
            r.Low = a.High >> (n - 64);
        } else {
            r.Low = a.Low >> n | a.High << (64 - n);
            r.High = a.High >> n;
        }
        return r;
    }
    friend constexpr UInt128 operator&(UInt128 a, UInt128 b) { return Make(a.High & b.High, a.Low & b.Low); }
    friend constexpr UInt128 operator|(UInt128 a, UInt128 b) { return Make(a.High | b.High, a.Low | b.Low); }
    friend constexpr bool operator==(UInt128 a, UInt128 b) { return a.High == b.High && a.Low == b.Low; }
    friend constexpr bool operator!=(UInt128 a, UInt128 b) { return !(a == b); }
    friend constexpr bool operator<(UInt128 a, UInt128 b) { return a.High != b.High ? a.High < b.High : a.Low < b.Low; }
    friend constexpr bool operator>(UInt128 a, UInt128 b) { return b < a; }
    friend constexpr bool operator<=(UInt128 a, UInt128 b) { return !(b < a); }
    friend constexpr bool operator>=(UInt128 a, UInt128 b) { return !(a < b); }
    // Shift-and-subtract long division: slow, but only where the compiler
    // has no 128-bit type.
    friend constexpr UInt128 operator/(UInt128 a, UInt128 b)
    {
        UInt128 q, r;
        Divide(a, b, q, r);
        return q;
    }
    friend constexpr UInt128 operator%(UInt128 a, UInt128 b)
    {
        UInt128 q, r;
        Divide(a, b, q, r);
        return r;
    }
    constexpr UInt128& operator<<=(int n) { return *this = *this << n; }
    constexpr UInt128& operator|=(UInt128 b) { return *this = *this | b; }
    constexpr UInt128& operator%=(UInt128 b) { return *this = *this % b; }

private:
    static constexpr UInt128 Make(std::uint64_t high, std::uint64_t low)
    {
        UInt128 r;
        r.High = high;
        r.Low = low;
        return r;
    }
    // The full product of two 64-bit numbers, from 32-bit halves.
    static constexpr UInt128 Multiply64(std::uint64_t a, std::uint64_t b)
    {
        const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32, b0 = b & 0xFFFFFFFF, b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
        return Make(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF));
    }
    // b must not be zero.
    static constexpr void Divide(UInt128 a, UInt128 b, UInt128& quotient, UInt128& remainder)
    {
        assert(b != UInt128());
        quotient = remainder = UInt128();
        for (int bit = 127; bit >= 0; --bit) {
            remainder = remainder << 1 | ((a >> bit).Low & 1);
            if (remainder >= b) {
                remainder = remainder - b;
                quotient = quotient | (UInt128(1) << bit);
            }
        }
    }

    std::uint64_t High = 0;
    std::uint64_t Low = 0;
};

#endif

// The number of zero bits above the leading one of a 128-bit integer, native
// or limbs; 128 for zero.
template <class U>
constexpr int CountLeadingZeros(U x)
{
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

}  // namespace calc::detail
