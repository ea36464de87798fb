// Trunc, Frac, Floor and Round, including the values beyond the integer
// range, infinities and NaN, which must come back without fault.
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "mCalendar/RealOps.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t I64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t I64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t I32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t I32Min = std::numeric_limits<std::int32_t>::min();

struct RealCase {
    double x;
    std::int64_t trunc;
    std::int32_t floor;
    std::int64_t round;
};

// clang-format off
const RealCase RealCases[] = {
    {0.0, 0, 0, 0},
    {-0.0, 0, 0, 0},
    {0.5, 0, 0, 0},  // ties go to the even neighbour
    {1.5, 1, 1, 2},
    {2.5, 2, 2, 2},
    {3.5, 3, 3, 4},
    {-0.5, 0, -1, 0},
    {-1.5, -1, -2, -2},
    {-2.5, -2, -3, -2},
    {-1.0, -1, -1, -1},
    {-2.75, -2, -3, -3},
    {-1.25, -1, -2, -1},
    {2.49999999999999956, 2, 2, 2},     // just below a tie
    {0.49999999999999994, 0, 0, 0},     // largest double below 0.5
    {-0.49999999999999994, 0, -1, 0},
    {-1e-20, 0, -1, 0},
    {4503599627370495.5, 4503599627370495, I32Max, 4503599627370496},  // last halves: 2^52 - 0.5
    {4503599627370497.0, 4503599627370497, I32Max, 4503599627370497},
    {2147483647.5, 2147483647, I32Max, 2147483648},
    {2147483648.0, 2147483648, I32Max, 2147483648},                     // floor saturates from 2^31
    {-2147483648.0, -2147483648, I32Min, -2147483648},
    {-2147483648.5, -2147483648, I32Min, -2147483648},                  // floor would be -2^31 - 1
    {9223372036854775808.0, I64Max, I32Max, I64Max},                    // 2^63
    {-9223372036854775808.0, I64Min, I32Min, I64Min},                   // -2^63 is representable
    {1e300, I64Max, I32Max, I64Max},
    {-1e300, I64Min, I32Min, I64Min},
    {Inf, I64Max, I32Max, I64Max},
    {-Inf, I64Min, I32Min, I64Min},
    {NaN, 0, 0, 0},
};
// clang-format on

TEST(RealOps, TruncFloorRoundOfTable) {
    for (const RealCase &c : RealCases) {
        SCOPED_TRACE(testing::Message() << "x = " << c.x);
        EXPECT_EQ(c.trunc, Trunc(c.x));
        EXPECT_EQ(c.floor, Floor(c.x));
        EXPECT_EQ(c.round, Round(c.x));
    }
}

// The shortcuts that callers use once they have bounded x agree with Round.
TEST(RealOps, BoundedRoundingAgreesWithRound) {
    for (const RealCase &c : RealCases) {
        if (std::isnan(c.x) || std::fabs(c.x) >= 9223372036854775808.0) continue;
        SCOPED_TRACE(testing::Message() << "x = " << c.x);
        EXPECT_EQ(c.round, RoundInRange(c.x));
    }
    // Halves and near-halves as the millisecond rounding meets them.
    for (std::int64_t whole = 0; whole < 2000; ++whole) {
        for (double offset : {0.5, 0.49999999999999994, 0.5000000000000001, 0.25, 0.75}) {
            const double x = static_cast<double>(whole) + offset;
            EXPECT_EQ(Round(x), RoundInRange(x)) << "x = " << x;
            EXPECT_EQ(-Round(x), Round(-x)) << "x = " << x;  // symmetric
        }
    }
    EXPECT_EQ(1000000000000000000, RoundInRange(1e18));
}

TEST(RealOps, FracHasTheSignOfTheValue) {
    struct FracCase {
        double x;
        double frac;
    };
    // clang-format off
    const FracCase cases[] = {
        {-2.75, -0.75}, {-1.25, -0.25}, {2.75, 0.75}, {3.0, 0.0}, {-0.5, -0.5},
        {1e300, 0.0},   // whole, far beyond Trunc's range
        {-1e300, 0.0},  {4503599627370495.5, 0.5},
    };
    // clang-format on
    for (const FracCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "x = " << c.x);
        EXPECT_EQ(c.frac, Frac(c.x));
    }
    EXPECT_TRUE(std::isnan(Frac(NaN)));
    EXPECT_TRUE(std::isnan(Frac(Inf)));
    EXPECT_TRUE(std::isnan(Frac(-Inf)));
}

}  // namespace
