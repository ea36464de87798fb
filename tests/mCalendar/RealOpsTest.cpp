// Trunc, Frac, Floor and Round, including the values beyond the integer
// range, infinities and NaN, which must come back without fault.
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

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
        EXPECT_EQ(static_cast<double>(c.floor), FloorReal(c.x));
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

// The rounding helpers as they were written with branches, kept here to
// check the branch-free forms bit for bit.
namespace legacy {

std::int32_t Floor(double x) {
    if (x >= -2147483648.0 && x < 2147483648.0) {
        const auto whole = static_cast<std::int32_t>(x);
        return static_cast<double>(whole) > x ? whole - 1 : whole;
    }
    if (x != x) return 0;
    return x > 0 ? I32Max : I32Min;
}

std::uint32_t RoundSmall(double x) {
    const auto lower = static_cast<std::uint32_t>(x);
    const double rest = x - static_cast<double>(lower);
    const bool up = rest > 0.5 || (rest == 0.5 && (lower & 1) != 0);
    return lower + (up ? 1 : 0);
}

std::int64_t RoundInRange(double x) {
    if (x >= 4503599627370496.0 || x <= -4503599627370496.0) return static_cast<std::int64_t>(x);
    const auto truncated = static_cast<std::int64_t>(x);
    const std::int64_t lower = static_cast<double>(truncated) > x ? truncated - 1 : truncated;
    const double rest = x - static_cast<double>(lower);
    const bool up = rest > 0.5 || (rest == 0.5 && (lower & 1) != 0);
    return lower + (up ? 1 : 0);
}

}  // namespace legacy

// Values at and one or two doubles either side of every half and every whole
// number they meet: of small integers, of the millisecond counts of a day, of
// the ends of the 32-bit range, and random magnitudes; each with both signs.
TEST(RealOps, BranchFreeRoundingKeepsEveryResult) {
    std::vector<double> anchors;
    for (std::int64_t whole = 0; whole <= 4096; ++whole) anchors.push_back(static_cast<double>(whole));
    for (std::int64_t whole = 86399000; whole <= 86401000; ++whole) anchors.push_back(static_cast<double>(whole));
    for (double end : {2147483647.0, 2147483648.0, 4294967295.0, 4503599627370495.0, 4503599627370496.0})
        anchors.push_back(end);
    std::mt19937_64 random(20261225);
    for (int i = 0; i < 200000; ++i) {
        const int scale = static_cast<int>(random() % 50);  // whole values below 2^53 of every size
        anchors.push_back(std::floor(std::ldexp(static_cast<double>(random() >> 11), -scale)));
    }
    std::size_t checked = 0;
    for (const double whole : anchors) {
        for (const double offset : {0.0, 0.5}) {
            double x = whole + offset;
            for (int i = 0; i < 2; ++i) x = std::nextafter(x, -Inf);
            for (int step = 0; step < 5; ++step, x = std::nextafter(x, Inf)) {
                for (const double value : {x, -x}) {
                    ++checked;
                    ASSERT_EQ(legacy::Floor(value), Floor(value)) << "x = " << value;
                    ASSERT_EQ(static_cast<double>(legacy::Floor(value)), FloorReal(value)) << "x = " << value;
                    ASSERT_EQ(legacy::RoundInRange(value), RoundInRange(value)) << "x = " << value;
                    if (value >= 0.0 && value < 2147483648.0) {
                        ASSERT_EQ(legacy::RoundSmall(value), RoundSmall(value)) << "x = " << value;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 2000000u);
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
