// Character tests, the decimal-number scanner and powers of ten shared by
// the field readers (FieldText.cpp, ParseNumbers.cpp) and the "yearly.plt"
// reader (Sunspot.cpp). Internal to the fields layer.
#pragma once

#include <cstdint>
#include <limits>

// ---- Characters ------------------------------------------------------------

// The highest code that counts as a blank: blank, tab, line ends and every
// other control character lie at or below it.
constexpr int LastBlankCode = 32;

// Returns true for a character code of 0 to 32. A negative code (no
// character, such as the end of the data) is no blank.
constexpr bool IsBlankCode(int code) { return code >= 0 && code <= LastBlankCode; }

// Returns true for a single-byte character of code 0 to 32; codes 128 and
// above are characters like any other.
constexpr bool IsBlankOrControl(char c) { return IsBlankCode(static_cast<unsigned char>(c)); }

constexpr bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// ---- Decimal numbers ---------------------------------------------------------

// What a digit left over does once the exponent has reached its limit.
enum class ExponentPastLimit {
    Fails,      // the text fails: the field reader's "1e5000"
    Saturates,  // the exponent stays at the limit
};

// What differs between the readers of decimal numbers; everything else is
// one syntax: an optional "+" or "-" that does not end the text, digits,
// optionally the separator and more digits, optionally "e" or "E" with an
// optional sign and digits.
struct DecimalSyntax {
    char separator;               // the decimal separator
    bool blanksAround;            // blanks (code 32 only) may stand before and after
    bool mantissaRequired;        // a digit or the separator must stand before the exponent
    bool exponentDigitsRequired;  // otherwise "1e" and "1e+" read as exponent 0
    int exponentLimit;            // the exponent's digits are read while below this (Fails)
                                  // or held at it (Saturates)
    ExponentPastLimit pastLimit;
};

// A scanned number, not yet scaled: sign * mantissa * 10^(exponent - fractionDigits).
template <typename Real>
struct DecimalNumber {
    bool negative;
    Real mantissa;             // the digits accumulated one by one: value * 10 + digit
    long long fractionDigits;  // [0, text length]: digits after the separator
    int exponent;              // magnitude at most 10 * exponentLimit + 9
};

// Returns true and fills number when [cursor, end) is exactly one number of
// syntax; returns false, number untouched, otherwise. Real is the type the
// digits accumulate in (long double for the fields, double for the file).
// With the fields' syntax "  -12.5e1 " gives {negative, 125, 1, 1}.
template <typename Real>
bool ScanDecimal(const char *cursor, const char *const end, const DecimalSyntax &syntax, DecimalNumber<Real> &number) {
    DecimalNumber<Real> scanned{false, 0, 0, 0};

    // Leading blanks, then an optional sign that must not end the text.
    if (syntax.blanksAround)
        while (cursor < end && *cursor == ' ') ++cursor;
    if (cursor < end && (*cursor == '+' || *cursor == '-')) {
        scanned.negative = *cursor == '-';
        if (++cursor == end) return false;
    }

    // Digits, optionally the separator and more digits. They accumulate in
    // an integer while every sum is one that Real holds exactly, and in Real
    // from there on: the same sums as in Real all the way, only faster.
    constexpr int RealDigits = std::numeric_limits<Real>::digits;
    constexpr std::uint64_t ExactLimit =
        RealDigits >= 64 ? (UINT64_MAX - 9) / 10 : ((std::uint64_t{1} << RealDigits) - 9) / 10;
    std::uint64_t exact = 0;  // [0, 10 * ExactLimit + 9]
    bool inReal = false;
    const auto addDigit = [&](char digit) {
        if (!inReal) {
            if (exact <= ExactLimit) {
                exact = exact * 10 + static_cast<std::uint64_t>(digit - '0');
                return;
            }
            scanned.mantissa = static_cast<Real>(exact);
            inReal = true;
        }
        scanned.mantissa = scanned.mantissa * 10 + (digit - '0');
    };
    const char *const mantissaStart = cursor;
    while (cursor < end && IsDecimalDigit(*cursor)) addDigit(*cursor++);
    if (cursor < end && *cursor == syntax.separator) {
        ++cursor;
        while (cursor < end && IsDecimalDigit(*cursor)) {
            addDigit(*cursor++);
            ++scanned.fractionDigits;
        }
    }
    if (syntax.mantissaRequired && cursor == mantissaStart) return false;
    if (!inReal) scanned.mantissa = static_cast<Real>(exact);

    // Optional exponent, its magnitude read up to the limit.
    if (cursor < end && (*cursor == 'e' || *cursor == 'E')) {
        ++cursor;
        bool negativeExponent = false;
        if (cursor < end && (*cursor == '+' || *cursor == '-')) negativeExponent = *cursor++ == '-';
        if (syntax.exponentDigitsRequired && (cursor == end || !IsDecimalDigit(*cursor))) return false;
        int exponent = 0;  // [0, 10 * exponentLimit + 9]
        if (syntax.pastLimit == ExponentPastLimit::Fails) {
            while (cursor < end && IsDecimalDigit(*cursor) && exponent < syntax.exponentLimit)
                exponent = exponent * 10 + (*cursor++ - '0');
            if (cursor < end && IsDecimalDigit(*cursor)) return false;
        } else {
            for (; cursor < end && IsDecimalDigit(*cursor); ++cursor) {
                exponent = exponent * 10 + (*cursor - '0');
                if (exponent > syntax.exponentLimit) exponent = syntax.exponentLimit;
            }
        }
        scanned.exponent = negativeExponent ? -exponent : exponent;
    }

    // Trailing blanks, and then the text must end.
    if (syntax.blanksAround)
        while (cursor < end && *cursor == ' ') ++cursor;
    if (cursor != end) return false;
    number = scanned;
    return true;
}

// ---- Powers of ten -----------------------------------------------------------

// 10^0 .. 10^31 in the extended type. Up to 10^27 they are exact
// (5^27 < 2^64); the rest are the correctly rounded literals, the same on
// every target with the 64-bit-mantissa type. Up to 10^22 each is a double
// as well (5^22 < 2^53).
// clang-format off
inline constexpr long double SmallPowersOfTen[] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L,
};
// clang-format on
// 10^32, 10^64, ... 10^4096: one per bit of the power from bit 5 on.
inline constexpr long double LargePowersOfTen[] = {
    1e32L, 1e64L, 1e128L, 1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L,
};
constexpr int LargestPowerOfTen = 4096;      // what PowerOfTen takes
constexpr int LargestExactDoublePower = 22;  // 10^22 is the last power a double holds exactly
static_assert(sizeof SmallPowersOfTen / sizeof SmallPowersOfTen[0] == 32);
static_assert(sizeof LargePowersOfTen / sizeof LargePowersOfTen[0] == 8);
static_assert(std::numeric_limits<long double>::digits >= 64, "the readers need the 64-bit-mantissa extended type");
static_assert(std::numeric_limits<double>::digits == 53);

// Returns 10^power for 0 <= power <= 4096, the same on every platform: the
// table value for the low five bits, times the large powers in ascending
// order, each product rounded to the extended type. Up to 10^31 it is the
// table value itself, with no arithmetic. PowerOfTen(3) is 1000.
inline long double PowerOfTen(int power) {
    long double result = SmallPowersOfTen[power & 31];
    for (int bit = 0; bit < 8; ++bit)
        if ((power >> (bit + 5)) & 1) result *= LargePowersOfTen[bit];
    return result;
}
