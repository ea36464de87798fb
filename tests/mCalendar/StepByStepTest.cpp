// The calendar arithmetic of the date layers against the step-by-step rules
// it replaces: cycles of 146097, 36524, 1461 and 365 days with their two
// corrections, the walk over the month lengths, the 400-year shift counted one
// cycle at a time and the rounding of M = serial × 86 400 000 as one 64-bit
// integer. Every day of the range is decoded around its midnight (where the
// rounding carries into the next day, ties included) and encoded, with the
// nearest invalid days of every month in a sample of years; random instants,
// the cycle boundaries of the shift and the ends of the span fill in between.
// Results must agree field by field and bit for bit, failures included.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "mCalendar/mCalendar.h"

namespace {

constexpr double Millisecond = 1.0 / 86400000.0;  // in days
constexpr double Inf = std::numeric_limits<double>::infinity();

// ---- The step-by-step rules ------------------------------------------------

bool StepLeap(unsigned year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Month lengths, January first, common and leap year: the oracle's own
// table, not the one under test.
constexpr int StepMonthDays[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

// RecordToSerial: the date checked, the day of the year summed month by
// month, the time checked; false for an invalid field.
bool StepRecordToSerial(const SYSTEMTIME &r, double &serial) {
    const unsigned year = r.wYear;
    const unsigned month = r.wMonth;
    const unsigned day = r.wDay;
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    const int row = StepLeap(year) ? 1 : 0;
    if (day < 1 || static_cast<int>(day) > StepMonthDays[row][month - 1]) return false;
    unsigned dayOfYear = day;
    for (unsigned before = 1; before < month; ++before) dayOfYear += StepMonthDays[row][before - 1];
    const long yearsBefore = static_cast<long>(year) - 1;
    const long serialDay =
        yearsBefore * 365 + yearsBefore / 4 - yearsBefore / 100 + yearsBefore / 400 + dayOfYear - 693594;
    if (r.wHour > 23 || r.wMinute > 59 || r.wSecond > 59 || r.wMilliseconds > 999) return false;
    const double timeOfDay =
        ((r.wHour * 3600000 + r.wMinute * 60000 + r.wSecond * 1000 + r.wMilliseconds) / 86400000.0);
    const double day0 = static_cast<double>(serialDay);
    serial = (serialDay >= 0 ? day0 + timeOfDay : day0 - timeOfDay);
    return true;
}

// DateToJD: the year moved 400 years at a time into 1900..9999.
bool StepDateToJD(const SYSTEMTIME &r, double &jd) {
    SYSTEMTIME copy = r;
    int year = static_cast<std::int16_t>(copy.wYear);
    double offset = 2415018.5;
    if (year > 9999) {
        while (year > 9999) year -= 400, offset += 146097.0;
    } else {
        while (year < 1900) year += 400, offset -= 146097.0;
    }
    copy.wYear = static_cast<WORD>(year);
    double serial = 0.0;
    if (!StepRecordToSerial(copy, serial)) return false;
    jd = (serial + offset);
    return true;
}

// Rounds x, |x| up to 1e17, to the nearest 64-bit integer, ties to even: the
// fraction left by truncation (exact) compared with the half.
std::int64_t StepRound(double x) {
    const auto whole = static_cast<std::int64_t>(x);
    const double rest = x - static_cast<double>(whole);
    const double restMagnitude = std::fabs(rest);
    if (restMagnitude > 0.5 || (restMagnitude == 0.5 && (whole & 1) != 0)) return whole + (rest > 0.0 ? 1 : -1);
    return whole;
}

// SplitSerial: M rounded into a 64-bit integer, day and millisecond by
// division.
bool StepSplitSerial(double serial, std::int32_t &dayNumber, std::int32_t &millisecondOfDay) {
    const double scaled = (serial * 86400000.0);
    if (!(std::fabs(scaled) <= 1e17)) return false;
    const std::int64_t m = StepRound(scaled);
    const std::int64_t magnitude = m < 0 ? -m : m;
    const auto days = static_cast<std::int32_t>(magnitude / 86400000);
    dayNumber = m >= 0 ? 693594 + days : 693594 - days;
    millisecondOfDay = static_cast<std::int32_t>(magnitude % 86400000);
    return true;
}

// SerialToRecord for a serial from 0: whole cycles (division for the loop of
// subtractions), centuries and years with their corrections, the month walk.
bool StepSerialToRecord(double serial, SYSTEMTIME &record) {
    std::int32_t dayNumber = 0;
    std::int32_t millisecond = 0;
    if (!(serial >= 0.0) || !StepSplitSerial(serial, dayNumber, millisecond)) return false;
    if (dayNumber > 11967900) return false;  // beyond 32767-12-31
    int t = dayNumber - 1;
    int year = 1 + 400 * (t / 146097);
    t %= 146097;
    int c = t / 36524;
    t %= 36524;
    if (c == 4) c = 3, t += 36524;
    year += 100 * c;
    year += 4 * (t / 1461);
    t %= 1461;
    int i = t / 365;
    t %= 365;
    if (i == 4) i = 3, t += 365;
    year += i;
    const int row = StepLeap(static_cast<unsigned>(year)) ? 1 : 0;
    int month = 1;
    while (t >= StepMonthDays[row][month - 1]) t -= StepMonthDays[row][month - 1], ++month;
    record = Record(year, month, t + 1, millisecond / 3600000, millisecond / 60000 % 60, millisecond / 1000 % 60,
                    millisecond % 1000, dayNumber % 7);
    return true;
}

// JDToDate: the least number of cycles that makes the serial positive,
// found by trying (from an estimate), the serial decoded, the year moved back.
bool StepJDToDate(double jd, SYSTEMTIME &record) {
    if (!(jd >= FirstSupportedJD - 2.0 && jd < EndSupportedJD + 2.0)) return false;  // years beyond either end
    const double serial = (jd - 2415018.5);
    int k = serial > 0.0 ? 0 : static_cast<int>(-serial / 146097.0);
    while (k > 0 && (serial + 146097.0 * (k - 1)) > 0.0) --k;
    while (!((serial + 146097.0 * k) > 0.0)) ++k;
    SYSTEMTIME moved{};
    if (!StepSerialToRecord((serial + 146097.0 * k), moved)) return false;
    const int year = static_cast<std::int16_t>(moved.wYear) - 400 * k;
    if (year < -32768) return false;
    moved.wYear = static_cast<WORD>(static_cast<std::int16_t>(year));
    record = moved;
    return true;
}

// ---- Comparisons -----------------------------------------------------------

// JDToDate and IsSupportedJD of jd agree with the rules; false after
// reporting a difference.
bool DecodesAsStepByStep(double jd) {
    SYSTEMTIME want{};
    const bool wantOk = StepJDToDate(jd, want);
    bool gotOk = true;
    SYSTEMTIME got{};
    try {
        got = JDToDate(jd);
    } catch (const ConversionError &) {
        gotOk = false;
    }
    if (wantOk == gotOk && IsSupportedJD(jd) == wantOk && (!wantOk || SameRecord(want, got))) return true;
    ADD_FAILURE() << "JDToDate(" << ShowReal(jd) << "): want " << (wantOk ? Show(want) : "failure") << ", got "
                  << (gotOk ? Show(got) : "failure") << ", IsSupportedJD " << IsSupportedJD(jd);
    return false;
}

// SerialToRecord, SplitSerial and SerialWeekday of a
// serial agree with the rules.
bool SerialDecodesAsStepByStep(double serial) {
    SYSTEMTIME want{};
    const bool wantOk = StepSerialToRecord(serial, want);
    SYSTEMTIME got{};
    bool gotOk = true;
    try {
        got = SerialToRecord(serial);
    } catch (const ConversionError &) {
        gotOk = false;
    }
    bool same = wantOk == gotOk && (!wantOk || SameRecord(want, got));
    std::int32_t wantDay = 0, wantMs = 0, gotDay = -1, gotMs = -1;
    const bool wantSplit = StepSplitSerial(serial, wantDay, wantMs);
    bool gotSplit = true;
    int weekday = 0;
    try {
        SplitSerial(serial, gotDay, gotMs);
        weekday = SerialWeekday(serial);
    } catch (const ConversionError &) {
        gotSplit = false;
    }
    const int wantWeekday = (wantDay % 7 + 7) % 7 + 1;
    same = same && wantSplit == gotSplit &&
           (!wantSplit || (wantDay == gotDay && wantMs == gotMs && weekday == wantWeekday));
    if (same) return true;
    ADD_FAILURE() << "serial " << ShowReal(serial) << ": want " << (wantOk ? Show(want) : "failure") << ", got "
                  << (gotOk ? Show(got) : "failure") << "; split want " << wantDay << "/" << wantMs << ", got "
                  << gotDay << "/" << gotMs << " weekday " << weekday;
    return false;
}

// DateToJD and (unless told not to) RecordToSerial of a record agree with
// the rules, to the bit.
bool EncodesAsStepByStep(const SYSTEMTIME &record, bool serialToo = true) {
    double wantJD = 0.0;
    double wantSerial = 0.0;
    const bool wantJDOk = StepDateToJD(record, wantJD);
    const bool wantSerialOk = serialToo && StepRecordToSerial(record, wantSerial);
    double gotJD = 0.0;
    double gotSerial = 0.0;
    bool gotJDOk = true;
    bool gotSerialOk = serialToo;
    try {
        gotJD = DateToJD(record);
    } catch (const ConversionError &) {
        gotJDOk = false;
    }
    try {
        if (serialToo) gotSerial = RecordToSerial(record);
    } catch (const ConversionError &) {
        gotSerialOk = false;
    }
    if (wantJDOk == gotJDOk && wantSerialOk == gotSerialOk && std::memcmp(&wantJD, &gotJD, sizeof wantJD) == 0 &&
        std::memcmp(&wantSerial, &gotSerial, sizeof wantSerial) == 0)
        return true;
    ADD_FAILURE() << Show(record) << ": DateToJD want " << (wantJDOk ? ShowReal(wantJD) : "failure") << ", got "
                  << (gotJDOk ? ShowReal(gotJD) : "failure") << "; RecordToSerial want "
                  << (wantSerialOk ? ShowReal(wantSerial) : "failure") << ", got "
                  << (gotSerialOk ? ShowReal(gotSerial) : "failure");
    return false;
}

double Ulps(double x, int steps) {
    for (int i = 0; i < steps; ++i) x = std::nextafter(x, Inf);
    for (int i = 0; i > steps; --i) x = std::nextafter(x, -Inf);
    return x;
}

// ---- Every day ---------------------------------------------------------------

// Slices of years, so that they can run in parallel: from two days before
// -32768-01-01 to two days after 32767-12-31.
constexpr int SliceYears = 4096;  // 16 slices over -32768..32767

class StepByStepDays : public testing::TestWithParam<int> {
protected:
    int FirstYear() const { return -32768 + GetParam() * SliceYears; }
    int LastYear() const { return FirstYear() + SliceYears - 1; }
};

// The half millisecond before each midnight (the tie of the rounding) with
// a double either side (EveryDay in JulianDayTest.cpp has the midnights);
// every sixteenth midnight from 1899-12-30 on, and its tie, as serials too.
// Random instants follow below.
TEST_P(StepByStepDays, DecodeAroundEveryMidnight) {
    const double firstMidnight = DateToJD(Record(FirstYear(), 1, 1)) - (FirstYear() == -32768 ? 2.0 : 0.0);
    const double endMidnight = DateToJD(Record(LastYear(), 12, 31)) + (LastYear() == 32767 ? 3.0 : 1.0);
    int failures = 0;
    for (double midnight = firstMidnight; midnight < endMidnight && failures < 5; midnight += 1.0) {
        const double tie = midnight - 0.5 * Millisecond;
        for (double jd : {tie, Ulps(tie, -1), Ulps(tie, 1)}) {
            if (!DecodesAsStepByStep(jd)) ++failures;
        }
        const double serial = midnight - 2415018.5;  // exact
        if (serial >= 0.0 && serial < 11274310.0 && (static_cast<long>(serial) % 16 == 0 || serial < 4.0)) {
            const double serialTie = serial - 0.5 * Millisecond;
            for (double s : {serial, serialTie, Ulps(serialTie, -1), Ulps(serialTie, 1)}) {
                if (!SerialDecodesAsStepByStep(s)) ++failures;
            }
        }
    }
}

// Every date of the slice's years at a random time and with a random
// weekday (ignored), and the 29th of February of every year; in every
// century year and about every fifteenth other year the day before the first
// and after the last of each month and months 0 and 13 as well. Outside years
// 1 to 9999 RecordToSerial fails, so it is compared only in a few of those
// years.
TEST_P(StepByStepDays, EncodeEveryDate) {
    std::mt19937 random(static_cast<unsigned>(GetParam()) + 100u);
    int failures = 0;
    for (int year = FirstYear(); year <= LastYear() && failures < 5; ++year) {
        const bool invalidToo = year % 100 == 0 || year % 29 == 0 || year % 31 == 0;
        const bool serialToo = (year >= 1 && year <= 9999) || year % 97 == 0;
        const int leap = StepLeap(static_cast<unsigned>(year + 40000)) ? 1 : 0;  // same leap status, positive
        for (int month = invalidToo ? 0 : 1; month <= (invalidToo ? 13 : 12); ++month) {
            const int length = month >= 1 && month <= 12 ? StepMonthDays[leap][month - 1] : 0;
            for (int day = invalidToo ? 0 : 1; day <= (invalidToo ? std::max(length + 1, 29) : length); ++day) {
                const SYSTEMTIME r = Record(year, month, day, random() % 24, random() % 60, random() % 60,
                                            random() % 1000, random() & 0xFFFF);
                if (!EncodesAsStepByStep(r, serialToo)) ++failures;
            }
        }
        if (!EncodesAsStepByStep(Record(year, 2, 29), serialToo)) ++failures;
        if (!EncodesAsStepByStep(Record(year, 12, 31, 23, 59, 59, 999), serialToo)) ++failures;
    }
}

INSTANTIATE_TEST_SUITE_P(Slices, StepByStepDays, testing::Range(0, 65536 / SliceYears));

// ---- Between the days ----------------------------------------------------------

// Uniform instants over the span and a little beyond, instants next to a
// half millisecond, and serials of every magnitude and sign up to the limit
// of SplitSerial and past it.
TEST(StepByStep, RandomInstants) {
    std::mt19937_64 random(20240229);
    std::uniform_real_distribution<double> span(FirstSupportedJD - 3.0, EndSupportedJD + 3.0);
    std::uniform_real_distribution<double> magnitude(-10.0, 9.3);
    int failures = 0;
    for (int n = 0; n < 400000 && failures < 5; ++n) {
        const double jd = span(random);
        const double tie = std::floor(jd - 0.5) + 0.5 + (static_cast<double>(random() % 86400000) + 0.5) * Millisecond;
        if (!DecodesAsStepByStep(jd)) ++failures;
        if (!DecodesAsStepByStep(Ulps(tie, static_cast<int>(random() % 5) - 2))) ++failures;
        if (!SerialDecodesAsStepByStep(jd - 2415018.5)) ++failures;
        const double serial = std::pow(10.0, magnitude(random)) * ((random() & 1) ? 1.0 : -1.0);
        if (!SerialDecodesAsStepByStep(serial)) ++failures;
    }
    for (double serial :
         {1e17 / 86400000.0, -1e17 / 86400000.0, Ulps(1e17 / 86400000.0, 1), Ulps(-1e17 / 86400000.0, -1), 1157407407.5,
          -1157407407.5, 0.0, -0.0, 1e-300, std::numeric_limits<double>::denorm_min(), Inf, -Inf,
          std::numeric_limits<double>::quiet_NaN()}) {
        SerialDecodesAsStepByStep(serial);
    }
}

// The serials at which the shift takes one more cycle (-146097 k, Julian Day
// 2415018.5 - 146097 k), and the ends of the span: a few thousand doubles on
// either side of each, and of the half millisecond before each.
TEST(StepByStep, CycleBoundariesAndSpanEnds) {
    int failures = 0;
    auto walk = [&failures](double centre, int steps) {
        double below = centre;
        double above = centre;
        for (int n = 0; n < steps && failures < 5; ++n) {
            if (!DecodesAsStepByStep(below)) ++failures;
            if (!DecodesAsStepByStep(above)) ++failures;
            below = std::nextafter(below, -Inf);
            above = std::nextafter(above, Inf);
        }
    };
    for (int k = 0; k <= 88; ++k) {
        const double boundary = 2415018.5 - 146097.0 * k;
        walk(boundary, 2000);
        walk(boundary - 0.5 * Millisecond, 200);
        walk(boundary + 1.0, 50);
    }
    for (double end : {FirstSupportedJD, EndSupportedJD, FirstSupportedJD - 1.0, EndSupportedJD + 1.0}) {
        walk(end, 5000);
        walk(end - 0.5 * Millisecond, 5000);
    }
}

// Each field through its 16-bit values (every one up to 2000, then every
// 97th), on dates either side of the shift thresholds and at the ends.
TEST(StepByStep, EveryFieldValue) {
    const int years[] = {-32768, -100, 0, 1, 1899, 1900, 2000, 2100, 9999, 10000, 32767};
    int failures = 0;
    for (int value = 0; value <= 0xFFFF && failures < 5; value += (value < 2000 ? 1 : 97)) {
        for (int year : years) {
            const SYSTEMTIME records[] = {Record(year, 2, 28, value, 30, 30, 500),
                                          Record(year, 2, 28, 12, value, 30, 500),
                                          Record(year, 2, 28, 12, 30, value, 500),
                                          Record(year, 2, 28, 12, 30, 30, value),
                                          Record(year, value, 28, 12, 30, 30, 500),
                                          Record(year, 2, value, 12, 30, 30, 500),
                                          Record(year, value, 31),
                                          Record(year, 12, value)};
            for (const SYSTEMTIME &r : records) {
                if (!EncodesAsStepByStep(r)) ++failures;
            }
        }
    }
}

}  // namespace
