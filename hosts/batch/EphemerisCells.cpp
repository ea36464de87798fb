#include "EphemerisCells.h"

#include <charconv>
#include <cstring>
#include <string_view>

#ifdef ZV_HAVE_EPHEMERIS
#include "SolarEphemeris.h"
#endif

namespace {

// The labels of the text format, beside the column names.
const char *const TextLabels[4] = {"P         :", "B0        :", "L0        :", "Radius    :"};

#ifdef ZV_HAVE_EPHEMERIS
// Writes value with `decimals` decimals into out (at least 24 bytes, the
// text ends with a zero) and returns its length; "-0.0000" is written
// "0.0000".
std::size_t WriteFixed(double value, int decimals, char *out) {
    std::to_chars_result result = std::to_chars(out, out + 23, value, std::chars_format::fixed, decimals);
    std::size_t length = static_cast<std::size_t>(result.ptr - out);
    if (out[0] == '-' && std::string_view(out + 1, length - 1).find_first_not_of("0.") == std::string_view::npos) {
        std::memmove(out, out + 1, length - 1);
        --length;
    }
    out[length] = '\0';
    return length;
}
#endif

}  // namespace

const std::vector<OutputColumn> &EphemerisColumns() {
    // clang-format off
    static const std::vector<OutputColumn> Columns = {
        {"p_angle", ValueKind::Number},
        {"b0", ValueKind::Number},
        {"l0", ValueKind::Number},
        {"solar_radius", ValueKind::Number},
    };
    // clang-format on
    return Columns;
}

#ifdef ZV_HAVE_EPHEMERIS

bool EphemerisAvailable() { return true; }

void ComputeEphemerisCells(const Cell &jd, EphemerisValues &values) {
    for (Cell &cell : values.cells) cell = Cell{};
    if (jd.missing) return;

    // The Julian Day as the converter shows it, read whole.
    double day = 0.0;
    const char *end = jd.text.data() + jd.text.size();
    std::from_chars_result read = std::from_chars(jd.text.data(), end, day);
    if (read.ec != std::errc() || read.ptr != end) return;

    // The ephemeris of that instant.
    double utc1, utc2;
    SolarEphemeris ephemeris;
    if (!PlainJDToUtc(day, utc1, utc2) || !SunEphemeris(utc1, utc2, ephemeris)) return;

    // Four decimals, two for the radius; an L0 within 0.00005 of 360 is 0.
    const double numbers[4] = {ephemeris.positionAngle, ephemeris.b0, ephemeris.l0, ephemeris.radius};
    for (int i = 0; i < 4; ++i) {
        std::size_t length = WriteFixed(numbers[i], i == 3 ? 2 : 4, values.text[i]);
        if (i == 2 && std::string_view(values.text[i], length) == "360.0000") {
            length = WriteFixed(0.0, 4, values.text[i]);
        }
        values.cells[i] = Cell::Of(std::string_view(values.text[i], length));
    }
}

#else

bool EphemerisAvailable() { return false; }

void ComputeEphemerisCells(const Cell &, EphemerisValues &values) {
    for (Cell &cell : values.cells) cell = Cell{};
}

#endif

void AppendEphemerisLines(const EphemerisValues &values, char separator, std::string &text) {
    for (int i = 0; i < 4; ++i) {
        text += "\r\n";
        text += TextLabels[i];
        if (values.cells[i].missing) continue;
        text += ' ';
        for (char c : values.cells[i].text) text += c == '.' ? separator : c;
    }
}
