// The ephemeris against SunPy's values (tests/data/reference), the Earth's
// table against eraEpv00, and UTC to TT and TDB.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <erfa.h>

#include "EarthOrbit.h"
#include "SolarEphemeris.h"

namespace {

// The difference a - b of two longitudes in degrees, in [-180, 180).
double LongitudeDifference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d < -180.0) d += 360.0;
    if (d >= 180.0) d -= 360.0;
    return d;
}

struct ReferenceRow {
    double jdUtc, p, b0, l0, radius;
};

std::vector<ReferenceRow> ReadReference() {
    std::ifstream in(ZV_TEST_DATA_DIR "/reference/ephemeris_sunpy.tsv");
    std::vector<ReferenceRow> rows;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ReferenceRow row{};
        if (fields >> row.jdUtc >> row.p >> row.b0 >> row.l0 >> row.radius) rows.push_back(row);
    }
    return rows;
}

TEST(SunEphemeris, AgreesWithSunPyOnEveryReferenceRow) {
    const std::vector<ReferenceRow> rows = ReadReference();
    ASSERT_EQ(rows.size(), 2000u);

    double worst[4] = {0.0, 0.0, 0.0, 0.0};  // P, B0, L0 (degrees), radius (arcsec)
    for (const ReferenceRow &row : rows) {
        SolarEphemeris got{};
        ASSERT_TRUE(SunEphemeris(row.jdUtc, 0.0, got)) << "JD " << row.jdUtc;
        const double diff[4] = {got.positionAngle - row.p, got.b0 - row.b0, LongitudeDifference(got.l0, row.l0),
                                got.radius - row.radius};
        // The reference's tolerances.
        EXPECT_LE(std::fabs(diff[0]), 0.01)
            << "P at JD " << row.jdUtc << ": want " << row.p << ", got " << got.positionAngle;
        EXPECT_LE(std::fabs(diff[1]), 0.01) << "B0 at JD " << row.jdUtc << ": want " << row.b0 << ", got " << got.b0;
        EXPECT_LE(std::fabs(diff[2]), 0.01) << "L0 at JD " << row.jdUtc << ": want " << row.l0 << ", got " << got.l0;
        EXPECT_LE(std::fabs(diff[3]), 0.1)
            << "radius at JD " << row.jdUtc << ": want " << row.radius << ", got " << got.radius;
        EXPECT_GE(got.l0, 0.0);
        EXPECT_LT(got.l0, 360.0);
        for (int k = 0; k < 4; ++k) worst[k] = std::fmax(worst[k], std::fabs(diff[k]));
    }
    std::printf("largest differences: P %.2e deg, B0 %.2e deg, L0 %.2e deg, radius %.2e arcsec\n", worst[0], worst[1],
                worst[2], worst[3]);

    // What this ephemeris achieves, held so that a lost correction shows:
    // leaving out the aberration in P costs 0.0026°, the light time in L0
    // 0.08°, the nutation in P 0.005°.
    EXPECT_LE(worst[0], 0.0005);
    EXPECT_LE(worst[1], 0.0001);
    EXPECT_LE(worst[2], 0.0001);
    EXPECT_LE(worst[3], 0.001);
}

TEST(SunEphemeris, LongitudeStaysInRangeAndDecreasesSmoothlyAcrossZero) {
    // Two rotations and more in steps of 10 minutes: L0 falls by about
    // 0.0917° a step and wraps from near 0 to near 360, never reaching 360.
    SolarEphemeris previous{};
    ASSERT_TRUE(SunEphemeris(2460000.5, 0.0, previous));
    int wraps = 0;
    for (int step = 1; step <= 2 * 27 * 144 + 144; ++step) {
        SolarEphemeris now{};
        ASSERT_TRUE(SunEphemeris(2460000.5, step / 144.0, now));
        ASSERT_GE(now.l0, 0.0);
        ASSERT_LT(now.l0, 360.0);
        const double fall = LongitudeDifference(previous.l0, now.l0);
        ASSERT_NEAR(fall, 0.0917, 0.0015) << "step " << step;
        if (now.l0 > previous.l0) ++wraps;
        previous = now;
    }
    EXPECT_GE(wraps, 2);
}

