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
    if (x >= -TwoTo31 && x < TwoTo31) {
        const auto whole = static_cast<std::int32_t>(x);
        return static_cast<double>(whole) > x ? whole - 1 : whole;
    }
    if (x != x) return 0;                // NaN
    return x > 0 ? Int32Max : Int32Min;  // floor(x) would be beyond the 32-bit range
}

// Returns a non-negative x below 2^31, not NaN (the caller has checked),
// rounded to the nearest integer, ties to even: RoundSmall(2.5) is 2. The
// fraction is compared with the half rather than rounded away by adding
// 2^52, which would follow the FPU's rounding mode: a host that set it
// toward zero would then see times a minute early.
inline std::uint32_t RoundSmall(double x) {
    const auto lower = static_cast<std::uint32_t>(x);    // floor, as x >= 0
    const double rest = x - static_cast<double>(lower);  // [0, 1), exact
    const bool up = rest > 0.5 || (rest == 0.5 && (lower & 1) != 0);
    return lower + (up ? 1 : 0);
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
    const std::int64_t lower = static_cast<double>(truncated) > x ? truncated - 1 : truncated;
    const double rest = x - static_cast<double>(lower);
    // Up past the half, or at the half from an odd neighbour. Compared, not
    // rounded away by adding 2^52, which would follow the FPU's rounding
    // mode, which a host may change.
    const bool up = rest > 0.5 || (rest == 0.5 && (lower & 1) != 0);
    return lower + (up ? 1 : 0);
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
