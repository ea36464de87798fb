// The Carrington rotation: the worked values, the round trips of the two
// separate approximations, and values outside the supported range.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "mCalendar/mCalendar.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct Case {
    double input, result;  // result to the 6 decimals given
};

TEST(Carrington, RotationToJulianDay) {
    // clang-format off
    const Case cases[] = {
        {0.0, 2398140.1024},  // phase 0: 2398140.2282 - 0.1422 + 0.0164
        {1.0, 2398167.401793},
        {-1.0, 2398112.820329},  // phase by floor: about one rotation before 0
        {1000.0, 2425415.490888},
        {2000.0, 2452690.788874},
    };
    // clang-format on
    for (const Case &c : cases) EXPECT_NEAR(c.result, CarRotToJD(c.input), 5e-7) << "rotation " << c.input;
}

TEST(Carrington, JulianDayToRotation) {
    // clang-format off
    const Case cases[] = {
        {2451545.0, 1957.995901},
        {2460000.5, 2267.997779},
        {2415020.5, 618.887065},
    };
    // clang-format on
    for (const Case &c : cases) EXPECT_NEAR(c.result, JDToCarRot(c.input), 5e-7) << "jd " << c.input;
    // Not exact inverses.
    EXPECT_NEAR(0.999998, JDToCarRot(CarRotToJD(1.0)), 5e-7);
}

TEST(Carrington, RotationRoundTrip) {
    double worst = 0.0;
    for (int step = -10000; step <= 400000; ++step) {
        const double rotation = step / 100.0;
        const double error = std::fabs(JDToCarRot(CarRotToJD(rotation)) - rotation);
        if (error > worst) worst = error;
        ASSERT_LT(error, 3e-6) << "rotation " << rotation;
    }
    EXPECT_LT(0.0, worst);
}

TEST(Carrington, JulianDayRoundTrip) {
    for (int step = 0; step <= 680000; ++step) {
        const double jd = 2390000.0 + step * 0.25;
        ASSERT_NEAR(jd, CarRotToJD(JDToCarRot(jd)), 1e-4) << "jd " << jd;
    }
}

// Far from the worked values both stay the linear term plus a periodic part
// that the coefficients bound (0.1422 + 0.03 + 0.0164 + 0.0024 days, and
// 0.0018127877 + 0.0050099615 + 0.00058278 + 0.0001843219 rotations): at the
// ends of the supported range (2.7e10 rotations, 7.7e11 days) and beyond it,
// where the phase means nothing but the result is still finite. A non-finite
// input gives NaN.
TEST(Carrington, FarValuesStayNearTheLinearTerm) {
    const double values[] = {-1e6, 1e6, 2.7e10, -2.7e10, 7.7e11, -7.7e11, 3e10, -3e10, 8e11, -8e11, 1e300, -1e300};
    for (double value : values) {
        SCOPED_TRACE(testing::Message() << "value " << value);
        const double linearJD = 27.275231148 * value + 2398140.2282;
        const double linearRotation = 0.036663300654365 * value - 87923.73619782;
        EXPECT_LE(std::fabs(CarRotToJD(value) - linearJD), 0.1912 + 1e-15 * std::fabs(linearJD));
        EXPECT_LE(std::fabs(JDToCarRot(value) - linearRotation), 0.0075 + 1e-15 * std::fabs(linearRotation));
    }
    for (double value : {NaN, Inf, -Inf}) {
        EXPECT_TRUE(std::isnan(CarRotToJD(value))) << value;
        EXPECT_TRUE(std::isnan(JDToCarRot(value))) << value;
    }
}

}  // namespace
