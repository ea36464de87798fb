// The Sun's P, B0, L0 and apparent radius from the Earth's heliocentric
// position, in the ICRS axes.
#include "SolarEphemeris.h"

#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "EarthOrbit.h"

namespace {

// The nominal radius of the Sun, 695 700 km, in au.
constexpr double SunRadiusAu = 695700.0e3 / ERFA_DAU;

// The IAU rotation elements of the Sun.
constexpr double PoleRightAscension = 286.13;  // degrees
constexpr double PoleDeclination = 63.87;      // degrees
constexpr double MeridianAtJ2000 = 84.176;     // degrees
constexpr double RotationPerDay = 14.1844000;  // degrees

// a · b and a × b of 3-vectors (ERFA's eraPdp and eraPxp take no const).
double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Cross(const double a[3], const double b[3], double product[3]) {
    product[0] = a[1] * b[2] - a[2] * b[1];
    product[1] = a[2] * b[0] - a[0] * b[2];
    product[2] = a[0] * b[1] - a[1] * b[0];
}

// The Sun's equatorial axes in the ICRS: the pole, the ascending node of
// the Sun's equator on the ICRS equator (right ascension of the pole plus
// 90°), and the axis 90° on along the Sun's equator.
struct SolarAxes {
    double pole[3], node[3], quadrature[3];
};

SolarAxes MakeSolarAxes() {
    SolarAxes axes{};
    const double ra = PoleRightAscension * ERFA_DD2R, dec = PoleDeclination * ERFA_DD2R;
    eraS2c(ra, dec, axes.pole);
    eraS2c(ra + ERFA_DPI / 2.0, 0.0, axes.node);
    Cross(axes.pole, axes.node, axes.quadrature);
    return axes;
}

const SolarAxes Solar = MakeSolarAxes();

// Returns the unit vector of the celestial pole of date (the Earth's mean
// pole by IAU 2006 precession, moved by the four largest nutation terms,
// good to about 0.5″) in the ICRS, at a TT instant.
void TruePole(double tt1, double tt2, double pole[3]) {
    double gamma, phi, psi, epsilon;
    eraPfw06(tt1, tt2, &gamma, &phi, &psi, &epsilon);

    // Nutation in longitude and obliquity: the Moon's node, twice the Sun's
    // and twice the Moon's mean longitude, twice the node.
    const double centuries = ((tt1 - ERFA_DJ00) + tt2) / ERFA_DJC;
    const double node = (125.04452 - 1934.136261 * centuries) * ERFA_DD2R;
    const double sunLongitude = (280.4665 + 36000.7698 * centuries) * ERFA_DD2R;
    const double moonLongitude = (218.3165 + 481267.8813 * centuries) * ERFA_DD2R;
    const double sinNode = std::sin(node), cosNode = std::cos(node);
    const double sin2Node = 2.0 * sinNode * cosNode, cos2Node = 1.0 - 2.0 * sinNode * sinNode;
    const double dpsi = (-17.20 * sinNode - 1.32 * std::sin(2.0 * sunLongitude) - 0.23 * std::sin(2.0 * moonLongitude) +
                         0.21 * sin2Node) *
                        ERFA_DAS2R;
    const double deps = (9.20 * cosNode + 0.57 * std::cos(2.0 * sunLongitude) + 0.10 * std::cos(2.0 * moonLongitude) -
                         0.09 * cos2Node) *
                        ERFA_DAS2R;

    double x, y;
    eraFw2xy(gamma, phi, psi + dpsi, epsilon + deps, &x, &y);
    pole[0] = x;
    pole[1] = y;
    pole[2] = std::sqrt(1.0 - x * x - y * y);
}

// Returns the angle in degrees, (-180, 180], from the sky projection of
// `from` to that of `to`, counted eastward (counter-clockwise as seen
// looking along `sight`, from the observer).
double SkyAngle(const double sight[3], const double from[3], const double to[3]) {
    double fromInSky[3], toInSky[3], cross[3];
    Cross(from, sight, fromInSky);
    Cross(to, sight, toInSky);
    Cross(toInSky, fromInSky, cross);
    return std::atan2(Dot(cross, sight), Dot(toInSky, fromInSky)) * ERFA_DR2D;
}

}  // namespace

bool SunEphemeris(double utc1, double utc2, SolarEphemeris &ephemeris) {
    DynamicalTime time;
    if (!UtcToDynamical(utc1, utc2, time)) return false;

    // The Earth from the Sun (au, au/day) and its distance.
    double earth[3], velocity[3];
    EarthHeliocentric(time.tdb1, time.tdb2, earth, velocity);
    const double distance = eraPm(earth);

    // B0: the Earth's latitude over the Sun's equator.
    const double b0 = std::asin(Dot(earth, Solar.pole) / distance) * ERFA_DR2D;

    // The Earth's longitude in the Sun's equator, from the node.
    const double earthLongitude = std::atan2(Dot(earth, Solar.quadrature), Dot(earth, Solar.node)) * ERFA_DR2D;

    // The prime meridian, turned back by the light time from the surface
    // point nearest the Earth; L0 in [0, 360).
    const double lightDays = (distance - SunRadiusAu) * ERFA_AULT / ERFA_DAYSEC;
    const double days = (time.tdb1 - ERFA_DJ00) + time.tdb2 - lightDays;
    const double meridian = MeridianAtJ2000 + RotationPerDay * days;
    const double turns = (earthLongitude - meridian) / 360.0;
    double l0 = (turns - std::floor(turns)) * 360.0;  // [0, 360]
    if (l0 >= 360.0) l0 = 0.0;                        // a fraction within rounding of 1

    // The apparent radius of the nominal Sun.
    const double radius = std::asin(SunRadiusAu / distance) * ERFA_DR2AS;

    // P: the Sun's centre and north pole seen from the Earth's centre with
    // annual aberration (the Earth's heliocentric velocity, within 15 m/s of
    // the barycentric), and the angle from the true pole of date.
    double centre[3], north[3];
    for (int axis = 0; axis < 3; ++axis) {
        centre[axis] = -earth[axis];
        north[axis] = -earth[axis] + SunRadiusAu * Solar.pole[axis];
    }
    double beta[3];  // velocity in units of c
    eraSxp(ERFA_AULT / ERFA_DAYSEC, velocity, beta);
    const double inverseLorentz = std::sqrt(1.0 - Dot(beta, beta));
    double unit[3], apparentCentre[3], apparentNorth[3], length;
    eraPn(centre, &length, unit);
    eraAb(unit, beta, distance, inverseLorentz, apparentCentre);
    eraPn(north, &length, unit);
    eraAb(unit, beta, distance, inverseLorentz, apparentNorth);
    double celestialPole[3];
    TruePole(time.tt1, time.tt2, celestialPole);
    const double positionAngle = SkyAngle(apparentCentre, celestialPole, apparentNorth);

    ephemeris = SolarEphemeris{positionAngle, b0, l0, radius};
    return true;
}
