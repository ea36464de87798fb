// The real-number operations that turn doubles into integers: trunc, frac,
// floor and round. Values beyond the result's range saturate to its ends and
// NaN gives 0: never a conversion that C++ leaves undefined. Inline, as the
// date conversions call them on every decoding, and a call into the C
// library's floor costs more than the conversion by truncation below.
#pragma once

#include <cstdint>

namespace RealLimits {
constexpr double TwoTo31 = 2147483648.0;
constexpr double TwoTo52 = 4503599627370496.0;
constexpr double TwoTo63 = 9223372036854775808.0;
constexpr std::int64_t Int64Max = INT64_MAX;
constexpr std::int64_t Int64Min = INT64_MIN;
constexpr std::int32_t Int32Max = INT32_MAX;
constexpr std::int32_t Int32Min = INT32_MIN;
}  // namespace RealLimits

// Returns x rounded toward zero: Trunc(-2.75) is -2.
inline std::int64_t Trunc(double x) {
    using namespace RealLimits;
    if (x != x) return 0;  // NaN
    if (x >= TwoTo63) return Int64Max;
    if (x <= -TwoTo63) return Int64Min;  // -2^63 itself is Int64Min
    return static_cast<std::int64_t>(x);
}

// Returns x - Trunc(x), with the sign of x: Frac(-2.75) is -0.75; NaN for a
// non-finite x. The difference is exact in double; from 2^52 on every double
// is whole and the fraction is 0, also beyond the range of Trunc.
inline double Frac(double x) {
    using namespace RealLimits;
    // Below 2^52 in magnitude, one pair of comparisons, which NaN fails too.
    if (x > -TwoTo52 && x < TwoTo52) return x - static_cast<double>(static_cast<std::int64_t>(x));
    return x - x == 0.0 ? 0.0 : x - x;  // whole, or NaN for NaN and for the infinities
}

// Returns the greatest integer not above x: Floor(-0.5) is -1. That is
// Trunc(x), less 1 when Frac(x) < 0.
inline std::int32_t Floor(double x) {
    using namespace RealLimits;
    // Within the range, one pair of comparisons, which NaN fails too.
    // Within it, the truncation less 1 where it lies above x. The compare
    // is counted in, not branched on: whether x is negative is as random as
    // the values a caller feeds in, and a missed branch costs more than the
    // whole floor.
    if (x >= -TwoTo31 && x < TwoTo31) {
        const auto whole = static_cast<std::int32_t>(x);
        const std::int32_t above = static_cast<double>(whole) > x;  // [0, 1]
        return whole - above;
    }
    if (x != x) return 0;                // NaN
    return x > 0 ? Int32Max : Int32Min;  // floor(x) would be beyond the 32-bit range
}

// Returns Floor(x) as a double, for every x: FloorReal(-0.5) is -1.0. In
// the 32-bit range the whole part is taken once and the 1 taken off as a
// double, exact for whole values this small, so that the result does not
// wait on a second conversion back from the integer.
inline double FloorReal(double x) {
    using namespace RealLimits;
    if (x >= -TwoTo31 && x < TwoTo31) {
        const double whole = static_cast<double>(static_cast<std::int32_t>(x));  // toward zero
        return whole - (whole > x ? 1.0 : 0.0);
    }
    return static_cast<double>(Floor(x));  // the saturated ends, and 0 for NaN
}

// Returns 1 where a value lower + rest, rest in [0, 1] and not NaN, rounds
// to nearest, ties to even, away from lower: rest past the half, or at the
// half from an odd lower. Written as two ordered compares whose flags are
// combined as integers (rest is never NaN, so >= needs no unordered case):
// whether a value rounds up is a coin toss that no branch predictor learns.
inline std::uint32_t RoundsUp(double rest, std::uint64_t lower) {
    const std::uint32_t pastHalf = rest > 0.5;                        // [0, 1]
    const std::uint32_t halfOrPast = rest >= 0.5;                     // [0, 1]
    return pastHalf | (halfOrPast & static_cast<std::uint32_t>(lower));  // lower's low bit at the half
}

// Returns a non-negative x below 2^31, not NaN (the caller has checked),
// rounded to the nearest integer, ties to even: RoundSmall(2.5) is 2. The
// fraction is compared with the half rather than rounded away by adding
// 2^52, which would follow the FPU's rounding mode: a host that set it
// toward zero would then see times a minute early.
inline std::uint32_t RoundSmall(double x) {
    const auto lower = static_cast<std::uint32_t>(x);    // floor, as x >= 0
    const double rest = x - static_cast<double>(lower);  // [0, 1), exact
    return lower + RoundsUp(rest, lower);
}

// Returns the nearest integer to an x that is not NaN and lies strictly
// between -2^63 and 2^63 (the caller has checked), ties to even. The core of
// Round, for callers that have bounded x already.
inline std::int64_t RoundInRange(double x) {
    using namespace RealLimits;
    // From 2^52 on every double is whole.
    if (x >= TwoTo52 || x <= -TwoTo52) return static_cast<std::int64_t>(x);
    // x = lower + rest, lower = floor(x), rest in [0, 1]. The subtraction is
    // exact except for x in (-1, 0), where a rest that rounds up to 0.5 or 1
    // still gives the right 0.
    const auto truncated = static_cast<std::int64_t>(x);
    const std::int64_t lower = truncated - (static_cast<double>(truncated) > x);
    const double rest = x - static_cast<double>(lower);
    // Compared, not rounded away by adding 2^52, which would follow the
    // FPU's rounding mode, which a host may change.
    return lower + RoundsUp(rest, static_cast<std::uint64_t>(lower));
}

// Returns the nearest integer, a value exactly halfway going to the even
// neighbour: Round(2.5) is 2, Round(3.5) is 4, Round(-2.5) is -2.
inline std::int64_t Round(double x) {
    using namespace RealLimits;
    if (x != x) return 0;  // NaN
    if (x >= TwoTo63) return Int64Max;
    if (x <= -TwoTo63) return Int64Min;
    return RoundInRange(x);
}
