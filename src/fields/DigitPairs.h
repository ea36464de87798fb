// Decimal digits two at a time, for the field writers: one table load and
// one two-byte store per pair instead of a division per digit.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fields/TextScan.h"

// "00" .. "99", pair n at 2 * n.
inline constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
static_assert(sizeof DigitPairs == 2 * 100 + 1, "one pair per number below 100");

// Writes value, [0, 99], as two digits at out.
inline void WriteTwoDigits(std::int32_t value, char *out) { std::memcpy(out, DigitPairs + 2 * value, 2); }

// Returns the four decimal digits of value, below 10^4, leading zeros
// included, as the bytes of one word in memory order on a little-endian
// machine: FourDigits(1957) holds "1957".
inline std::uint32_t FourDigits(std::uint32_t value) {
    std::uint16_t high = 0, low = 0;
    std::memcpy(&high, DigitPairs + 2 * (value / 100), 2);
    std::memcpy(&low, DigitPairs + 2 * (value % 100), 2);
    return high | (static_cast<std::uint32_t>(low) << 16);
}

// Returns the eight decimal digits of value, below 10^8, leading zeros
// included, as the bytes of one word in memory order on a little-endian
// machine: the first digit in the lowest byte. EightDigits(2451545) holds
// "02451545".
//
// The halves, quarters and digits are split in lanes of one word at once:
// value / 10^4 and value % 10^4 in lanes of 32 bits, each / 100 in lanes of
// 16, each / 10 in lanes of 8. A lane's product stays below its width
// (9999 * 10486 < 2^27, 99 * 103 < 2^14), so no lane spills into the next,
// and x * 10486 >> 20 is x / 100 for x < 10^4, x * 103 >> 10 is x / 10 for
// x < 100.
inline std::uint64_t EightDigits(std::uint32_t value) {
    const std::uint64_t halves = (value / 10000) | (static_cast<std::uint64_t>(value % 10000) << 32);
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;
    const std::uint64_t quarters = hundreds | ((halves - 100 * hundreds) << 16);
    const std::uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000FULL;
    const std::uint64_t digits = tens | ((quarters - 10 * tens) << 8);
    return digits + 0x3030303030303030ULL;
}

// For DigitCount, one entry for each bit width 1 to 32: the digit count of
// the width's least value in the upper word; where a power of ten lies
// among the width's values, one more, less that power, so that adding the
// value carries into the upper word just when the value reaches the power.
inline constexpr auto DigitCountSteps = [] {
    std::array<std::uint64_t, 32> steps{};
    for (int bit = 0; bit < 32; ++bit) {
        const std::uint64_t least = 1ULL << bit;
        int digits = 1;  // of least, [1, 10]
        while (least >= IntegerPowersOfTen[digits]) ++digits;
        const std::uint64_t power = IntegerPowersOfTen[digits];  // the least value with one digit more
        std::uint64_t step = static_cast<std::uint64_t>(digits) << 32;
        if (power < 2 * least) step += (1ULL << 32) - power;
        steps[static_cast<std::size_t>(bit)] = step;
    }
    return steps;
}();

// Returns the number of decimal digits of 1 <= value < 2^32: 1 for 9, 2 for
// 10; one table load, no comparison.
inline int DigitCount(std::uint32_t value) {
    return static_cast<int>((value + DigitCountSteps[static_cast<std::size_t>(std::bit_width(value) - 1)]) >> 32);
}
