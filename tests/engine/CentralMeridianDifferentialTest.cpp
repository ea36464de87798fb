// The longitude of the central meridian against the form it had before it
// rounded with the small-number rounding: the fraction taken with the C
// library's trunc and the degrees rounded ties to even by nearbyint. Over
// rotations of every magnitude and sign, next to the half degrees (the
// ties), next to whole rotations (where 360 becomes 0), and the values that
// are not finite or have no fraction.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "engine/Recalculate.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// The fraction with the sign of the rotation, 0 beyond 2^52 and NaN when
// not finite; then 360 × (1 - fraction) from 0 up, -360 × fraction below,
// rounded to the nearest, ties to even.
int OldCentralMeridianLongitude(double rotation) {
    double fraction = std::nan("");
    if (std::isfinite(rotation))
        fraction = std::fabs(rotation) >= 4503599627370496.0 ? 0.0 : rotation - std::trunc(rotation);
    const double degrees = rotation >= 0 ? (1.0 - fraction) * 360.0 : -fraction * 360.0;
    if (std::isnan(degrees)) return 0;
    const long rounded = std::lrint(degrees);  // the nearest, ties to even, in the default mode
    return rounded == 360 ? 0 : static_cast<int>(rounded);
}

TEST(CentralMeridianDifferential, AgreesNearTiesWholeRotationsAndSpecials) {
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    std::vector<double> rotations = {0.0,
                                     -0.0,
                                     Inf,
                                     -Inf,
                                     std::nan(""),
                                     4503599627370496.0,
                                     -4503599627370496.0,
                                     9007199254740992.0,
                                     std::numeric_limits<double>::max(),
                                     -std::numeric_limits<double>::max(),
                                     std::numeric_limits<double>::denorm_min(),
                                     -std::numeric_limits<double>::denorm_min(),
                                     2147483648.5,
                                     -2147483648.5};
    // Whole rotations of every magnitude, the half degrees of the rotation
    // (ties) and a few doubles either side of each.
    for (double whole : {0.0, 1.0, 5.0, 1957.0, 2300.0, 40000.0, 1e6, 1099511627776.0}) {
        for (double sign : {1.0, -1.0}) {
            const double base = sign * whole;
            std::vector<double> centres = {base};
            for (int halfDegree = 1; halfDegree < 720; halfDegree += 2) {
                const double share = halfDegree / 720.0;  // of a rotation
                centres.push_back(base + share);
                centres.push_back(base - share);
            }
            for (double centre : centres) {
                double below = centre, above = centre;
                for (int step = 0; step < 4; ++step) {
                    rotations.push_back(below);
                    rotations.push_back(above);
                    below = std::nextafter(below, -Inf);
                    above = std::nextafter(above, Inf);
                }
            }
        }
    }
    // Random rotations over the span the converter shows and far beyond.
    std::mt19937_64 random(1957);
    std::uniform_real_distribution<double> shown(-600000.0, 600000.0);
    std::uniform_real_distribution<double> exponent(-20.0, 60.0);
    for (int n = 0; n < 200000; ++n) {
        rotations.push_back(shown(random));
        rotations.push_back(std::pow(2.0, exponent(random)) * ((random() & 1) ? 1.0 : -1.0));
    }

    int failures = 0;
    for (double rotation : rotations) {
        const int want = OldCentralMeridianLongitude(rotation);
        const int got = CentralMeridianLongitude(rotation);
        if (want != got && ++failures <= 5) {
            char text[32];
            std::snprintf(text, sizeof text, "%.17g", rotation);
            ADD_FAILURE() << "rotation " << text << ": want " << want << ", got " << got;
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
