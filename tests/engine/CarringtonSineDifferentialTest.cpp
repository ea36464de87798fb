// The rotation and its inverse, with the sines and cosines of their yearly
// cycle computed by the converter itself, against the form that took all
// four from the C library: the shown texts (the rotation to four decimals
// with its central-meridian longitude, the Julian Day to four decimals)
// must not change. The doubles may differ in their last bits where a sum
// lies next to a rounding point; the sweeps reach such values, most of
// them near rotation 0 (1853) and JD 0, where the bits are finest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "TestSupport.h"
#include "engine/Recalculate.h"
#include "fields/FieldText.h"
#include "mCalendar/RealOps.h"
#include "mCalendar/mCalendar.h"

namespace {

constexpr double Pi = 3.1415926535897932385;
constexpr double TwoPi = 6.283185307179586477;

double LibraryJDToCarRot(double jd) {
    const double cycles = jd / 365.259;
    const double phase = ((cycles - FloorReal(cycles)) * 2.0) * Pi;
    const double phase2 = 2.0 * phase;
    double rotation = 0.036663300654365 * jd;
    rotation = rotation - 87923.73619782;
    rotation = rotation - 0.0018127877 * std::sin(phase);
    rotation = rotation - 0.0050099615 * std::cos(phase);
    rotation = rotation - 0.00058278 * std::sin(phase2);
    rotation = rotation - 0.0001843219 * std::cos(phase2);
    return rotation;
}

double LibraryCarRotToJD(double rotation) {
    const double cycles = rotation / 13.3916;
    const double phase = (cycles - FloorReal(cycles)) * TwoPi;
    const double phase2 = 2.0 * phase;
    double jd = 27.275231148 * rotation;
    jd = jd + 2398140.2282;
    jd = jd - 0.1422 * std::cos(phase);
    jd = jd + 0.03 * std::sin(phase);
    jd = jd + 0.0164 * std::cos(phase2);
    jd = jd + 0.0024 * std::sin(phase2);
    return jd;
}

std::string Shown(double value, int width) {
    char text[64];
    TextBuffer buffer = TextOver(text);
    FormatReal(buffer, value, width, 4);
    return std::string(TextOf(buffer));
}

// Counts the values whose double differs and fails on a shown text that does.
struct Tally {
    long differing = 0;
    int failures = 0;
};

void CheckRotation(double jd, Tally &tally) {
    const double want = LibraryJDToCarRot(jd);
    const double got = JDToCarRot(jd);
    if (want == got) return;
    ++tally.differing;
    // The sines move the terms by under 2e-18 in all; each of the sums, at
    // most 0.0075 from the result, may then round the other way.
    ASSERT_LE(std::fabs(want - got), 0x1p-49 * (std::fabs(want) + 0.0075)) << "jd " << ShowReal(jd);
    if ((Shown(want, 10) != Shown(got, 10) || CentralMeridianLongitude(want) != CentralMeridianLongitude(got)) &&
        ++tally.failures <= 5)
        ADD_FAILURE() << "jd " << ShowReal(jd) << ": rotation " << ShowReal(want) << ", now " << ShowReal(got);
}

void CheckJulianDay(double rotation, Tally &tally) {
    const double want = LibraryCarRotToJD(rotation);
    const double got = CarRotToJD(rotation);
    if (want == got) return;
    ++tally.differing;
    ASSERT_LE(std::fabs(want - got), 0x1p-49 * (std::fabs(want) + 0.1912)) << "rotation " << ShowReal(rotation);
    if (Shown(want, 13) != Shown(got, 13) && ++tally.failures <= 5)
        ADD_FAILURE() << "rotation " << ShowReal(rotation) << ": jd " << ShowReal(want) << ", now " << ShowReal(got);
}

// Every Julian Day of four decimals over the ten years around rotation 0,
// and every whole minute of 1990 to 2030 as the date fields give them.
TEST(CarringtonSineDifferential, RotationTextsUnchanged) {
    Tally tally;
    const std::int64_t first = 23961000000;  // JD 2396100.0000, 1848
    for (std::int64_t step = 0; step < 3652 * 10000LL; ++step)
        ASSERT_NO_FATAL_FAILURE(CheckRotation(static_cast<double>(first + step) / 1e4, tally));
    SYSTEMTIME record{};
    record.wYear = 1990;
    record.wMonth = 1;
    record.wDay = 1;
    const double firstDay = DateToJD(record);
    for (int day = 0; day < 14610; ++day) {
        record = JDToDate(firstDay + day);
        for (int minute = 0; minute < 1440; ++minute) {
            record.wHour = static_cast<WORD>(minute / 60);
            record.wMinute = static_cast<WORD>(minute % 60);
            ASSERT_NO_FATAL_FAILURE(CheckRotation(DateToJD(record), tally));
        }
    }
    EXPECT_EQ(tally.failures, 0);
    EXPECT_LT(0, tally.differing);  // the sweep reached values whose bits moved
}

// Every rotation of four decimals from -100 to 1000 (JD 2395412 to 2425415),
// and every hundred-thousandth of the rotations around JD 0, where the Julian
// Day's bits are finest.
TEST(CarringtonSineDifferential, JulianDayTextsUnchanged) {
    Tally tally;
    for (std::int64_t step = -1000000; step <= 10000000; ++step)
        ASSERT_NO_FATAL_FAILURE(CheckJulianDay(static_cast<double>(step) / 1e4, tally));
    for (std::int64_t step = -8793000000; step <= -8791600000; ++step)
        ASSERT_NO_FATAL_FAILURE(CheckJulianDay(static_cast<double>(step) / 1e5, tally));
    EXPECT_EQ(tally.failures, 0);
    EXPECT_LT(0, tally.differing);
}

}  // namespace