TEST(SunEphemeris, AnswersOnlyInsideItsYears) {
    struct Case {
        double utc1, utc2;
        bool answers;
    };
    // clang-format off
    const Case cases[] = {
        {2086302.5, 0.0, true},      // 1000-01-01, the first day
        {2086302.5, -1e-6, false},   // a moment before it
        {2816787.5, -1e-6, true},    // 2999-12-31, the last moment
        {2816787.5, 0.0, false},     // 3000-01-01
        {2309223.5, 0.25, true},     // 1610, before the Earth's table: the series
        {2524593.5, 1000.0, true},   // 2202, after the table
        {-1e7, 0.0, false},          // before ERFA's calendar
        {1e12, 0.0, false},          // far beyond it
        {NAN, 0.0, false},
        {2451545.0, NAN, false},
        {INFINITY, 0.0, false},
        {-INFINITY, 0.0, false},
    };
    // clang-format on
    for (const Case &c : cases) {
        SolarEphemeris got{1.0, 2.0, 3.0, 4.0};
        EXPECT_EQ(SunEphemeris(c.utc1, c.utc2, got), c.answers) << c.utc1 << " + " << c.utc2;
        if (c.answers) {
            EXPECT_LE(std::fabs(got.positionAngle), 26.4);
            EXPECT_LE(std::fabs(got.b0), 7.3);
            EXPECT_TRUE(got.l0 >= 0.0 && got.l0 < 360.0);
            EXPECT_TRUE(got.radius > 940.0 && got.radius < 980.0);
        } else {
            EXPECT_EQ(got.positionAngle, 1.0);  // left as it was
            EXPECT_EQ(got.radius, 4.0);
        }
    }
}

TEST(UtcToDynamical, TtMinusUtcFollowsErfaLeapSeconds) {
    struct Case {
        double utc1, utc2, ttMinusUtc;  // seconds
    };
    // clang-format off
    const Case cases[] = {
        {2451545.0, 0.0, 64.184},                  // 2000-01-01 12:00
        {2457753.5, 0.0, 68.184},                  // 2016-12-31, the day of the last leap second
        {2457754.5, 0.0, 69.184},                  // 2017-01-01, after it
        {2524593.5, 0.0, 69.184},                  // 2200: no later leap second is known
        {2415020.5, 0.0, 32.184},                  // 1900: before 1960 UTC is TAI
        {2438761.5, 0.0, 32.184 + 3.5401300},      // 1965-01-01, the drifting offsets
        {2438761.5, 50.0, 32.184 + 3.5401300 + 50 * 0.001296},
    };
    // clang-format on
    for (const Case &c : cases) {
        DynamicalTime time{};
        ASSERT_TRUE(UtcToDynamical(c.utc1, c.utc2, time));
        const double got = ((time.tt1 - c.utc1) + (time.tt2 - c.utc2)) * 86400.0;
        EXPECT_NEAR(got, c.ttMinusUtc, 1e-5) << c.utc1 << " + " << c.utc2;
    }
}

