// The digit writers against plain division, over every value they take.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fields/DigitPairs.h"

namespace {

std::string Digits(std::uint32_t value, int count) {
    std::string text(static_cast<std::size_t>(count), '0');
    for (int i = count - 1; i >= 0; --i, value /= 10)
        text[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    return text;
}

TEST(DigitPairs, EveryPairIsItsNumber) {
    for (std::int32_t value = 0; value < 100; ++value) {
        char text[2];
        WriteTwoDigits(value, text);
        EXPECT_EQ(std::string(text, 2), Digits(static_cast<std::uint32_t>(value), 2));
    }
}

TEST(DigitPairs, FourDigitsOfEveryValue) {
    for (std::uint32_t value = 0; value < 10000; ++value) {
        const std::uint32_t word = FourDigits(value);
        char text[4];
        std::memcpy(text, &word, 4);
        ASSERT_EQ(std::string(text, 4), Digits(value, 4));
    }
}

// Every value below 10^8 in steps that reach each four-digit half in both
// places, and every value of each half beside every value of the other's
// extremes: with no lane spilling into the next, that is every lane's
// every input.
TEST(DigitPairs, EightDigitsOfEveryLane) {
    int reported = 0;
    const auto check = [&](std::uint32_t value) {
        const std::uint64_t word = EightDigits(value);
        char text[8];
        std::memcpy(text, &word, 8);
        const std::string got(text, 8), want = Digits(value, 8);
        if (got != want && reported++ < 10) ADD_FAILURE() << value << ": want " << want << ", got " << got;
    };
    for (std::uint32_t high = 0; high < 10000; ++high) {
        for (std::uint32_t low : {0u, 1u, 99u, 100u, 4999u, 9900u, 9999u, high, 9999u - high}) {
            check(high * 10000 + low);
            check(low * 10000 + high);
        }
    }
    for (std::uint32_t value = 0; value < 100000000; value += 9973) check(value);
    check(99999999);
}

// The count changes only where a value reaches a power of ten, and the
// table is read by bit width: every power of ten and of two and their
// neighbours, and a sweep between them.
TEST(DigitPairs, DigitCountOfEveryEdge) {
    const auto count = [](std::uint64_t value) {
        int digits = 1;
        for (; value >= 10; value /= 10) ++digits;
        return digits;
    };
    std::vector<std::uint64_t> values;
    for (std::uint64_t power = 1; power <= UINT32_MAX; power *= 10)
        values.insert(values.end(), {power - 1, power, power + 1});
    for (int bit = 0; bit < 32; ++bit) {
        const std::uint64_t power = 1ULL << bit;
        values.insert(values.end(), {power - 1, power, power + 1});
    }
    for (std::uint64_t value = 1; value <= UINT32_MAX; value += 65521) values.push_back(value);
    values.push_back(UINT32_MAX);
    for (std::uint64_t value : values) {
        if (value == 0 || value > UINT32_MAX) continue;
        ASSERT_EQ(DigitCount(static_cast<std::uint32_t>(value)), count(value)) << value;
    }
}

}  // namespace
