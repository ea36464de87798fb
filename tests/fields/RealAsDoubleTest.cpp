// ParseRealAsDouble against the reading it stands for: the frozen field
// reader (LegacyReaders.cpp) in extended precision, then rounded to double
// and held to the double range as the engine did. The short path finds the
// double with integers and one division; the cases where rounding twice
// differs from rounding once are built here on purpose.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "DecimalSeparatorFixture.h"
#include "fields/FieldText.h"
#include "fields/LegacyReaders.h"
#include "fields/RealTextCases.h"
#include "fields/Sweep.h"

namespace {

// The engine's reading before the short path: the extended value, then the
// double, an infinity beyond its range.
bool OldFieldDouble(std::string_view text, double &value) {
    long double read = 0;
    if (!legacy::ReadReal(text, read)) return false;
    constexpr long double largest = std::numeric_limits<double>::max();
    if (read > largest) value = std::numeric_limits<double>::infinity();
    else if (read < -largest) value = -std::numeric_limits<double>::infinity();
    else value = static_cast<double>(read);
    return true;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Reads text from a block of exactly its size, so that the sanitizers see
// a read past its end.
::testing::AssertionResult SameReading(const std::string &text) {
    const std::vector<char> exact(text.begin(), text.end());
    const std::string_view view(exact.data(), exact.size());
    double want = 0;
    const bool wanted = OldFieldDouble(view, want);
    double got = 0;
    const bool read = ParseRealAsDouble(view, got);
    if (read == wanted && (!read || SameBits(got, want))) return ::testing::AssertionSuccess();
    char wantText[40] = "failure", gotText[40] = "failure";
    if (wanted) std::snprintf(wantText, sizeof wantText, "%.17g", want);
    if (read) std::snprintf(gotText, sizeof gotText, "%.17g", got);
    return ::testing::AssertionFailure() << "\"" << text << "\" with '" << DecimalSeparator << "': want " << wantText
                                         << ", got " << gotText;
}

using RealAsDouble = DecimalSeparatorTest;

TEST_F(RealAsDouble, NotableTexts) {
    // clang-format off
    const char *const texts[] = {
        "2398126.7130", " 2451545.0000", "-0", " -0.0 ", "+.", "0.5", "1.0", "2.", "4e0",
        "125e-1",                    // an exponent within the short scales
        "9007199254740993",          // 2^53 + 1: a tie of the conversion
        "18446744073709551615",      // the largest integer of the short path
        "18446744073709551616",      // one more: the extended path
        "0.0000000000000000001",     // the smallest short scale
        "1.00000000000000000000",    // 21 digits
        "9999999999999999999.5", "0.9999999999999999999", "1.9999999999999999999",
        "0.1250000000000000001",     // just above a power of two
        "0.1249999999999999999",     // just below one
        "1e308", "1.8e308", "-1e400", "1e-400",
        "", " ", "-", "1 2", "1..2", "1e5000", "0x1",
    };
    // clang-format on
    FailureCount failures;
    for (const char *text : texts) failures.Check(SameReading(text));
}

// Every text of up to six characters from those that make or break a
// number, with either separator.
TEST_F(RealAsDouble, EveryShortText) {
    constexpr std::string_view Alphabet = "0159.,e- ";
    FailureCount failures;
    for (char separator : {'.', ','}) {
        DecimalSeparator = separator;
        ForEveryShortText(Alphabet, 6, [&](const std::string &text) { failures.Check(SameReading(text)); });
    }
}

// Random numbers of every digit count up to 24 and every separator
// position, with blanks, signs and now and then an exponent.
TEST_F(RealAsDouble, RandomTextsOfEveryShape) {
    std::mt19937_64 random(20261225);
    FailureCount failures;
    for (char separator : {'.', ','}) {
        DecimalSeparator = separator;
        for (int i = 0; i < 1000000; ++i) failures.Check(SameReading(real_text_cases::RandomText(random, separator)));
    }
}

// The plain numbers that are read by two windows of 8 bytes, in every
// layout and at every length around the window's 8 bytes and the runs of
// 7 and 8 digits it takes, each also with one byte changed; with the
// locales' separators, and with separators that are another character of
// the syntax, which leave every text to the scanner.
TEST_F(RealAsDouble, PlainTextsOfEveryLayoutAndTheirVariants) {
    std::mt19937_64 random(8);
    FailureCount failures;
    for (char separator : {'.', ',', '5', ' ', '-', '+', 'e', '\0', '\xB7'}) {
        DecimalSeparator = separator;
        real_text_cases::ForPlainLayouts(random, separator, [&](const std::string &text) {
            failures.Check(SameReading(text));
            real_text_cases::ForEachPlainVariant(
                text, [&](const std::string &variant) { failures.Check(SameReading(variant)); });
        });
    }
}

// Texts at and beside the midpoints between doubles. Some of them must be
// texts where the two roundings part from one correct rounding (glibc's
// strtod), or the sweep would prove nothing.
TEST_F(RealAsDouble, TextsAtTheMidpointsBetweenDoubles) {
    std::mt19937_64 random(53);
    FailureCount failures;
    int twiceRoundedDiffers = 0;
    real_text_cases::ForMidpointTexts(random, 20000, [&](const std::string &text) {
        failures.Check(SameReading(text));
        double twice = 0;
        OldFieldDouble(text, twice);
        if (!SameBits(twice, std::strtod(text.c_str(), nullptr))) ++twiceRoundedDiffers;
    });
    EXPECT_GT(twiceRoundedDiffers, 1000) << "the sweep built too few texts where the two roundings part";
}

}  // namespace
