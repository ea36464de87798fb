// zv_earth_table: writes the Chebyshev table of the Earth's heliocentric
// position (see EarthOrbit.h) as a C++ array, fitted to eraEpv00 at the
// Chebyshev nodes of each segment. Run at build time.
#include <cmath>
#include <cstdio>

#include <erfa.h>

#include "EarthOrbit.h"

int main(int argc, char **argv) {
    using namespace EarthTable;
    if (argc != 2) {
        std::fprintf(stderr, "usage: zv_earth_table OUTPUT\n");
        return 2;
    }
    std::FILE *out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const double pi = 3.14159265358979323846;
    std::fprintf(out, "// Made by zv_earth_table from eraEpv00; not to be edited.\n");
    std::fprintf(out, "static const double EarthCoefficients[%d][%d][%d] = {\n", Segments, Axes, Coefficients);
    for (int segment = 0; segment < Segments; ++segment) {
        // The series at the nodes of the segment, x in (-1, 1).
        double values[Coefficients][Axes];
        for (int node = 0; node < Coefficients; ++node) {
            const double x = std::cos(pi * (node + 0.5) / Coefficients);
            const double offset = (segment + 0.5 * (x + 1.0)) * SegmentDays;
            double heliocentric[2][3], barycentric[2][3];
            eraEpv00(StartTdb, offset, heliocentric, barycentric);
            for (int axis = 0; axis < Axes; ++axis) values[node][axis] = heliocentric[0][axis];
        }
        // Coefficients by the discrete orthogonality of the nodes.
        std::fprintf(out, "{");
        for (int axis = 0; axis < Axes; ++axis) {
            std::fprintf(out, "{");
            for (int k = 0; k < Coefficients; ++k) {
                double sum = 0.0;
                for (int node = 0; node < Coefficients; ++node)
                    sum += values[node][axis] * std::cos(pi * k * (node + 0.5) / Coefficients);
                const double coefficient = (k == 0 ? 1.0 : 2.0) * sum / Coefficients;
                std::fprintf(out, "%a%s", coefficient, k + 1 < Coefficients ? "," : "");
            }
            std::fprintf(out, "}%s", axis + 1 < Axes ? "," : "");
        }
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n");
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
