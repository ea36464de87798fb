// The Carrington rotation number against the Julian Day. The two directions
// are separate approximations, each a linear term plus a first and second
// harmonic of a yearly cycle, with its own phase (CarRotToJD's counted from
// rotation 0, JDToCarRot's from Julian Day 0). They agree within 3e-6
// rotation, but neither is the other's inverse: CarRotToJD(1.0) converted
// back gives 0.999998.
//
// The sines and cosines of the cycle are computed here rather than by the
// C library: in a conversion of many instants they were its slowest step.
// Those of the phase come from the Taylor series about the nearest multiple
// of π/2, those of twice the phase from them by the double-angle
// identities. All four are within 4e-16 of the true values (the library's
// within 1e-16); after their coefficients that is under 4e-17 day and 2e-18
// rotation. A sum therefore comes out another double than with the
// library's sines only where it lies that close to a rounding point, then
// by a few units in its last place: over every four-decimal Julian Day of
// 1800 to 2200 and every minute of the supported span, never by enough to
// change a shown text. The same arithmetic gives the same bits on both
// targets.
#include <cmath>

#include "mCalendar/RealOps.h"
#include "mCalendar/mCalendar.h"

namespace {

constexpr double Pi = 3.1415926535897932385;
constexpr double TwoPi = 6.283185307179586477;

// π/2 in two parts: its first 33 bits, so that a multiple of it up to 4 is
// exact, and the rest (the sum is within 4e-27 of π/2).
constexpr double HalfPiHigh = 0x1.921fb544p+0;
constexpr double HalfPiLow = 0x1.0b4611a626331p-34;

// sin(r) and cos(r) for |r| <= π/4 (and a little beyond), by the Taylor
// series to the terms in r^17 and r^16, whose remainders stay below 1e-19
// there. The terms are summed from the smallest by Horner's rule in r².
double SineOfReduced(double r) {
    const double z = r * r;
    double p = -1.0 / 355687428096000.0;  // -1/17!
    p = p * z + 1.0 / 1307674368000.0;    // 1/15!
    p = p * z - 1.0 / 6227020800.0;       // -1/13!
    p = p * z + 1.0 / 39916800.0;         // 1/11!
    p = p * z - 1.0 / 362880.0;           // -1/9!
    p = p * z + 1.0 / 5040.0;             // 1/7!
    p = p * z - 1.0 / 120.0;              // -1/5!
    p = p * z + 1.0 / 6.0;                // 1/3!
    return r - r * z * p;
}

double CosineOfReduced(double r) {
    const double z = r * r;
    double p = 1.0 / 20922789888000.0;  // 1/16!
    p = p * z - 1.0 / 87178291200.0;    // -1/14!
    p = p * z + 1.0 / 479001600.0;      // 1/12!
    p = p * z - 1.0 / 3628800.0;        // -1/10!
    p = p * z + 1.0 / 40320.0;          // 1/8!
    p = p * z - 1.0 / 720.0;            // -1/6!
    p = p * z + 1.0 / 24.0;             // 1/4!
    p = p * z - 0.5;                    // -1/2!
    return 1.0 + z * p;
}

// How the sine and cosine of x = nπ/2 + r follow from those of r, for n
// modulo 4: weights of 0 and ±1, which multiply and add exactly, so that
// the quadrant, as random as the instants, takes no branch.
struct Quadrant {
    double sineFromSine, sineFromCosine;
    double cosineFromSine, cosineFromCosine;
};
constexpr Quadrant Quadrants[4] = {
    {1, 0, 0, 1},    // sin x = sin r, cos x = cos r
    {0, 1, -1, 0},   // cos r, -sin r
    {-1, 0, 0, -1},  // -sin r, -cos r
    {0, -1, 1, 0},   // -cos r, sin r
};

// The sine and cosine of the yearly cycle's phase and of twice it.
struct Harmonics {
    double sine, cosine;    // of the phase
    double sine2, cosine2;  // of twice the phase
};

Harmonics HarmonicsAt(double phase) {
    Harmonics h{};
    if (phase >= 0.0 && phase <= TwoPi) {
        // phase = nπ/2 + r: n in [0, 4] the nearest multiple, r = phase -
        // n × HalfPiHigh exactly (the two lie within a factor 2 of each
        // other, or n is 0), less n × HalfPiLow.
        const int n = static_cast<int>(phase * (1.0 / HalfPiHigh) + 0.5);
        const double r = (phase - n * HalfPiHigh) - n * HalfPiLow;
        const double sine = SineOfReduced(r);
        const double cosine = CosineOfReduced(r);
        const Quadrant &q = Quadrants[n & 3];
        h.sine = q.sineFromSine * sine + q.sineFromCosine * cosine;
        h.cosine = q.cosineFromSine * sine + q.cosineFromCosine * cosine;
    } else {
        // A phase outside the cycle, or NaN: only a value too large for the
        // phase gives one (mCalendar.h), and the C library's sine keeps its
        // result finite.
        h.sine = std::sin(phase);
        h.cosine = std::cos(phase);
    }
    h.sine2 = 2.0 * h.sine * h.cosine;
    h.cosine2 = (h.cosine - h.sine) * (h.cosine + h.sine);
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