TEST(PlainJDToUtc, KeepsTheDateAndTimeAcrossALeapSecondDay) {
    // TT - UTC of a plain JD through PlainJDToUtc: on the day of a leap
    // second the plain fraction would read up to 1 s late without it.
    struct Case {
        double jd, ttMinusUtc;  // seconds
    };
    // clang-format off
    const Case cases[] = {
        {2451545.0, 64.184},                       // 2000-01-01 12:00
        {2457754.0, 68.184},                       // 2016-12-31 12:00, the leap second still to come
        {2457754.5 - 1.0 / 86400.0, 68.184},       // 2016-12-31 23:59:59
        {2457754.5, 69.184},                       // 2017-01-01 00:00
        {2457754.5 - 1e-9, 68.184},                // 86 µs before the end of that day
    };
    // clang-format on
    for (const Case &c : cases) {
        double utc1 = 0.0, utc2 = 0.0;
        ASSERT_TRUE(PlainJDToUtc(c.jd, utc1, utc2));
        DynamicalTime time{};
        ASSERT_TRUE(UtcToDynamical(utc1, utc2, time));
        const double got = ((time.tt1 - c.jd) + time.tt2) * 86400.0;
        EXPECT_NEAR(got, c.ttMinusUtc, 2e-5) << "JD " << c.jd;
    }
    double utc1 = 0.0, utc2 = 0.0;
    ASSERT_TRUE(PlainJDToUtc(2451545.25, utc1, utc2));
    EXPECT_NEAR(utc1 + utc2, 2451545.25, 1e-9);

    for (double bad : {double(NAN), double(INFINITY), -1e7}) {
        utc1 = 7.0;
        utc2 = 8.0;
        EXPECT_FALSE(PlainJDToUtc(bad, utc1, utc2)) << bad;
        EXPECT_EQ(utc1, 7.0);
        EXPECT_EQ(utc2, 8.0);
    }
}

TEST(UtcToDynamical, TdbWithinATenthOfAMillisecondOfErfasSeries) {
    // Every 9.1 days over 1000..3000.
    double worst = 0.0;
    for (double jd = 2086303.0; jd < 2816787.0; jd += 9.1) {
        DynamicalTime time{};
        ASSERT_TRUE(UtcToDynamical(jd, 0.0, time));
        const double got = ((time.tdb1 - time.tt1) + (time.tdb2 - time.tt2)) * 86400.0;
        const double want = eraDtdb(time.tt1, time.tt2, 0.0, 0.0, 0.0, 0.0);
        ASSERT_NEAR(got, want, 100e-6) << "JD " << jd;
        worst = std::fmax(worst, std::fabs(got - want));
    }
    std::printf("TDB - TT against eraDtdb: %.2e s\n", worst);
}

TEST(EarthTable, AgreesWithErfasSeriesAtEverySegment) {
    // Each segment at its start, its middle and a point near its end.
    double worstPosition = 0.0, worstVelocity = 0.0;
    for (int segment = 0; segment < EarthTable::Segments; ++segment) {
        for (double part : {0.0, 0.5, 0.9999}) {
            const double offset = (segment + part) * EarthTable::SegmentDays;
            double position[3], velocity[3], want[2][3], barycentric[2][3];
            ASSERT_TRUE(EarthFromTable(EarthTable::StartTdb, offset, position, velocity));
            eraEpv00(EarthTable::StartTdb, offset, want, barycentric);
            for (int axis = 0; axis < 3; ++axis) {
                worstPosition = std::fmax(worstPosition, std::fabs(position[axis] - want[0][axis]));
                worstVelocity = std::fmax(worstVelocity, std::fabs(velocity[axis] - want[1][axis]));
            }
        }
    }
    std::printf("table against eraEpv00: %.2e au, %.2e au/day\n", worstPosition, worstVelocity);
    EXPECT_LE(worstPosition, 1e-7);  // 15 km: 0.02″ as seen from the Sun
    EXPECT_LE(worstVelocity, 1e-6);  // 3e-5 of the velocity

    // Outside the span the table says no, and the series answers.
    double position[3], velocity[3];
    EXPECT_FALSE(EarthFromTable(EarthTable::StartTdb, -1e-6, position, velocity));
    EXPECT_FALSE(
        EarthFromTable(EarthTable::StartTdb, EarthTable::Segments * EarthTable::SegmentDays, position, velocity));
    EXPECT_FALSE(EarthFromTable(NAN, 0.0, position, velocity));
}

}  // namespace
