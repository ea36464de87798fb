// The rounding of the last shown decimal of conversion f on its integer
// path (FormatText.cpp): the two roundings of the exact value, 18
// significant digits ties to even and then half away from zero at the
// precision, as one comparison.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fields/TextScan.h"

// The least remainder that rounds the last shown decimal up, for each
// count of dropped decimals [1, 17]: 2^63 - floor(2^63 / 10^dropped).
//
// The part of the value below the last shown decimal is remainder / 2^64
// of that decimal. The first rounding (ties to even) makes it a whole
// number of 10^-dropped; the cut (half away from zero) then rounds up
// exactly when that number reaches 5 * 10^(dropped - 1), so when the part
// lies above 1/2 - 10^-dropped / 2, that is when remainder > 2^63 -
// 2^63 / 10^dropped. The bound is never a whole number (a multiple of 5 is
// no power of two), so no tie arises, and for the whole number remainder
// the test is remainder >= the bound rounded up, the value here.
inline constexpr auto RoundUpFrom = [] {
    std::array<std::uint64_t, 18> from{};
    constexpr std::uint64_t half = 1ULL << 63;
    for (std::size_t dropped = 1; dropped < from.size(); ++dropped)
        from[dropped] = half - half / IntegerPowersOfTen[dropped];
    return from;
}();

// Returns whether the part of the value below the last shown decimal,
// remainder / 2^64 of that decimal, rounds it up when first rounded to
// dropped more decimals (ties to even) and then cut at the shown one (half
// away from zero). dropped is [1, 17].
inline bool LastDecimalRoundsUp(std::uint64_t remainder, int dropped) {
    return remainder >= RoundUpFrom[static_cast<std::size_t>(dropped)];
}
