// Values for the differential checks of conversion f: every binary
// magnitude from 2^-5 to past 10^18 at every precision, and the values on
// and beside the points where either rounding (18 significant digits, ties
// to even; then half away from zero at the precision) changes its answer.
// Portable (no 128-bit type, no test framework), so that the 32-bit Windows
// check under wine formats the very same values as the native test.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace real_format_cases {

constexpr int LastPrecision = 19;  // one past the cap of 18

struct Case {
    double value;
    int precision;
};

inline std::uint64_t PowerOfTen(int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

inline int DigitCount(std::uint64_t value) {
    int digits = 1;
    for (; value >= 10; value /= 10) ++digits;
    return digits;
}

// The inverse of an odd number modulo 2^64 (Newton's iteration).
inline std::uint64_t InverseOdd(std::uint64_t odd) {
    std::uint64_t inverse = odd;  // right in its low 3 bits
    for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;
    return inverse;
}

// Adds value and -value at every precision.
inline void AddEveryPrecision(std::vector<Case> &cases, double value) {
    for (int precision = 0; precision <= LastPrecision; ++precision) {
        cases.push_back({value, precision});
        cases.push_back({-value, precision});
    }
}

// Random doubles of every binary magnitude from 2^-5 up to 2^61 at a random
// precision; and short fractions (few significant bits, exact ties of the
// 18-digit rounding among them) at every one. Whole numbers above 2^52 and
// the step past 10^18 are among them, and the edges of those ranges.
inline std::vector<Case> EveryMagnitude(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<Case> cases;
    for (int binary = -5; binary <= 60; ++binary) {
        for (int i = 0; i < 160; ++i) {
            const std::uint64_t mantissa = (random() >> 11) | (1ULL << 52);
            cases.push_back({std::ldexp(static_cast<double>(mantissa), binary - 52),
                             static_cast<int>(random() % (LastPrecision + 1))});
            const std::uint64_t shortMantissa = mantissa & ~((1ULL << (random() % 53)) - 1);
            AddEveryPrecision(cases, std::ldexp(static_cast<double>(shortMantissa), binary - 52));
        }
    }
    for (double edge : {1.0, 2.0, 9.5, 10.0, 4503599627370496.0, 9007199254740992.0, 1e17, 1e18}) {
        AddEveryPrecision(cases, edge);
        AddEveryPrecision(cases, std::nextafter(edge, 0.0));
        AddEveryPrecision(cases, std::nextafter(edge, 1e300));
    }
    return cases;
}

// The doubles nearest to each half of the last decimal, (q + 1/2) / 10^p,
// and two steps either side of them, for every precision and magnitude.
inline std::vector<Case> BesideTheHalves(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<Case> cases;
    for (int precision = 0; precision <= 17; ++precision) {
        for (int digits = 1; digits + precision <= 19; ++digits) {
            const std::uint64_t low = PowerOfTen(digits - 1), high = PowerOfTen(digits);
            for (int i = 0; i < 40; ++i) {
                const std::uint64_t whole = low + random() % (high - low);
                const long double shown = static_cast<long double>(whole) * PowerOfTen(precision) +
                                          static_cast<long double>(random() % PowerOfTen(precision));
                double value = static_cast<double>((shown + 0.5L) / PowerOfTen(precision));
                for (int step = 0; step < 2; ++step) value = std::nextafter(value, 0.0);
                for (int step = 0; step < 5; ++step, value = std::nextafter(value, 1e300)) {
                    cases.push_back({value, precision});
                    cases.push_back({-value, precision});
                }
            }
        }
    }
    return cases;
}

// Where the two roundings together turn from down to up: the part of
// value * 10^p below its last decimal at 1/2 - 10^-d / 2, d the digits
// that the 18-digit rounding keeps past the precision. Doubles m / 2^s are
// built with that part, in units of 2^-s, a few units either side of the
// turn, for every shift s, every precision and both signs.
inline std::vector<Case> AtTheTurnOfBothRoundings(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<Case> cases;
    for (int shift = 1; shift <= 52; ++shift) {
        for (int precision = 0; precision < shift && precision <= 16; ++precision) {
            // The part is m * 10^p mod 2^s = 2^p * (m * 5^p mod 2^(s - p)).
            const int freeBits = shift - precision;  // [1, 52]
            const std::uint64_t mask = (1ULL << freeBits) - 1;
            std::uint64_t fivePower = 1;
            for (int i = 0; i < precision; ++i) fivePower *= 5;
            const std::uint64_t inverse = InverseOdd(fivePower);
            for (int i = 0; i < 6; ++i) {
                const std::uint64_t top = (random() >> 11) | (1ULL << 52);
                const int dropped = 18 - DigitCount(top >> shift) - precision;
                if (dropped < 1) continue;
                // The turn in units of 2^p: A - A / 10^d, A = 2^(s - 1 - p).
                const std::uint64_t unit = 1ULL << (freeBits - 1);
                const std::uint64_t below = unit - (unit + PowerOfTen(dropped) - 1) / PowerOfTen(dropped);
                for (std::uint64_t offset = 0; offset < 4; ++offset) {
                    const std::uint64_t part = (below - 1 + offset) & mask;
                    const std::uint64_t mantissa = (top & ~mask) | ((part * inverse) & mask);
                    const double value = std::ldexp(static_cast<double>(mantissa), -shift);
                    cases.push_back({value, precision});
                    cases.push_back({-value, precision});
                }
            }
        }
    }
    return cases;
}

}  // namespace real_format_cases
