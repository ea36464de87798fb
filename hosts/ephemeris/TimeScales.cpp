// UTC to the dynamical time scales, through ERFA.
#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "SolarEphemeris.h"

bool UtcToDynamical(double utc1, double utc2, DynamicalTime &time) {
    // ERFA's calendar routines convert a NaN to an integer: keep it out.
    if (!std::isfinite(utc1) || !std::isfinite(utc2)) return false;

    // The UTC year, for the range; ERFA refuses dates before JD -68569.5.
    int year, month, day;
    double dayFraction;
    if (eraJd2cal(utc1, utc2, &year, &month, &day, &dayFraction) != 0) return false;
    if (year < EphemerisFirstYear || year > EphemerisLastYear) return false;

    // UTC to TAI, then TT. Status 1 (a year before 1960 or long after the
    // last known leap second) is accepted; only -1 is a failure.
    double tai1, tai2, tt1, tt2;
    if (eraUtctai(utc1, utc2, &tai1, &tai2) < 0) return false;
    eraTaitt(tai1, tai2, &tt1, &tt2);

    // TDB - TT in seconds, from the Earth's mean anomaly: the two largest
    // terms of the series that eraDtdb sums in full.
    const double meanAnomaly = (357.53 + 0.98560028 * ((tt1 - ERFA_DJ00) + tt2)) * ERFA_DD2R;
    const double tdbMinusTt = 0.001657 * std::sin(meanAnomaly) + 0.000014 * std::sin(2.0 * meanAnomaly);
    double tdb1, tdb2;
    eraTttdb(tt1, tt2, tdbMinusTt, &tdb1, &tdb2);

    time = DynamicalTime{tt1, tt2, tdb1, tdb2};
    return true;
}
