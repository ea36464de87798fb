// The Carrington rotation number against the Julian Day. The two directions
// are separate approximations, each a linear term plus a first and second
// harmonic of a yearly cycle, with its own phase (CarRotToJD's counted from
// rotation 0, JDToCarRot's from Julian Day 0). They agree within 3e-6
// rotation, but neither is the other's inverse: CarRotToJD(1.0) converted
// back gives 0.999998.
//
// The second harmonic's sine and cosine come from the first's by the
// double-angle identities, so that each direction asks the C library for
// one sine and cosine, not two. They are within 4e-16 of the library's for
// twice the phase; after their coefficients (at most 0.0164 day, 0.00058
// rotation) that is under 1e-17, so that a sum comes out a different double
// only where it lies that close to a rounding point: for about one
// four-decimal Julian Day in a million, by a few units in the last place,
// and never by enough to change a shown decimal.
#include <cmath>

#include "mCalendar/RealOps.h"
#include "mCalendar/mCalendar.h"

namespace {

constexpr double Pi = 3.1415926535897932385;
constexpr double TwoPi = 6.283185307179586477;

// The sine and cosine of the yearly cycle's phase and of twice it.
struct Harmonics {
    double sine, cosine;    // of the phase
    double sine2, cosine2;  // of twice the phase
};

Harmonics HarmonicsAt(double phase) {
    Harmonics h{};
    h.sine = std::sin(phase);  // one call to sincos, where the library has it
    h.cosine = std::cos(phase);
    h.sine2 = 2.0 * h.sine * h.cosine;
    h.cosine2 = (h.cosine - h.sine) * (h.cosine + h.sine);  // within 4e-16, as 1 - 2 sin² would be too
    return h;
}

}  // namespace

// CarRotToJD's phase is counted from rotation 0; only its cos a term is
// subtracted.
double CarRotToJD(double rotation) {
    // Phase of the yearly cycle, 13.3916 rotations long: [0, 2π), also for
    // a negative rotation, as floor takes the fraction.
    const double cycles = rotation / 13.3916;
    const double phase = (cycles - FloorReal(cycles)) * TwoPi;
    const Harmonics h = HarmonicsAt(phase);

    // Linear term, then the periodic terms from left to right.
    double jd = 27.275231148 * rotation;
    jd = jd + 2398140.2282;
    jd = jd - 0.1422 * h.cosine;
    jd = jd + 0.03 * h.sine;
    jd = jd + 0.0164 * h.cosine2;
    jd = jd + 0.0024 * h.sine2;
    return jd;
}

// JDToCarRot's phase is counted from Julian Day 0; all four periodic terms
// are subtracted.
double JDToCarRot(double jd) {
    // Phase of the yearly cycle, 365.259 days long: [0, 2π).
    const double cycles = jd / 365.259;
    const double phase = ((cycles - FloorReal(cycles)) * 2.0) * Pi;
    const Harmonics h = HarmonicsAt(phase);

    // Linear term, then the periodic terms from left to right.
    double rotation = 0.036663300654365 * jd;
    rotation = rotation - 87923.73619782;
    rotation = rotation - 0.0018127877 * h.sine;
    rotation = rotation - 0.0050099615 * h.cosine;
    rotation = rotation - 0.00058278 * h.sine2;
    rotation = rotation - 0.0001843219 * h.cosine2;
    return rotation;
}
