// Conversion f against the frozen writer of LegacyFieldText.cpp, byte for
// byte, where the integer path decides the text, over the values of
// RealFormatCases.h; and cut texts.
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
#include "fields/RealFormatCases.h"

namespace {

using real_format_cases::Case;
using real_format_cases::LastPrecision;

// The dialog's precisions have a path of their own for fields up to 16
// columns: every width from 0 to one past it is compared there.
constexpr int LastShortWidth = 17;

bool IsDialogPrecision(int precision) { return precision == 4 || precision == 5; }

// Compares FormatReal with the legacy writer's FormatText for one value at
// one precision, without a width, with one that pads a few columns and one
// that pads many, and at the dialog's precisions with every short width;
// reports the first few faults.
class RealComparer {
public:
    RealComparer() {
        for (int precision = 0; precision <= LastPrecision; ++precision) {
            plain_.push_back("%." + std::to_string(precision) + "f");
            wide_.push_back("%24." + std::to_string(precision) + "f");
            narrow_.push_back("%12." + std::to_string(precision) + "f");
        }
        for (int width = 0; width <= LastShortWidth; ++width) {
            shortFour_.push_back("%" + std::to_string(width) + ".4f");
            shortFive_.push_back("%" + std::to_string(width) + ".5f");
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
        if (!IsDialogPrecision(precision)) return;
        const std::vector<std::string> &formats = precision == 4 ? shortFour_ : shortFive_;
        for (int width = 0; width <= LastShortWidth; ++width) {
            out = TextOver(text);
            FormatReal(out, value, width, precision);
            Report(std::string(TextOf(out)), legacy::FormatText(formats[width].c_str(), {value}), formats[width], value);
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

    std::vector<std::string> plain_, wide_, narrow_, shortFour_, shortFive_;
    long long compared_ = 0;
    int reported_ = 0;
};

void CompareAll(RealComparer &comparer, const std::vector<Case> &cases) {
    for (const Case &c : cases) comparer.Compare(c.value, c.precision);
}

// Every binary magnitude, every precision, the decimal comma too.
TEST_F(DecimalSeparatorTest, RealsOfEveryMagnitudeAsTheLegacyWriterWroteThem) {
    RealComparer comparer;
    const std::vector<Case> cases = real_format_cases::EveryMagnitude(2460000);
    CompareAll(comparer, cases);
    DecimalSeparator = ',';
    for (std::size_t i = 0; i < cases.size(); i += 97) comparer.Compare(cases[i].value, cases[i].precision);
    EXPECT_GT(comparer.compared(), 200000);
}

TEST_F(DecimalSeparatorTest, RealsBesideTheHalvesOfTheLastDecimal) {
    RealComparer comparer;
    CompareAll(comparer, real_format_cases::BesideTheHalves(1957));
    EXPECT_GT(comparer.compared(), 50000);
}

TEST_F(DecimalSeparatorTest, RealsAtTheTurnOfBothRoundings) {
    RealComparer comparer;
    CompareAll(comparer, real_format_cases::AtTheTurnOfBothRoundings(32767));
    EXPECT_GT(comparer.compared(), 20000);
}

// The edges of the dialog's path: each count of integer digits from 1 to 8
// and its carry through nines into one more (the ninth leaves the path), both
// signs, at both precisions, with every short width.
TEST_F(DecimalSeparatorTest, RealsAtTheDigitCountsOfTheDialogsPath) {
    RealComparer comparer;
    for (int digits = 1; digits <= 9; ++digits) {
        const double power = std::pow(10.0, digits);
        for (int precision : {4, 5}) {
            const double half = 0.5 / std::pow(10.0, precision);
            for (double value : {power / 10, power - half, power - 2 * half, power - half / 2}) {
                double near = value;
                for (int step = 0; step < 4; ++step) near = std::nextafter(near, 0.0);
                for (int step = 0; step < 9; ++step, near = std::nextafter(near, 1e300)) {
                    comparer.Compare(near, precision);
                    comparer.Compare(-near, precision);
                }
            }
        }
    }
    EXPECT_GT(comparer.compared(), 1000);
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
