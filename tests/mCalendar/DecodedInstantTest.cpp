// The conversions of a decoded instant against the routines they stand in
// for, bit for bit: the day of JDToDecodedInstant against the record's own
// day count, JulianDateOfDecoded against the date of ToJulianCalendar of the record,
// the fractional year and YearToJD against 1 January counted through
// DateToJD, and the weekday against its old two-remainder form. Every day
// of the span is decoded at the tie half a millisecond before its midnight
// (which rounds into the next day), a double either side, and at noon.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "TestSupport.h"
#include "mCalendar/mCalendar.h"

namespace {

constexpr double Millisecond = 1.0 / 86400000.0;  // in days
constexpr double Inf = std::numeric_limits<double>::infinity();

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---- The routines as they were counted before ------------------------------

// The fractional year from 1 January through DateToJD.
double OldJDToYearOfDecoded(double jd, std::int32_t year) {
    const double start = DateToJD(Record(year, 1, 1));
    const double length = IsGregorianLeap(year) ? 366.0 : 365.0;
    const double share = (jd - start) / length;
    return share + year;
}

// YearToJD from 1 January through DateToJD, for a finite year in range.
double OldYearToJD(double year) {
    const auto whole = static_cast<std::int32_t>(year);
    const double fraction = year - whole;
    const double start = DateToJD(Record(whole, 1, 1));
    const double length = IsGregorianLeap(whole) ? 366.0 : 365.0;
    const double elapsed = length * fraction;
    return elapsed + start;
}

int OldWeekdayOfDays(std::int32_t serialDay) { return (serialDay % 7 + 13) % 7; }

// ---- One instant -------------------------------------------------------------

// The decoded instant of jd agrees with JDToDate, failures included, its
// day is the record's date counted again, and the Julian-calendar date and
// the fractional year agree with the old routines. False after reporting.
bool AgreesWithTheRecordPath(double jd) {
    bool decodedOk = true, recordOk = true;
    DecodedInstant decoded{};
    SYSTEMTIME record{};
    try {
        decoded = JDToDecodedInstant(jd);
    } catch (const ConversionError &) {
        decodedOk = false;
    }
    try {
        record = JDToDate(jd);
    } catch (const ConversionError &) {
        recordOk = false;
    }
    if (decodedOk != recordOk) {
        ADD_FAILURE() << "JD " << ShowReal(jd) << ": decoded " << decodedOk << ", JDToDate " << recordOk;
        return false;
    }
    if (!decodedOk) return true;

    const std::int32_t year = static_cast<std::int16_t>(record.wYear);
    const std::int32_t recordDay = DaysFromCivil({year, record.wMonth, record.wDay});
    const CivilDate julian = JulianDateOfDecoded(decoded);
    const SYSTEMTIME wantJulian = ToJulianCalendar(record);
    const bool sameJulian = julian.year == static_cast<std::int16_t>(wantJulian.wYear) &&
                            julian.month == wantJulian.wMonth && julian.day == wantJulian.wDay;
    const double fractionalYear = JDToYearOfDecoded(jd, year);
    const double wantYear = OldJDToYearOfDecoded(jd, year);
    if (SameRecord(decoded.record, record) && decoded.serialDay == recordDay && sameJulian &&
        SameBits(fractionalYear, wantYear) && record.wDayOfWeek == OldWeekdayOfDays(recordDay))
        return true;
    ADD_FAILURE() << "JD " << ShowReal(jd) << ": record " << Show(decoded.record) << " want " << Show(record)
                  << ", day " << decoded.serialDay << " want " << recordDay << ", Julian " << julian.year << "-"
                  << julian.month << "-" << julian.day << " want " << Show(wantJulian) << ", year "
                  << ShowReal(fractionalYear) << " want " << ShowReal(wantYear);
    return false;
}

// ---- Every day -----------------------------------------------------------------

// Slices of days, so that they can run in parallel: the serial days of the
// years -32768 to 32767 and one day beyond either end.
constexpr std::int32_t FirstDay = -12662225 - 1;
constexpr std::int32_t EndDay = 11274306 + 2;
constexpr int Slices = 16;

class DecodedInstantDays : public testing::TestWithParam<int> {};

TEST_P(DecodedInstantDays, AgreeAroundEveryMidnightAndAtNoon) {
    const std::int64_t span = static_cast<std::int64_t>(EndDay) - FirstDay;
    const auto first = static_cast<std::int32_t>(FirstDay + span * GetParam() / Slices);
    const auto end = static_cast<std::int32_t>(FirstDay + span * (GetParam() + 1) / Slices);
    int failures = 0;
    for (std::int32_t day = first; day < end && failures < 5; ++day) {
        const double midnight = day + 2415018.5;  // exact
        const double tie = midnight - 0.5 * Millisecond;
        for (double jd : {tie, std::nextafter(tie, -Inf), std::nextafter(tie, Inf), midnight + 0.5}) {
            if (!AgreesWithTheRecordPath(jd)) ++failures;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Slices, DecodedInstantDays, testing::Range(0, Slices));

// ---- Between and beyond -----------------------------------------------------------

// The two decoded conversions refuse what no decoding gives, rather than
// count it into a year the record cannot hold.
TEST(DecodedInstant, ConversionsRefuseWhatNoDecodingGives) {
    const DecodedInstant good = JDToDecodedInstant(2451545.0);
    EXPECT_EQ(good.serialDay, 36526);
    EXPECT_TRUE(SameRecord(good.record, Record(2000, 1, 1, 12, 0, 0, 0, 6)));
    const CivilDate julian = JulianDateOfDecoded(good);
    EXPECT_EQ(julian.year, 1999);
    EXPECT_EQ(julian.month, 12u);
    EXPECT_EQ(julian.day, 19u);

    for (std::int32_t day : {-12662225 - 1, 11274306 + 1, INT32_MIN, INT32_MAX}) {
        DecodedInstant outside = good;
        outside.serialDay = day;
        EXPECT_THROW(JulianDateOfDecoded(outside), ConversionError) << day;
    }
    for (std::int32_t day : {-12662225, 11274306}) {
        DecodedInstant edge = good;
        edge.serialDay = day;
        EXPECT_NO_THROW(JulianDateOfDecoded(edge)) << day;
    }
    for (std::int32_t year : {-32769, 32768, INT32_MIN, INT32_MAX})
        EXPECT_THROW(JDToYearOfDecoded(2451545.0, year), ConversionError) << year;
    for (double jd : {FirstSupportedJD - 1.0, EndSupportedJD, Inf, -Inf, std::nan("")})
        EXPECT_THROW(JDToDecodedInstant(jd), ConversionError) << ShowReal(jd);
}

// YearToJD against 1 January through DateToJD: every year with the
// fractions that matter, the whole year, a tiny one either side of it, the
// half and the largest below one, both signs.
TEST(DecodedInstant, YearToJDAgreesInEveryYear) {
    const double fractions[] = {0.0, 1e-12, 0.25, 0.5, 0.75, 1.0 - 1e-12, std::nextafter(1.0, 0.0)};
    int failures = 0;
    for (std::int32_t year = -32768; year <= 32767 && failures < 5; ++year) {
        for (double fraction : fractions) {
            for (double sign : {1.0, -1.0}) {
                const double value = year + sign * fraction;
                if (std::trunc(value) != year) continue;  // a fraction that counts from another year
                const double want = OldYearToJD(value);
                const double got = YearToJD(value);
                if (!SameBits(want, got)) {
                    ADD_FAILURE() << "YearToJD(" << ShowReal(value) << "): want " << ShowReal(want) << ", got "
                                  << ShowReal(got);
                    ++failures;
                }
            }
        }
    }
}

// The weekday against its old form at the ends of the 32-bit days and
// around day 0, where the sign of the remainder changes.
TEST(DecodedInstant, WeekdayAgreesAtTheEndsOfTheDays) {
    int failures = 0;
    for (std::int64_t centre : {INT32_MIN + 10000LL, -10000LL, 0LL, 10000LL, INT32_MAX - 10000LL}) {
        for (std::int64_t wide = centre - 10000; wide <= centre + 10000 && failures < 5; ++wide) {
            const auto day = static_cast<std::int32_t>(wide);
            if (WeekdayOfDays(day) != OldWeekdayOfDays(day)) {
                ADD_FAILURE() << "day " << day << ": want " << OldWeekdayOfDays(day) << ", got " << WeekdayOfDays(day);
                ++failures;
            }
        }
    }
}

}  // namespace
