// The Sun's physical ephemeris as seen from the Earth's centre: the position
// angle of its rotation axis, the heliographic latitude and the Carrington
// longitude of the disk centre, and its apparent radius. Built on ERFA.
//
// Rotation of the Sun: the IAU elements (pole at right ascension 286.13°,
// declination 63.87°, fixed in the ICRS; prime meridian W = 84.176° +
// 14.1844000° × days from J2000.0 TDB). L0 is the apparent Carrington
// longitude: the Sun's rotation is taken back by the light time from the
// nearest point of its surface to the Earth, and stellar aberration is not
// applied, so that L0 stays the longitude of the feature at the disk centre.
// Printed almanac values apply aberration and read about 20.5″ less.
#pragma once

// The four values for one instant.
struct SolarEphemeris {
    double positionAngle;  // P, degrees east of celestial north, [-26.4, 26.4]
    double b0;             // B0, degrees, [-7.3, 7.3]
    double l0;             // L0, degrees, [0, 360)
    double radius;         // apparent radius, arcseconds, about [943, 976]
};

// The dynamical time of a UTC instant, each as a two-part Julian Day.
struct DynamicalTime {
    double tt1, tt2;    // Terrestrial Time
    double tdb1, tdb2;  // Barycentric Dynamical Time
};

// Years for which SunEphemeris answers (UTC calendar years, inclusive).
// ERFA's series for the Earth is made for 1900-2100 and loses accuracy
// slowly outside those years.
constexpr int EphemerisFirstYear = 1000;
constexpr int EphemerisLastYear = 2999;
constexpr double EphemerisFirstJD = 2086302.5;  // 1000-01-01 00:00 UTC
constexpr double EphemerisEndJD = 2816787.5;    // 3000-01-01 00:00 UTC, the first instant after

// Converts a UTC instant, given as a two-part Julian Day (utc1 + utc2, split
// as ERFA likes it: the day in utc1, the fraction in utc2, or the whole JD in
// utc1 and 0 in utc2), to TT and TDB. Returns false, leaving `time` as it
// was, when utc1 + utc2 is not finite or lies outside the years
// EphemerisFirstYear..EphemerisLastYear (EphemerisFirstJD to EphemerisEndJD).
//
// UTC is ERFA's: from 1972 on, the leap seconds ERFA knows (TAI - UTC = 37 s
// from 2017 on, and the same for any later date, as no later leap second is
// known); 1960 to 1972, the drifting offsets of those years; before 1960, no
// offset at all, so that TT = UTC + 32.184 s there. Clock time (UT) really
// differed from TT by some 30 s in 1950, -3 s in 1870, a minute or two in
// 1700 and about 25 minutes in the year 1000; L0 moves 0.0092° a minute, so
// a UT of those years gives L0 late by that much. TDB - TT comes from its two
// largest periodic terms: within 0.08 ms of ERFA's full series (eraDtdb,
// which costs far more), and that moves L0 by less than 1e-7°.
//
// On a day that ends with a leap second, ERFA reads the fraction of utc2 as
// a fraction of 86 401 s (eraDtf2d makes such a two-part JD from a date and
// time). A JD of 86 400-s days, as the converter's, is up to 1 s late there.
bool UtcToDynamical(double utc1, double utc2, DynamicalTime &time);

// Converts a Julian Day of days of 86 400 s, as the converter counts them,
// to ERFA's two-part UTC (see above): the same date and time of day, the
// fraction of a leap-second day read as of 86 401 s. Returns false, with
// nothing written, where ERFA cannot take the date (before JD -68569.5, or
// a non-finite JD). PlainJDToUtc(2451545.0, u1, u2) gives u1 + u2 = 2451545.0.
bool PlainJDToUtc(double jd, double &utc1, double &utc2);

// Returns, in `ephemeris`, P, B0, L0 and the apparent radius of the Sun at a
// UTC instant given as a two-part Julian Day (see UtcToDynamical): at JD
// 2451545.0 (2000-01-01 12:00 UTC) P = 2.1374°, B0 = -3.0138°, L0 = 1.4332°,
// radius = 975.50″. Returns false, leaving `ephemeris` as it was, where
// UtcToDynamical fails.
//
// P is measured from the true celestial pole of date (precession and the
// main nutation terms, no polar motion) to the Sun's north pole, both as
// seen with annual aberration. B0 and the radius are geometric, from the
// Earth's heliocentric position at the instant; the radius is that of the
// nominal Sun (695 700 km).
bool SunEphemeris(double utc1, double utc2, SolarEphemeris &ephemeris);
