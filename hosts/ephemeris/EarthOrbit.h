// The Earth's heliocentric position and velocity, in the ICRS axes, from
// ERFA's eraEpv00: through a Chebyshev table of that series, made at build
// time, for 1800-2200, and from the series itself for other dates.
#pragma once

// The table's layout, shared by the program that makes it and the reader.
namespace EarthTable {
constexpr double StartTdb = 2378496.5;  // 1800-01-01 00:00 TDB
constexpr double SegmentDays = 32.0;
constexpr int Segments = 4566;    // 146 112 days: to 2200-01-16
constexpr int Coefficients = 11;  // a polynomial of degree 10 per axis
constexpr int Axes = 3;
}  // namespace EarthTable

// Returns, in position (au) and velocity (au/day), the Earth's centre as
// seen from the Sun's centre at a TDB instant (tdb1 + tdb2, a two-part
// Julian Day). Inside the table's span the table answers, within 7e-8 au
// (10 km, 0.014″ as seen from the Sun) and 5e-7 au/day of eraEpv00;
// elsewhere eraEpv00 itself, some hundred times slower. Never fails.
void EarthHeliocentric(double tdb1, double tdb2, double position[3], double velocity[3]);

// Returns true and the table's answer where the instant lies in the table's
// span; false, with nothing written, elsewhere. For the table's own check.
bool EarthFromTable(double tdb1, double tdb2, double position[3], double velocity[3]);
