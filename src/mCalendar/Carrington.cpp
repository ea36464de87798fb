// The Carrington rotation number against the Julian Day. The two directions
// are separate approximations, each a linear term plus a first and second
// harmonic of a yearly cycle, with its own phase (CarRotToJD's counted from
// rotation 0, JDToCarRot's from Julian Day 0). They agree within 3e-6
// rotation, but neither is the other's inverse: CarRotToJD(1.0) converted
// back gives 0.999998.
#include <cmath>

#include "mCalendar/RealOps.h"
#include "mCalendar/mCalendar.h"

namespace {

constexpr double Pi = 3.1415926535897932385;
constexpr double TwoPi = 6.283185307179586477;

}  // namespace

// CarRotToJD's phase is counted from rotation 0; only its cos a term is
// subtracted.
double CarRotToJD(double rotation) {
    // Phase of the yearly cycle, 13.3916 rotations long: [0, 2π), also for
    // a negative rotation, as floor takes the fraction.
    const double cycles = rotation / 13.3916;
    const double phase = (cycles - FloorReal(cycles)) * TwoPi;
    const double phase2 = 2.0 * phase;

    // Linear term, then the periodic terms from left to right.
    double jd = 27.275231148 * rotation;
    jd = jd + 2398140.2282;
    jd = jd - 0.1422 * std::cos(phase);
    jd = jd + 0.03 * std::sin(phase);
    jd = jd + 0.0164 * std::cos(phase2);
    jd = jd + 0.0024 * std::sin(phase2);
    return jd;
}

// JDToCarRot's phase is counted from Julian Day 0; all four periodic terms
// are subtracted.
double JDToCarRot(double jd) {
    // Phase of the yearly cycle, 365.259 days long: [0, 2π).
    const double cycles = jd / 365.259;
    const double phase = ((cycles - FloorReal(cycles)) * 2.0) * Pi;
    const double phase2 = 2.0 * phase;

    // Linear term, then the periodic terms from left to right.
    double rotation = 0.036663300654365 * jd;
    rotation = rotation - 87923.73619782;
    rotation = rotation - 0.0018127877 * std::sin(phase);
    rotation = rotation - 0.0050099615 * std::cos(phase);
    rotation = rotation - 0.00058278 * std::sin(phase2);
    rotation = rotation - 0.0001843219 * std::cos(phase2);
    return rotation;
}
