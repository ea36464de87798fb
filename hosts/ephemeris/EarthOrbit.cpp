#include "EarthOrbit.h"

#include <cmath>

#include <erfa.h>

#include "EarthTable.inc"

static_assert(sizeof(EarthCoefficients) ==
              sizeof(double) * EarthTable::Segments * EarthTable::Axes * EarthTable::Coefficients);

bool EarthFromTable(double tdb1, double tdb2, double position[3], double velocity[3]) {
    using namespace EarthTable;

    // Days into the table, and the segment. The test is written so that a
    // NaN falls outside.
    const double days = (tdb1 - StartTdb) + tdb2;
    if (!(days >= 0.0 && days < Segments * SegmentDays)) return false;
    const int segment = static_cast<int>(days / SegmentDays);                   // [0, Segments)
    const double x = 2.0 * (days - segment * SegmentDays) / SegmentDays - 1.0;  // [-1, 1]

    // Chebyshev polynomials T_k(x) and their derivatives, by recurrence.
    double t[Coefficients], dt[Coefficients];
    t[0] = 1.0;
    t[1] = x;
    dt[0] = 0.0;
    dt[1] = 1.0;
    for (int k = 2; k < Coefficients; ++k) {
        t[k] = 2.0 * x * t[k - 1] - t[k - 2];
        dt[k] = 2.0 * t[k - 1] + 2.0 * x * dt[k - 1] - dt[k - 2];
    }

    // Sum each axis; dx/dt is 2 / SegmentDays.
    const auto &row = EarthCoefficients[segment];
    for (int axis = 0; axis < Axes; ++axis) {
        double sum = 0.0, slope = 0.0;
        for (int k = 0; k < Coefficients; ++k) {
            sum += row[axis][k] * t[k];
            slope += row[axis][k] * dt[k];
        }
        position[axis] = sum;
        velocity[axis] = slope * (2.0 / SegmentDays);
    }
    return true;
}

void EarthHeliocentric(double tdb1, double tdb2, double position[3], double velocity[3]) {
    if (EarthFromTable(tdb1, tdb2, position, velocity)) return;

    // Outside the table: the series itself.
    double heliocentric[2][3], barycentric[2][3];
    eraEpv00(tdb1, tdb2, heliocentric, barycentric);
    for (int axis = 0; axis < 3; ++axis) {
        position[axis] = heliocentric[0][axis];
        velocity[axis] = heliocentric[1][axis];
    }
}
