// The real reader of the 32-bit build against the frozen field reader
// (tests/fields/LegacyReaders.cpp), run under wine: ParseReal gives the
// same 80 bits, and ParseRealAsDouble the same double as the old reading
// (the extended value rounded to double, an infinity beyond the range),
// on random texts of every shape, on plain numbers of every layout and on
// texts at the midpoints between doubles. The old reading runs at the 64-bit precision that the module's
// guard sets; the new one runs with the x87 unit at 53 bits, as a host
// built with the usual Windows compilers leaves it, and must not care.
#include <float.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "fields/FieldText.h"
#include "fields/LegacyReaders.h"
#include "fields/RealTextCases.h"
#include "mCalendar/mCalendar.h"

namespace {

int Failures = 0;

void Report(const std::string &text, const char *what) {
    if (++Failures <= 10) std::fprintf(stderr, "\"%s\": %s differs from the old reading\n", text.c_str(), what);
}

void Check(const std::string &text) {
    // The old reading, at 64-bit precision.
    long double old = 0;
    const bool oldRead = legacy::ReadReal(text, old);
    double oldDouble = 0;
    if (oldRead) {
        constexpr long double largest = std::numeric_limits<double>::max();
        oldDouble = old > largest    ? std::numeric_limits<double>::infinity()
                    : old < -largest ? -std::numeric_limits<double>::infinity()
                                     : static_cast<double>(old);
    }

    // The new readers, with the host's x87 unit at 53 bits.
    _controlfp(_PC_53, _MCW_PC);
    long double extended = 0;
    bool extendedRead = true;
    try {
        extended = ParseReal(text);
    } catch (const ConversionError &) {
        extendedRead = false;
    }
    double value = 0;
    const bool valueRead = ParseRealAsDouble(text, value);
    _controlfp(_PC_64, _MCW_PC);

    if (extendedRead != oldRead || (oldRead && std::memcmp(&extended, &old, 10) != 0)) Report(text, "ParseReal");
    if (valueRead != oldRead || (oldRead && std::memcmp(&value, &oldDouble, sizeof value) != 0))
        Report(text, "ParseRealAsDouble");
}

}  // namespace

int main() {
    _controlfp(_PC_64 | _RC_NEAR, _MCW_PC | _MCW_RC);
    std::mt19937_64 random(20261225);
    for (char separator : {'.', ','}) {
        DecimalSeparator = separator;
        for (int i = 0; i < 200000; ++i) Check(real_text_cases::RandomText(random, separator));
    }
    // The plain numbers that the module reads by two windows of 8 bytes,
    // in every layout, each also with one byte changed.
    for (char separator : {'.', ','}) {
        DecimalSeparator = separator;
        real_text_cases::ForPlainLayouts(random, separator, [](const std::string &text) {
            Check(text);
            real_text_cases::ForEachPlainVariant(text, Check);
        });
    }
    DecimalSeparator = '.';
    real_text_cases::ForMidpointTexts(random, 4000, Check);
    if (Failures != 0) {
        std::fprintf(stderr, "%d texts read otherwise than before\n", Failures);
        return 1;
    }
    std::puts("every text read as before");
    return 0;
}
