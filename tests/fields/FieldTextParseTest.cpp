// The readers of typed field texts, and the helpers that cut and trim them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "DecimalSeparatorFixture.h"
#include "fields/FieldText.h"
#include "fields/FieldTextStrings.h"
#include "mCalendar/mCalendar.h"

namespace {

using namespace std::string_literals;

// A copy of text in a heap block of exactly its size, with no terminating
// zero, so that the address sanitizer reports any read past the view.
class ExactBuffer {
public:
    explicit ExactBuffer(std::string_view text) : bytes_(new char[text.size() + 1]), size_(text.size()) {
        std::memcpy(bytes_.get(), text.data(), text.size());
        // The block is one longer so that an empty text has an address;
        // the extra byte is a digit that a reader running over would take.
        bytes_[size_] = '7';
    }
    std::string_view view() const { return std::string_view(bytes_.get(), size_); }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_;
};

using ParseWithPoint = DecimalSeparatorTest;
using ParseWithComma = DecimalSeparatorTest;

// Texts that no reader accepts.
// clang-format off
const std::string Malformed[] = {
    "",
    " ",
    "   ",
    "-",
    "+",
    "\t1",
    "1\t",
    "1\n",
    "\n1",
    "\r\n",
    "1\0"s,
    "\0"s "1",
    "1\x80",
    "\xff",
    "\xb9",  // a superscript one in some code pages
    "1x",
    "--1",
    "+-1",
    "1-",
    "1+1",
    "one",
    "\x7f",
};
// clang-format on

// ---- ParseInteger ---------------------------------------------------------

TEST(ParseInteger, AcceptedTexts) {
    struct Case {
        std::string text;
        std::int32_t want;
    };
    // clang-format off
    const Case cases[] = {
        {"12", 12},
        {" 12", 12},
        {"+12", 12},
        {"012", 12},
        {"-0044", -44},
        {" 5", 5},  // a day typed as blank and digit
        {"0", 0},
        {"-0", 0},
        {"000000000000000000000000000000000000000012", 12},  // leading zeros, however many
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$1F", 31},
        {"0x1f", 31},
        {"0X1F", 31},
        {"x1F", 31},
        {"X1f", 31},
        {"  $10", 16},
        {"$FFFFFFFF", -1},  // all 32 bits
        {"$80000000", -2147483647 - 1},
        {"$7FFFFFFF", 2147483647},
        {"$000000000000FFFFFFFF", -1},  // leading zeros do not count toward the 32 bits
        {"$0", 0},
        {"0x0", 0},
        {"$aBcDeF", 0xABCDEF},
    };
    // clang-format on
    for (const Case &c : cases) {
        const ExactBuffer buffer(c.text);
        EXPECT_EQ(ParseInteger(buffer.view()), c.want) << '"' << c.text << '"';
    }
}

TEST(ParseInteger, RefusedTexts) {
    // clang-format off
    const std::string cases[] = {
        "12 ",  // digits must end the text
        "1 2", "1.0", "1,0", "-$10", "+$10", "- 1", "2147483648", "-2147483649", "4294967296",
        "99999999999999999999", "$", "0x", "x", "X", "$G", "0x1G", "$100000000", "0xx1", "00x1",
        "$ 1", "$-1", "1e3", "0b1", "$FFFFFFFF ", std::string(500, '1'), std::string(500, '9'),
        std::string(511, '\xff'),
    };
    // clang-format on
    for (const std::string &text : cases) {
        const ExactBuffer buffer(text);
        EXPECT_THROW(ParseInteger(buffer.view()), ConversionError) << '"' << text << '"';
    }
    for (const std::string &text : Malformed) {
        const ExactBuffer buffer(text);
        EXPECT_THROW(ParseInteger(buffer.view()), ConversionError) << '"' << text << '"';
    }
}

TEST(ParseInteger, ReadsOnlyInsideTheView) {
    // The byte after each view would change the result if it were read.
    EXPECT_EQ(ParseInteger(std::string_view("123", 2)), 12);
    EXPECT_EQ(ParseInteger(std::string_view("0x1", 1)), 0);
    EXPECT_THROW(ParseInteger(std::string_view("-1", 1)), ConversionError);
    EXPECT_THROW(ParseInteger(std::string_view("$1", 1)), ConversionError);
    EXPECT_THROW(ParseInteger(std::string_view("  1", 2)), ConversionError);
}

TEST(ParseInteger, EveryValueOfTheDialogRoundTrips) {
    for (std::int32_t value = -40000; value <= 40000; ++value) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        ASSERT_EQ(ParseInteger(text), value);
        std::snprintf(text, sizeof text, "$%X", static_cast<unsigned>(value));
        ASSERT_EQ(ParseInteger(text), value);
    }
}

// ---- ParseReal ------------------------------------------------------------

