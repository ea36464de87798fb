// The Carrington rotation number against the Julian Day. The two directions
// are separate approximations, each a linear term plus a first and second
// harmonic of a yearly cycle, with its own phase (CarRotToJD's counted from
// rotation 0, JDToCarRot's from Julian Day 0). They agree within 3e-6
// rotation, but neither is the other's inverse: CarRotToJD(1.0) converted
// back gives 0.999998.
#include <cmath>

#include "mCalendar/mCalendar.h"

namespace {

constexpr double Pi = 3.1415926535897932385;
constexpr double TwoPi = 6.283185307179586477;

}  // namespace

// Returns the Julian Day at which the rotation count reaches a rotation
// number: CarRotToJD(0.0) is 2398140.1024, CarRotToJD(2000.0) is
// 2452690.788874. Never fails: a non-finite or huge rotation (|q| of 2^31 or
// more) gives a meaningless, possibly non-finite, Julian Day.
double CarRotToJD(double rotation) {
    // Phase of the yearly cycle, 13.3916 rotations long. [0, 2π)
    const double cycles = ToDouble(rotation / 13.3916);
    const double phase = ToDouble((cycles - Floor(cycles)) * TwoPi);
    const double phase2 = ToDouble(2.0 * phase);

    // Linear term, then the periodic terms from left to right, in double.
    double jd = ToDouble(27.275231148 * rotation);
    jd = ToDouble(jd + 2398140.2282);
    jd = ToDouble(jd - ToDouble(0.1422 * ToDouble(std::cos(phase))));
    jd = ToDouble(jd + ToDouble(0.03 * ToDouble(std::sin(phase))));
    jd = ToDouble(jd + ToDouble(0.0164 * ToDouble(std::cos(phase2))));
    jd = ToDouble(jd + ToDouble(0.0024 * ToDouble(std::sin(phase2))));
    return jd;
}

// Returns the Carrington rotation number at a Julian Day:
// JDToCarRot(2451545.0) is 1957.995901. All four periodic terms are
// subtracted here. Never fails: a non-finite or huge Julian Day (|q| of 2^31
// or more) gives a meaningless, possibly non-finite, rotation number.
double JDToCarRot(double jd) {
    // Phase of the yearly cycle, 365.259 days long. [0, 2π)
    const double cycles = ToDouble(jd / 365.259);
    const double phase = ToDouble(((cycles - Floor(cycles)) * 2.0) * Pi);
    const double phase2 = ToDouble(2.0 * phase);

    // Linear term, then the periodic terms from left to right, in double.
    double rotation = ToDouble(0.036663300654365 * jd);
    rotation = ToDouble(rotation - 87923.73619782);
    rotation = ToDouble(rotation - ToDouble(0.0018127877 * ToDouble(std::sin(phase))));
    rotation = ToDouble(rotation - ToDouble(0.0050099615 * ToDouble(std::cos(phase))));
    rotation = ToDouble(rotation - ToDouble(0.00058278 * ToDouble(std::sin(phase2))));
    rotation = ToDouble(rotation - ToDouble(0.0001843219 * ToDouble(std::cos(phase2))));
    return rotation;
}
