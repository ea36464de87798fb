// The platform's exact scientific text, as conversion f of FormatText reads
// it for values below 1 and from 10^18 on: the form and the exact digits,
// for every binade of the double, subnormals included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace {

// "d.ddddddddddddddddde-XX" with a leading digit 1 to 9 and two or three
// exponent digits; returns what is wrong, or "".
std::string ShapeFault(const char *text, std::size_t length) {
    if (length != std::strlen(text)) return "length is not the text's";
    if (length != 23 && length != 24) return "length " + std::to_string(length);
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        const bool fits = i == 0    ? c >= '1' && c <= '9'
                          : i == 1  ? c == '.'
                          : i == 19 ? c == 'e'
                          : i == 20 ? c == '+' || c == '-'
                                    : digit;
        if (!fits) return "character " + std::to_string(i);
    }
    return "";
}

TEST(WriteExactScientific, EveryBinadeHasTheFormAndTheExactDigits) {
    std::vector<double> values = {std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  std::nextafter(std::numeric_limits<double>::min(), 0.0),
                                  0.1,
                                  0.5,
                                  0.015625,
                                  1e18,
                                  9.999999999999999e17,
                                  1e308,
                                  1e-5,
                                  1e-100};
    for (int exponent = -1074; exponent <= 1023; ++exponent) {
        const double power = std::ldexp(1.0, exponent);
        values.push_back(power);
        values.push_back(std::nextafter(power, 0.0));
        values.push_back(std::nextafter(power, std::numeric_limits<double>::infinity()));
        values.push_back(power * 1.7);
    }
    for (double value : values) {
        if (!(value > 0) || !std::isfinite(value)) continue;
        char text[32];
        std::memset(text, '#', sizeof text);
        const std::size_t length = WriteExactScientific(value, text);
        ASSERT_EQ(ShapeFault(text, length), "") << value << ": " << std::string(text, sizeof text);
        // 18 significant digits name every double: the text reads back exactly.
        EXPECT_EQ(std::strtod(text, nullptr), value) << text;
    }
}

}  // namespace