TEST_F(ParseWithPoint, AcceptedTexts) {
    DecimalSeparator = '.';
    struct Case {
        std::string text;
        long double want;
    };
    // clang-format off
    const Case cases[] = {
        {"2451545.5", 2451545.5L},
        {"  -12.5  ", -12.5L},
        {"1e3", 1000},
        {"1E+3", 1000},
        {"1e-3", 1e-3L},
        {"1e", 1},   // exponent digits may be missing
        {"1E+", 1},
        {"1e-", 1},
        {"1e  ", 1},
        {".5", 0.5L},
        {"5.", 5},
        {".", 0},  // the separator alone
        {"-.", 0},
        {".e7", 0},
        {"+7", 7},
        {"0", 0},
        {"007.250", 7.25L},
        {"0.1", 0.1L},  // one correctly rounded division: the literal's value
        {"123.456", 123.456L},
        {"-2451544.53125", -2451544.53125L},
        {"13689325.499999989", 13689325.499999989L},
        {"18446744073709551615", 18446744073709551615.0L},  // 2^64 - 1: 64 bits, still exact
        {"1e00000000000000000005", 1e5L},  // leading zeros never reach the stop
        {"1e499", 1e499L},
        {"0e4999", 0},  // a zero mantissa is 0 whatever its exponent
        {"0.000e4999", 0},
        {"1e-4999", 0},  // underflow reads as zero
        {"1" + std::string(500, '0'), 1e500L},  // 500 digits: a valid huge number
        {"0." + std::string(509, '0'), 0},
    };
    // clang-format on
    for (const Case &c : cases) {
        const ExactBuffer buffer(c.text);
        const long double got = ParseReal(buffer.view());
        // Products of several rounded powers may be off in the last place.
        const long double tolerance = std::fabs(c.want) * 4e-19L;
        EXPECT_LE(std::fabs(got - c.want), tolerance) << '"' << c.text << "\" gave " << got;
    }
}

TEST_F(ParseWithPoint, ValuesWithinTheExtendedRange) {
    DecimalSeparator = '.';
    const ExactBuffer beyondDouble("1e600");
    const long double huge = ParseReal(beyondDouble.view());
    EXPECT_TRUE(std::isfinite(huge));
    EXPECT_GT(huge, 1e599L);
    EXPECT_LT(huge, 1e601L);
    EXPECT_NEAR(static_cast<double>(std::log10(huge)), 600.0, 1e-12);
    EXPECT_NO_THROW(ParseReal("1e4932"));
    EXPECT_NO_THROW(ParseReal("11897e4928"));                // just below the largest extended value
    EXPECT_THROW(ParseReal("11898e4928"), ConversionError);  // just above it
    EXPECT_THROW(ParseReal("1e4933"), ConversionError);
    EXPECT_THROW(ParseReal("1e4999"), ConversionError);
    EXPECT_NO_THROW(ParseReal("1e-4950"));
    // A long mantissa brought back by a very negative exponent.
    EXPECT_NEAR(static_cast<double>(ParseReal("1" + std::string(400, '0') + "e-4800") / 1e-4400L), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(ParseReal("1" + std::string(400, '0') + "e-4999") / 1e-4599L), 1.0, 1e-15);
}

TEST_F(ParseWithPoint, NegativeZeroKeepsItsSign) {
    DecimalSeparator = '.';
    EXPECT_TRUE(std::signbit(ParseReal("-0")));
    EXPECT_TRUE(std::signbit(ParseReal("-0e4999")));
    EXPECT_FALSE(std::signbit(ParseReal("0")));
}

TEST_F(ParseWithPoint, RefusedTexts) {
    DecimalSeparator = '.';
    // clang-format off
    const std::string cases[] = {
        "1,5", "1 000", "1 .5", "1. 5", "1e 3", "1 e3", "1e+-3", "1e3.5", "1.5.5", "..", "e5", "E", "-e5",
        "1e5000",   // the exponent stops at 500 and a digit is left over
        "1e99999", "1e-5000", "0e5000",  // a leftover digit fails even for a zero mantissa
        "0x10", "$10", "inf", "nan", "-inf", "1d3", "1f", "\t1", "1\t", "\xa0" "1", "1\xa0", "5,",
        std::string(5000, '9'),  // beyond the extended range while accumulating
        std::string(511, '\x80'),
    };
    // clang-format on
    for (const std::string &text : cases) {
        const ExactBuffer buffer(text);
        EXPECT_THROW(ParseReal(buffer.view()), ConversionError) << '"' << text << '"';
    }
    for (const std::string &text : Malformed) {
        const ExactBuffer buffer(text);
        EXPECT_THROW(ParseReal(buffer.view()), ConversionError) << '"' << text << '"';
    }
}

