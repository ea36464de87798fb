// The Julian-calendar routines against the arithmetic they replace: the
// Julian date read as a Gregorian one and moved by JulianShift, patched in
// January and February of the years whose leap rules differ. Every day of the
// range is converted both ways, at several times of day, with the instants
// around each midnight and random instants in between. The dates must agree
// on every day, and the Julian Day of a typed Julian date must be the old
// sum's, bit for bit.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "mCalendar/mCalendar.h"

namespace {

constexpr double Millisecond = 1.0 / 86400000.0;  // in days

// ---- The shift-and-patch arithmetic --------------------------------------------

// The oracle's own leap rules and shift.
bool OldGregorianLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }
bool OldJulianLeap(int year) { return year % 4 == 0; }
int OldFloorDiv(int a, int b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }
int OldShift(int year) { return OldFloorDiv(year, 100) - OldFloorDiv(year, 400) - 2; }
int SignedYear(const SYSTEMTIME &r) { return static_cast<std::int16_t>(r.wYear); }

// The Julian Day of a Julian-calendar record; false where DateToJD refused
// the record read as Gregorian.
bool OldJulianToJD(const SYSTEMTIME &record, double &jd) {
    const int year = SignedYear(record);
    const bool rulesDiffer = OldGregorianLeap(year) != OldJulianLeap(year);
    SYSTEMTIME gregorian = record;
    if (rulesDiffer && record.wMonth == 2 && record.wDay == 29) {
        gregorian.wMonth = 3;
        gregorian.wDay = 1;
    }
    try {
        jd = DateToJD(gregorian) + OldShift(year);
    } catch (const ConversionError &) {
        return false;
    }
    if (rulesDiffer && record.wMonth <= 2) jd -= 1;
    return true;
}

// The Julian-calendar date of utc's day, utc being JDToDate(jd).
SYSTEMTIME OldJulianDate(double jd, const SYSTEMTIME &utc) {
    const int year = SignedYear(utc);
    const double shift = OldShift(year);
    SYSTEMTIME julian = JDToDate(jd - shift);
    const int julianYear = SignedYear(julian);
    const bool beforeMarch = julianYear < year || (julianYear == year && julian.wMonth <= 2);
    const bool fromNextMarch = julianYear > year + 1 || (julianYear == year + 1 && julian.wMonth >= 3);
    if (OldGregorianLeap(year) != OldJulianLeap(year) && beforeMarch) {
        if (julianYear == year && julian.wMonth == 2 && julian.wDay == 28) julian.wDay = 29;
        else julian = JDToDate(jd - shift + 1);
    } else if (OldGregorianLeap(year + 1) != OldJulianLeap(year + 1) && fromNextMarch) {
        if (julianYear == year + 1 && julian.wMonth == 3 && julian.wDay == 1) {
            julian.wMonth = 2;
            julian.wDay = 29;
        } else {
            julian = JDToDate(jd - shift - 1);
        }
    }
    return julian;
}

