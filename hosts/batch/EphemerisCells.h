// The columns of `zentrovel convert --ephemeris`: the Sun's P, B0, L0 and
// apparent radius (hosts/ephemeris) at the instant the converter shows.
#pragma once

#include <string>
#include <vector>

#include "ConvertOutput.h"

// p_angle, b0, l0 (degrees, 4 decimals) and solar_radius (arcseconds, 2
// decimals), in that order.
const std::vector<OutputColumn> &EphemerisColumns();

// False where the program was built without the ephemeris library.
bool EphemerisAvailable();

// The four cells of one instant. The cells point into this record.
struct EphemerisValues {
    char text[4][24];
    Cell cells[4];
};

// Fills values from the converter's Julian Day cell (a number with "."):
// the instant is the Julian Day, its days of 86 400 s read as UTC. All four
// are missing when the cell is, or the ephemeris has no answer for the
// instant (outside the years 1000 to 2999). L0 is written in [0, 360), so
// 359.99996 reads "0.0000", and no value reads "-0.0000".
void ComputeEphemerisCells(const Cell &jd, EphemerisValues &values);

// Appends the four values as lines of the text format ("P         :
// 2.1374"), each after a CR LF, with the dialog's decimal separator.
void AppendEphemerisLines(const EphemerisValues &values, char separator, std::string &text);
