// UTC to the dynamical time scales, through ERFA.
#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "SolarEphemeris.h"

bool UtcToDynamical(double utc1, double utc2, DynamicalTime &time) {
    // ERFA's calendar routines convert a NaN to an integer: keep it out.
    if (!std::isfinite(utc1) || !std::isfinite(utc2)) return false;

    // The years of the ephemeris: 1000-01-01 to the end of 2999.
    const double utc = utc1 + utc2;
    if (!(utc >= EphemerisFirstJD && utc < EphemerisEndJD)) return false;

    // UTC to TAI, then TT. Status 1 (a year before 1960 or long after the
    // last known leap second) is accepted; only -1 is a failure.
    double tai1, tai2, tt1, tt2;
    if (eraUtctai(utc1, utc2, &tai1, &tai2) < 0) return false;
    eraTaitt(tai1, tai2, &tt1, &tt2);

    // TDB - TT in seconds, from the Earth's mean anomaly: the two largest
    // terms of the series that eraDtdb sums in full.
    const double meanAnomaly = (357.53 + 0.98560028 * ((tt1 - ERFA_DJ00) + tt2)) * ERFA_DD2R;
    const double sinAnomaly = std::sin(meanAnomaly), cosAnomaly = std::cos(meanAnomaly);
    const double tdbMinusTt = 0.001657 * sinAnomaly + 0.000014 * (2.0 * sinAnomaly * cosAnomaly);
    double tdb1, tdb2;
    eraTttdb(tt1, tt2, tdbMinusTt, &tdb1, &tdb2);

    time = DynamicalTime{tt1, tt2, tdb1, tdb2};
    return true;
}

bool PlainJDToUtc(double jd, double &utc1, double &utc2) {
    if (!std::isfinite(jd)) return false;

    // The date and the time of day of the plain count.
    int year, month, day;
    double dayFraction;  // [0, 1)
    if (eraJd2cal(jd, 0.0, &year, &month, &day, &dayFraction) != 0) return false;
    const double seconds = dayFraction * ERFA_DAYSEC;  // [0, 86400]
    int hour = static_cast<int>(seconds / 3600.0);
    int minute = static_cast<int>((seconds - hour * 3600.0) / 60.0);
    double second = seconds - hour * 3600.0 - minute * 60.0;  // [0, 60), but for rounding
    if (hour > 23) {                                          // a fraction within rounding of 1
        hour = 23;
        minute = 59;
        second = 59.999999;
    }
    second = std::fmin(std::fmax(second, 0.0), 59.999999);

    // ERFA's two parts of the same date and time.
    double part1, part2;
    if (eraDtf2d("UTC", year, month, day, hour, minute, second, &part1, &part2) < 0) return false;
    utc1 = part1;
    utc2 = part2;
    return true;
}
