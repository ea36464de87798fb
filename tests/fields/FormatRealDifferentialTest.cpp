// Conversion f against the frozen writer of LegacyFieldText.cpp, byte for
// byte, where the integer path decides the text: every binary magnitude
// from 1/32 to past 10^18, every precision, and the values built on and
// beside the points where either rounding (18 significant digits, ties to
// even; then half away from zero at the precision) changes its answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "DecimalSeparatorFixture.h"
#include "fields/FieldText.h"
#include "fields/LegacyFieldText.h"

namespace {

constexpr int LastPrecision = 19;  // one past the cap of 18

std::uint64_t PowerOfTen(int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

int DigitCount(std::uint64_t value) {
    int digits = 1;
    for (; value >= 10; value /= 10) ++digits;
    return digits;
}

// The inverse of an odd number modulo 2^64 (Newton's iteration).
std::uint64_t InverseOdd(std::uint64_t odd) {
    std::uint64_t inverse = odd;  // right in its low 3 bits
    for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;
    return inverse;
}

// Compares FormatReal with the legacy writer's FormatText for one value at
// one precision, without a width, with one that pads a few columns and one
// that pads many; reports the first few faults.
class RealComparer {
public:
    RealComparer() {
        for (int precision = 0; precision <= LastPrecision; ++precision) {
            plain_.push_back("%." + std::to_string(precision) + "f");
            wide_.push_back("%24." + std::to_string(precision) + "f");
            narrow_.push_back("%12." + std::to_string(precision) + "f");
        }
    }

    void Compare(double value, int precision) {
        ++compared_;
        const std::string want = legacy::FormatText(plain_[precision].c_str(), {value});
        char text[1024];
        TextBuffer out = TextOver(text);
        FormatReal(out, value, -1, precision);
        Report(std::string(TextOf(out)), want, plain_[precision], value);
        out = TextOver(text);
        FormatReal(out, value, 24, precision);
        Report(std::string(TextOf(out)), legacy::FormatText(wide_[precision].c_str(), {value}), wide_[precision],
               value);
        out = TextOver(text);
        FormatReal(out, value, 12, precision);
        Report(std::string(TextOf(out)), legacy::FormatText(narrow_[precision].c_str(), {value}), narrow_[precision],
               value);
    }

    // Every precision, both signs.
    void CompareAll(double value) {
        for (int precision = 0; precision <= LastPrecision; ++precision) {
            Compare(value, precision);
            Compare(-value, precision);
        }
    }

    long long compared() const { return compared_; }

private:
    void Report(const std::string &got, const std::string &want, const std::string &format, double value) {
        if (got == want || reported_ >= 10) return;
        char text[64];
        std::snprintf(text, sizeof text, "%a (%.17g)", value, value);
        ADD_FAILURE() << format << " of " << text << ": want \"" << want << "\", got \"" << got << "\"";
        ++reported_;
    }

    std::vector<std::string> plain_, wide_, narrow_;
    long long compared_ = 0;
    int reported_ = 0;
};

// Random doubles of every binary magnitude from 2^-5 up to 2^61: fractions
// of every length, whole numbers above 2^52, the step past 10^18.
TEST_F(DecimalSeparatorTest, RealsOfEveryMagnitudeAsTheLegacyWriterWroteThem) {
    std::mt19937_64 random(2460000);
    RealComparer comparer;
    for (int binary = -5; binary <= 60; ++binary) {
        for (int i = 0; i < 160; ++i) {
            const std::uint64_t mantissa = (random() >> 11) | (1ULL << 52);
            comparer.Compare(std::ldexp(static_cast<double>(mantissa), binary - 52),
                             static_cast<int>(random() % (LastPrecision + 1)));
            // Short fractions: few significant bits, exact ties of the
            // 18-digit rounding among them.
            const std::uint64_t shortMantissa = mantissa & ~((1ULL << (random() % 53)) - 1);
            comparer.CompareAll(std::ldexp(static_cast<double>(shortMantissa), binary - 52));
        }
    }
    for (double edge : {1.0, 2.0, 9.5, 10.0, 4503599627370496.0, 9007199254740992.0, 1e17, 1e18}) {
        comparer.CompareAll(edge);
        comparer.CompareAll(std::nextafter(edge, 0.0));
        comparer.CompareAll(std::nextafter(edge, 1e300));
    }
    DecimalSeparator = ',';
    for (int i = 0; i < 2000; ++i)
        comparer.Compare(
            std::ldexp(static_cast<double>((random() >> 11) | (1ULL << 52)), static_cast<int>(random() % 60) - 52),
            static_cast<int>(random() % (LastPrecision + 1)));
    EXPECT_GT(comparer.compared(), 200000);
}

// The doubles nearest to each half of the last decimal, (q + 1/2) / 10^p,
// and two steps either side of them, for every precision and magnitude.
TEST_F(DecimalSeparatorTest, RealsBesideTheHalvesOfTheLastDecimal) {
    std::mt19937_64 random(1957);
    RealComparer comparer;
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
                    comparer.Compare(value, precision);
                    comparer.Compare(-value, precision);
                }
            }
        }
    }
    EXPECT_GT(comparer.compared(), 50000);
}

