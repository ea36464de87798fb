// Texts for the differential checks of the real reader: random numbers of
// every shape, and numbers at and beside the midpoints between doubles.
// Portable (no 128-bit type, no test framework), so that the 32-bit Windows
// check under wine builds the very same texts as the native test.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace real_text_cases {

// A random number: blanks, a sign now and then, 1 to 24 digits, leading
// zeros now and then, the separator anywhere or nowhere, sometimes an
// exponent.
inline std::string RandomText(std::mt19937_64 &random, char separator) {
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::string text(static_cast<std::size_t>(pick(3)), ' ');
    if (pick(3) == 0) text += pick(2) ? '-' : '+';
    const int digitCount = 1 + pick(24);
    const int point = pick(digitCount + 2) - 1;  // -1: none
    const int zeros = pick(4) == 0 ? pick(digitCount + 1) : 0;
    for (int d = 0; d < digitCount; ++d) {
        if (d == point) text += separator;
        text += d < zeros ? '0' : static_cast<char>('0' + pick(10));
    }
    if (point == digitCount) text += separator;
    if (pick(8) == 0) {
        text += 'e';
        text += std::to_string(pick(50) - 25);
    }
    text.append(static_cast<std::size_t>(pick(3)), ' ');
    return text;
}

// Calls check(text) for plain numbers (blanks, then digits with at most
// one separator) of 7 to 17 bytes in every layout: each count of leading
// blanks, the separator before any digit, after the last or nowhere; the
// digits all nines, all zeros, random, or random after leading zeros.
template <typename Check>
void ForPlainLayouts(std::mt19937_64 &random, char separator, Check check) {
    for (int length = 7; length <= 17; ++length)
        for (int blanks = 0; blanks < length; ++blanks) {
            const int numberLength = length - blanks;
            for (int point = -1; point < numberLength; ++point)  // -1: none
                for (int fill = 0; fill < 4; ++fill) {
                    std::string text(static_cast<std::size_t>(blanks), ' ');
                    const int zeros = fill == 3 ? static_cast<int>(random() % static_cast<unsigned>(numberLength)) : 0;
                    for (int i = 0; i < numberLength; ++i) {
                        if (i == point) text += separator;
                        else if (fill == 0) text += '9';
                        else if (fill == 1 || i < zeros) text += '0';
                        else text += static_cast<char>('0' + random() % 10);
                    }
                    check(text);
                }
        }
}

// Calls check(variant) for text with each of its bytes in turn replaced by
// each byte that could end, break or change a number, and with a blank or
// a sign added before and a blank after it.
template <typename Check>
void ForEachPlainVariant(const std::string &text, Check check) {
    static const char replacements[] = {'\0', '\t', ' ', '+', '-',    'e',    'E',    '.',   ',',
                                        '/',  ':',  '0', '9', '\x7F', '\x80', '\xAE', '\xFF'};
    for (std::size_t at = 0; at < text.size(); ++at)
        for (char replacement : replacements) {
            std::string variant = text;
            variant[at] = replacement;
            check(variant);
        }
    check(" " + text);
    check("-" + text);
    check("+" + text);
    check(text + " ");
}

// Returns floor(a * b / 2^shift) when it fits 64 bits (1 <= shift <= 127),
// else sets fits to false.
inline std::uint64_t ShiftedProduct(std::uint64_t a, std::uint64_t b, int shift, bool &fits) {
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh, highLow = aHigh * bLow;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    const std::uint64_t low = (middle << 32) | (lowLow & 0xFFFFFFFFu);
    const std::uint64_t high = aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
    fits = true;
    if (shift >= 64) return high >> (shift - 64);
    if ((high >> shift) != 0) fits = false;
    return (low >> shift) | (high << (64 - shift));
}

// Calls check(text) for digits / 10^scale at, and two units either side
// of, the midpoint above a random double, for every scale from 1 to 19 and
// 16 to 19 digits: where rounding to the 64-bit mantissa first can give
// another double than rounding once. perScale doubles per scale.
template <typename Check>
void ForMidpointTexts(std::mt19937_64 &random, int perScale, Check check) {
    std::uint64_t power = 1;
    for (int scale = 1; scale <= 19; ++scale) {
        power *= 10;
        for (int i = 0; i < perScale; ++i) {
            // A double whose digits at this scale have 16 to 19 digits.
            const int digitCount = 16 + static_cast<int>(random() % 4);
            const double low = std::pow(10.0, digitCount - 1 - scale);
            const double below = low * (1 + static_cast<double>(random() % 8000) / 1000);
            std::uint64_t bits = 0;
            std::memcpy(&bits, &below, sizeof bits);
            const int exponent = static_cast<int>(bits >> 52) - 1075;  // below = significand * 2^exponent
            const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
            // The midpoint above is (2 * significand + 1) * 2^(exponent - 1):
            // its digits at this scale, rounded down.
            const int shift = 1 - exponent;
            if (shift <= 0 || shift >= 128) continue;
            bool fits = true;
            const std::uint64_t digits = ShiftedProduct(2 * significand + 1, power, shift, fits);
            if (!fits || digits < 2 || digits > UINT64_MAX - 2) continue;
            for (std::uint64_t candidate = digits - 2; candidate <= digits + 2; ++candidate) {
                // The digits with the separator before the last `scale`.
                char plain[24];
                std::snprintf(plain, sizeof plain, "%0*llu", scale + 1, static_cast<unsigned long long>(candidate));
                const std::size_t length = std::strlen(plain);
                const std::size_t whole = length - static_cast<std::size_t>(scale);
                check(std::string(plain, whole) + "." + std::string(plain + whole));
            }
        }
    }
}

}  // namespace real_text_cases