TEST_F(ParseWithPoint, ReadsOnlyInsideTheView) {
    DecimalSeparator = '.';
    EXPECT_EQ(ParseReal(std::string_view("1e5", 1)), 1);
    EXPECT_EQ(ParseReal(std::string_view("1e5", 2)), 1);
    EXPECT_EQ(ParseReal(std::string_view("2.55", 3)), 2.5L);
    EXPECT_THROW(ParseReal(std::string_view("-1", 1)), ConversionError);
    EXPECT_THROW(ParseReal(std::string_view("  1", 2)), ConversionError);
}

TEST_F(ParseWithComma, ReadsTheLocaleSeparator) {
    DecimalSeparator = ',';
    EXPECT_EQ(ParseReal("2451545,5"), 2451545.5L);
    EXPECT_EQ(ParseReal(" -0,25e2 "), -25);
    EXPECT_EQ(ParseReal(","), 0);
    EXPECT_THROW(ParseReal("2451545.5"), ConversionError);
    EXPECT_THROW(ParseReal("."), ConversionError);
    EXPECT_THROW(ParseReal("1,000,000"), ConversionError);
}

TEST_F(ParseWithComma, ReadsWhatFormatTextWrites) {
    DecimalSeparator = ',';
    const double values[] = {2451545.0, 2451544.5313, -0.0156, 1975.25, 359.9999, -44.25};
    for (double value : values) {
        const std::string text = Formatted("%13.4f", {value});
        EXPECT_EQ(static_cast<double>(ParseReal(text)), value) << text;
    }
}

#ifdef __GLIBC__
// Up to 19 digits and ten to at most the 27th are one correctly rounded
// operation on exact operands, so the result is the correctly rounded value,
// which glibc's strtold gives by a different route.
TEST_F(ParseWithPoint, ShortTextsAreCorrectlyRounded) {
    DecimalSeparator = '.';
    std::mt19937_64 random(4932);
    for (int i = 0; i < 200000; ++i) {
        const int digitCount = 1 + static_cast<int>(random() % 19);
        std::string digits;
        for (int d = 0; d < digitCount; ++d) digits.push_back(static_cast<char>('0' + random() % 10));
        const int point = static_cast<int>(random() % (digitCount + 1));
        const int exponent = static_cast<int>(random() % 55) - 27 + (digitCount - point);
        std::string text = (random() & 1) ? "-" : "";
        text +=
            digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
        const int scale = exponent - (digitCount - point);
        if (scale < -27 || scale > 27) continue;
        text += "e" + std::to_string(exponent);
        const long double want = std::strtold(text.c_str(), nullptr);
        ASSERT_EQ(ParseReal(text), want) << text;
    }
}
#endif

// ---- TrimBlanks, SubText --------------------------------------------------

TEST(TrimBlanks, RemovesBlanksAndControlCharacters) {
    struct Case {
        std::string text, want;
    };
    // clang-format off
    const Case cases[] = {
        {" -44 ", "-44"},
        {"", ""},
        {"   ", ""},
        {"\t\r\n 12:30 \t", "12:30"},
        {"\0 5\0"s, "5"},
        {"\x01\x1f" "a b\x20", "a b"},  // inner blanks stay
        {"\x80\xff", "\x80\xff"},       // codes 128 and above stay
        {" \xa0" "1\xa0 ", "\xa0" "1\xa0"},
        {"\x7f", "\x7f"},
        {std::string(511, '\t'), ""},
    };
    // clang-format on
    for (const Case &c : cases) {
        const ExactBuffer buffer(c.text);
        EXPECT_EQ(TrimBlanks(buffer.view()), c.want) << '"' << c.text << '"';
    }
}

TEST(SubText, CutsByOneBasedPosition) {
    struct Case {
        const char *text;
        int start, length;
        const char *want;
    };
    // clang-format off
    const Case cases[] = {
        {"05.01. 2000", 1, 2, "05"},
        {"05.01. 2000", 4, 2, "01"},
        {"05.01. 2000", 7, 6, " 2000"},  // cut to what is there
        {"05.01. 2000", 7, 5, " 2000"},
        {"05.01. 2000", 11, 1, "0"},
        {"05.01. 2000", 12, 1, ""},  // past the end
        {"05.01. 2000", 0, 2, "05"},  // a start below 1 counts as 1
        {"05.01. 2000", -2147483647 - 1, 2, "05"},
        {"05.01. 2000", 2147483647, 2147483647, ""},
        {"05.01. 2000", 1, 2147483647, "05.01. 2000"},
        {"05.01. 2000", 1, 0, ""},
        {"05.01. 2000", 1, -1, ""},
        {"", 1, 5, ""},
    };
    // clang-format on
    for (const Case &c : cases) {
        const ExactBuffer buffer(c.text);
        EXPECT_EQ(SubText(buffer.view(), c.start, c.length), c.want)
            << '"' << c.text << "\" " << c.start << " " << c.length;
    }
}

}  // namespace