// Where the two roundings together turn from down to up: the part of
// value * 10^p below its last decimal at 1/2 - 10^-d / 2, d the digits
// that the 18-digit rounding keeps past the precision. Doubles m / 2^s are
// built with that part, in units of 2^-s, a few units either side of the
// turn, for every shift s, every precision and both signs.
TEST_F(DecimalSeparatorTest, RealsAtTheTurnOfBothRoundings) {
    std::mt19937_64 random(32767);
    RealComparer comparer;
    int built = 0;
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
                const int integerDigits = DigitCount(top >> shift);
                const int dropped = 18 - integerDigits - precision;
                if (dropped < 1) continue;
                // The turn in units of 2^p: A - A / 10^d, A = 2^(s - 1 - p).
                const std::uint64_t unit = 1ULL << (freeBits - 1);
                const std::uint64_t below = unit - (unit + PowerOfTen(dropped) - 1) / PowerOfTen(dropped);
                for (std::uint64_t offset = 0; offset < 4; ++offset) {
                    const std::uint64_t part = (below - 1 + offset) & mask;
                    const std::uint64_t mantissa = (top & ~mask) | ((part * inverse) & mask);
                    comparer.Compare(std::ldexp(static_cast<double>(mantissa), -shift), precision);
                    comparer.Compare(-std::ldexp(static_cast<double>(mantissa), -shift), precision);
                    ++built;
                }
            }
        }
    }
    EXPECT_GT(built, 10000);
}

// A text cut by the buffer's capacity is the beginning of the whole text.
TEST(FormatRealCut, ACutTextIsTheStartOfTheWholeOne) {
    for (double value : {2451545.0, -2451544.53125, 1957.99589, 2000.001369863, 1e300, 0.5}) {
        const std::string whole = legacy::FormatText("%13.4f", {value});
        for (std::size_t capacity = 0; capacity <= std::min<std::size_t>(whole.size() + 1, 31); ++capacity) {
            char text[40];
            std::memset(text, 'x', sizeof text);
            TextBuffer out = TextOver(text, capacity);
            FormatReal(out, value, 13, 4);
            const std::size_t kept = capacity == 0 ? 0 : std::min(whole.size(), capacity - 1);
            EXPECT_EQ(std::string(TextOf(out)), whole.substr(0, kept)) << value << " in " << capacity;
            EXPECT_EQ(out.cut, kept < whole.size()) << value << " in " << capacity;
            if (capacity > 0) {
                EXPECT_EQ(text[kept], '\0');
            }
            EXPECT_EQ(text[capacity], 'x') << "no byte past the capacity";
        }
    }
}

}  // namespace