bool SameDate(const SYSTEMTIME &a, const SYSTEMTIME &b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

// ---- Comparisons -------------------------------------------------------------------

// The Julian date shown for the instant jd: ToJulianCalendar of its UTC
// record against the old lookup, date fields (the time and weekday of the
// Julian record are never shown). The old lookup decoded jd - shift, which
// can round to the other side of a midnight than jd within a double of the
// half millisecond before it, and then showed the Julian date of the day
// before or after UTC's: there the new date must be the old lookup's for the
// UTC record's own instant, and the old one must show that other rounding.
bool ShowsAsBefore(double jd, long &tiesMended) {
    const SYSTEMTIME utc = JDToDate(jd);
    const SYSTEMTIME got = ToJulianCalendar(utc);
    SYSTEMTIME want = OldJulianDate(jd, utc);
    if (!SameDate(want, got)) {
        const bool roundedApart = want.wHour != utc.wHour || want.wMinute != utc.wMinute ||
                                  want.wSecond != utc.wSecond || want.wMilliseconds != utc.wMilliseconds;
        if (roundedApart) ++tiesMended;
        if (roundedApart) want = OldJulianDate(DateToJD(utc), utc);
    }
    if (SameDate(want, got) && got.wHour == utc.wHour && got.wMinute == utc.wMinute) return true;
    ADD_FAILURE() << "jd " << jd << " (" << Show(utc) << "): want Julian " << Show(want) << ", got " << Show(got);
    return false;
}

// A typed Julian date: the same success or failure and, on success, the
// same Julian Day, bit for bit.
struct TypedCounts {
    long compared = 0;
};

bool ReadsAsBefore(const SYSTEMTIME &julian, TypedCounts &counts) {
    double want = 0.0;
    const bool wantOk = OldJulianToJD(julian, want);
    double got = 0.0;
    bool gotOk = true;
    try {
        got = JulianDateToJD(julian);
    } catch (const ConversionError &) {
        gotOk = false;
    }
    ++counts.compared;
    if (wantOk != gotOk) {
        ADD_FAILURE() << "Julian " << Show(julian) << ": want " << (wantOk ? "a Julian Day" : "failure") << ", got "
                      << (gotOk ? "a Julian Day" : "failure");
        return false;
    }
    if (!wantOk || std::memcmp(&want, &got, sizeof want) == 0) return true;
    ADD_FAILURE() << "Julian " << Show(julian) << ": want " << want << ", got " << got;
    return false;
}

// ---- Every day ---------------------------------------------------------------------

constexpr int SliceYears = 4096;  // 16 slices over -32768..32767

class JulianOracleDays : public testing::TestWithParam<int> {
protected:
    int FirstYear() const { return -32768 + GetParam() * SliceYears; }
    int LastYear() const { return FirstYear() + SliceYears - 1; }
};

// Every Gregorian day of the slice at a morning time, and the half
// millisecond before its midnight with a double either side.
TEST_P(JulianOracleDays, EveryDayShowsItsJulianDateAsBefore) {
    const double first = DateToJD(Record(FirstYear(), 1, 1));
    const double end = DateToJD(Record(LastYear(), 12, 31)) + 1.0;
    int failures = 0;
    long tiesMended = 0;
    for (double midnight = first; midnight < end && failures < 5; midnight += 1.0) {
        const double tie = midnight - 0.5 * Millisecond;
        for (double jd : {midnight + 0.27, tie, std::nextafter(tie, -INFINITY), std::nextafter(tie, INFINITY)}) {
            if (IsSupportedJD(jd) && !ShowsAsBefore(jd, tiesMended)) ++failures;
        }
    }
    RecordProperty("tiesMended", static_cast<int>(tiesMended));
}

// Every Julian date of the slice at times that round unlike each other, and
// the nearest invalid days of each month.
TEST_P(JulianOracleDays, EveryJulianDateReadsAsBefore) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    TypedCounts counts;
    int failures = 0;
    for (int year = FirstYear(); year <= LastYear() && failures < 5; ++year) {
        for (int month = 0; month <= 13; ++month) {
            const int length = month < 1 || month > 12             ? 0
                               : month == 2 && OldJulianLeap(year) ? 29
                                                                   : lengths[month - 1];
            for (int day = 0; day <= length + 1; ++day) {
                const bool valid = day >= 1 && day <= length;
                for (int minute : {0, 27, 390, 1439}) {
                    if (!ReadsAsBefore(Record(year, month, day, minute / 60, minute % 60), counts)) ++failures;
                    if (!valid) break;
                }
            }
        }
    }
    RecordProperty("compared", static_cast<int>(counts.compared));
}

INSTANTIATE_TEST_SUITE_P(Slices, JulianOracleDays, testing::Range(0, 65536 / SliceYears));

// Uniform instants over the span, instants next to a half millisecond, and
// typed Julian dates at random times to the millisecond.
TEST(JulianOracle, RandomInstants) {
    std::mt19937_64 random(19000229);
    std::uniform_real_distribution<double> span(FirstSupportedJD, EndSupportedJD);
    TypedCounts counts;
    long tiesMended = 0;
    int failures = 0;
    for (int n = 0; n < 300000 && failures < 5; ++n) {
        const double jd = span(random);
        const double tie = std::floor(jd - 0.5) + 0.5 + (static_cast<double>(random() % 86400000) + 0.5) * Millisecond;
        for (double instant : {jd, tie}) {
            if (IsSupportedJD(instant) && !ShowsAsBefore(instant, tiesMended)) ++failures;
        }
        if (IsSupportedJD(jd)) {
            SYSTEMTIME julian = ToJulianCalendar(JDToDate(jd));
            julian.wSecond = static_cast<WORD>(random() % 60);
            julian.wMilliseconds = static_cast<WORD>(random() % 1000);
            if (!ReadsAsBefore(julian, counts)) ++failures;
        }
    }
}

}  // namespace
