// The one decimal scanner behind ParseReal and the "yearly.plt" value
// column: every result the same, bit for bit, as each reader's own code
// gave before they shared it (LegacyReaders.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "DecimalSeparatorFixture.h"
#include "fields/FieldText.h"
#include "fields/LegacyReaders.h"
#include "fields/Sunspot.h"
#include "fields/SunspotText.h"
#include "fields/Sweep.h"
#include "mCalendar/RealOps.h"
#include "mCalendar/mCalendar.h"

namespace {

// The characters that can make or break a number, and one that never does.
constexpr std::string_view Alphabet = "0159.,eE+- x";

bool SameBits(long double a, long double b) {
    // The 80-bit value: the padding bytes of the type do not count.
    return std::memcmp(&a, &b, 10) == 0;
}

// ParseReal against the frozen field reader: the same acceptance and the
// same bits.
::testing::AssertionResult SameFieldReading(std::string_view text) {
    long double want = 0;
    const bool wanted = legacy::ReadReal(text, want);
    long double got = 0;
    bool read = true;
    try {
        got = ParseReal(text);
    } catch (const ConversionError &) {
        read = false;
    }
    if (read != wanted || (read && !SameBits(got, want)))
        return ::testing::AssertionFailure()
               << "\"" << text << "\" with '" << DecimalSeparator << "': want "
               << (wanted ? std::to_string(want) : "failure") << ", got " << (read ? std::to_string(got) : "failure");
    return ::testing::AssertionSuccess();
}

// A value token through the file reader against the frozen token reader,
// rounded as the table stores it.
::testing::AssertionResult SameFileValue(const std::string &token) {
    double wantValue = 0;
    const bool wanted = legacy::ReadValueToken(token, wantValue);
    static SunspotRecords table;
    const std::string text = "1 " + token + "\r\n";
    ParseSunspotText(table, text.data(), text.size());
    const bool read = table.count == 1;
    std::int32_t want = 0;
    if (wanted) {
        const std::int64_t rounded = Round(wantValue);
        want = rounded > INT32_MAX ? INT32_MAX : rounded < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(rounded);
    }
    if (read != wanted || (read && table.slots[0].value != want))
        return ::testing::AssertionFailure()
               << "token \"" << token << "\": want " << (wanted ? std::to_string(want) : "failure") << ", got "
               << (read ? std::to_string(table.slots[0].value) : "failure");
    return ::testing::AssertionSuccess();
}

// Random numbers with many digits and long exponents, where accumulation
// and scaling round.
std::string RandomNumberText(std::mt19937_64 &random, char separator, bool blanks) {
    std::string text;
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    if (blanks) text.append(static_cast<std::size_t>(pick(3)), ' ');
    if (pick(3) == 0) text += pick(2) ? '-' : '+';
    for (int n = pick(22); n > 0; --n) text += static_cast<char>('0' + pick(10));
    if (pick(4) != 0) text += separator;
    for (int n = pick(22); n > 0; --n) text += static_cast<char>('0' + pick(10));
    if (pick(2) == 0) {
        text += pick(2) ? 'e' : 'E';
        if (pick(2) == 0) text += pick(2) ? '-' : '+';
        for (int n = pick(6); n > 0; --n) text += static_cast<char>('0' + pick(10));
    }
    if (blanks) text.append(static_cast<std::size_t>(pick(3)), ' ');
    return text;
}

TEST_F(DecimalSeparatorTest, FieldReaderKeepsEveryResult) {
    for (char separator : {'.', ','}) {
        DecimalSeparator = separator;
        FailureCount failures;
        ForEveryShortText(Alphabet, 5, [&](const std::string &text) { failures.Check(SameFieldReading(text)); });
        std::mt19937_64 random(20261225);
        for (int i = 0; i < 200000; ++i) failures.Check(SameFieldReading(RandomNumberText(random, separator, true)));
    }
}

TEST(DecimalScanner, FileValueKeepsEveryResult) {
    FailureCount failures;
    ForEveryShortText(Alphabet, 5, [&](const std::string &text) {
        // A token is never empty and never holds a blank: the reader splits there.
        if (!text.empty() && text.find(' ') == std::string::npos) failures.Check(SameFileValue(text));
    });
    std::mt19937_64 random(1700);
    for (int i = 0; i < 100000; ++i) {
        const std::string text = RandomNumberText(random, '.', false);
        if (!text.empty() && text.size() <= 64) failures.Check(SameFileValue(text));
    }
}

}  // namespace
