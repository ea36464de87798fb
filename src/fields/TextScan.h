// Character tests, the decimal-number scanner and powers of ten shared by
// the field readers (FieldText.cpp, ParseNumbers.cpp), the "yearly.plt"
// reader (Sunspot.cpp) and, for its powers of ten, the writer of reals
// (FormatText.cpp). Internal to the fields layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// 10^0 .. 10^19: every power of ten that a 64-bit unsigned integer holds.
inline constexpr std::uint64_t IntegerPowersOfTen[] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};
static_assert(sizeof IntegerPowersOfTen / sizeof IntegerPowersOfTen[0] == 20);

// ---- Decimal numbers ---------------------------------------------------------

// The scanner is inlined where it is called, so that its syntax becomes
// constants there and its digit runs cost no call; its rare paths stay out
// of line.
#if defined(__GNUC__) || defined(__clang__)
#define ZV_SCANNER_INLINE inline __attribute__((always_inline))
#define ZV_SCANNER_OUTLINE __attribute__((noinline))
#else
#define ZV_SCANNER_INLINE inline
#define ZV_SCANNER_OUTLINE
#endif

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
// While every sum of the accumulation is one that Real holds exactly, the
// digits stay the integer `digits` and `mantissa` is not set; Mantissa()
// gives the value either way.
template <typename Real>
struct DecimalNumber {
    bool negative;
    bool exact;                // the digits are the integer `digits`
    std::uint64_t digits;      // while exact: the digits as an integer
    Real mantissa;             // otherwise: the digits accumulated one by one, value * 10 + digit
    long long fractionDigits;  // [0, text length]: digits after the separator
    int exponent;              // magnitude at most 10 * exponentLimit + 9

    Real Mantissa() const { return exact ? static_cast<Real>(digits) : mantissa; }
};

// The accumulation of the digits: in an integer while every sum is one that
// Real holds exactly, and in Real from there on (value * 10 + digit): the
// same sums as in Real all the way, only faster.
template <typename Real>
struct DigitAccumulator {
    static constexpr int RealDigits = std::numeric_limits<Real>::digits;
    static constexpr std::uint64_t ExactLimit =
        RealDigits >= 64 ? (UINT64_MAX - 9) / 10 : ((std::uint64_t{1} << RealDigits) - 9) / 10;

    // Returns how many digits, whatever they are, always accumulate in the
    // integer: the largest n with 10^(n-1) - 1 <= ExactLimit (19 for the
    // 64-bit mantissa, 15 for double). So does any run of digits that
    // keeps the sum below 10^n.
    static constexpr int CountSafeDigits() {
        int count = 1;
        for (std::uint64_t largest = 9; largest <= ExactLimit; largest = largest * 10 + 9) ++count;
        return count;
    }
    static constexpr int SafeDigits = CountSafeDigits();
    static_assert(SafeDigits >= 8 && SafeDigits <= 19);

    std::uint64_t exact = 0;  // [0, 10 * ExactLimit + 9]
    bool inReal = false;
    Real mantissa = 0;

    void AddDigit(char digit) {
        if (!inReal) {
            if (exact <= ExactLimit) {
                exact = exact * 10 + static_cast<std::uint64_t>(digit - '0');
                return;
            }
            mantissa = static_cast<Real>(exact);
            inReal = true;
        }
        mantissa = mantissa * 10 + (digit - '0');
    }
};

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define ZV_DIGIT_WORDS 1

// Returns the 8 bytes from p as a word, p[0] in the lowest byte.
inline std::uint64_t LoadWord(const char *p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Returns the 8 bytes from cursor (cursor < end), or, where fewer are left,
// the last 8 bytes of a view of at least 8 shifted so that the bytes from
// cursor on come lowest, zeros above them.
inline std::uint64_t DigitWindow(const char *cursor, const char *const end) {
    const std::ptrdiff_t left = end - cursor;
    return left >= 8 ? LoadWord(cursor) : LoadWord(end - 8) >> (8 * (8 - static_cast<int>(left)));
}

// The digits of a word of text: each byte less '0', and the count of bytes,
// from the lowest on, that are digits: [0, 8]. A byte is no digit when
// subtracting '0' borrows or adding 0x46 reaches bit 7 (or both: bytes of
// 0xBA and up); above the lowest such byte, borrows and carries from below
// may spoil the test, but those bytes are never counted.
struct DigitWord {
    std::uint64_t values;
    int count;
};
inline DigitWord SplitDigitWord(std::uint64_t word) {
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    const std::uint64_t values = word - '0' * Ones;
    const std::uint64_t marks = ((word + 0x46 * Ones) | values) & (0x80 * Ones);
    return {values, marks == 0 ? 8 : __builtin_ctzll(marks) >> 3};
}

// Returns the number that the lowest `count` digit values of a DigitWord
// spell, the lowest byte the first digit; 1 <= count <= 8. Pairs, then
// quadruples, then all eight are combined, one multiplication each.
inline std::uint64_t DigitWordValue(const DigitWord &digits) {
    // The digits up to the top byte; the bytes below them read as zeros.
    std::uint64_t value = digits.values << (8 * (8 - digits.count));
    value = (value * (10 * 256 + 1)) >> 8;                              // [0, 99] in every other byte
    value = ((value & 0x00FF00FF00FF00FFu) * (100 * 65536 + 1)) >> 16;  // [0, 9999] in every other pair
    return ((value & 0x0000FFFF0000FFFFu) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;  // [0, 99999999]
}
#endif

// How a digit run is read: in the integer alone, failing at a digit the
// integer cannot take (the common numbers need no floating-point register
// at all then), or with Real from there on.
enum class DigitMode { IntegerOnly, WithReal };

// Where a run of digits read in the integer ends (null at a digit that the
// integer cannot take), and the sum.
struct IntegerRun {
    const char *end;
    std::uint64_t exact;
};

// Reads the run of digits at cursor into the integer exact: the general
// case, out of line. begin is the start of the view: a window of 8 bytes
// may be read from anywhere in [begin, end), never outside.
template <typename Real>
ZV_SCANNER_OUTLINE IntegerRun ReadLongDigitRun(const char *const begin, const char *cursor, const char *const end,
                                               std::uint64_t exact) {
    using Accumulator = DigitAccumulator<Real>;
#ifdef ZV_DIGIT_WORDS
    // Up to 8 digits at a time while the sum stays below 10^SafeDigits, so
    // that every partial sum the digits one by one would make fits the
    // integer; a window that reaches the end of the view is the last 8
    // bytes of the view, shifted so that the zeros above end the run.
    if (end - begin >= 8) {
        while (cursor < end) {
            const DigitWord word = SplitDigitWord(DigitWindow(cursor, end));
            if (exact >= IntegerPowersOfTen[Accumulator::SafeDigits - word.count]) break;
            if (word.count == 0) return {cursor, exact};
            exact = exact * IntegerPowersOfTen[word.count] + DigitWordValue(word);
            cursor += word.count;
            if (word.count < 8) return {cursor, exact};
        }
    }
#else
    static_cast<void>(begin);
#endif
    // One digit at a time, each sum checked.
    for (; cursor < end && IsDecimalDigit(*cursor); ++cursor) {
        if (exact > Accumulator::ExactLimit) return {nullptr, exact};
        exact = exact * 10 + static_cast<std::uint64_t>(*cursor - '0');
    }
    return {cursor, exact};
}

// Reads the run of digits at cursor into digits; returns where it ends, or
// null in IntegerOnly at a digit that the integer cannot take. begin is the
// start of the view, as for ReadLongDigitRun.
template <DigitMode Mode, typename Real>
ZV_SCANNER_INLINE const char *ReadDigitRun(const char *const begin, const char *cursor, const char *const end,
                                           DigitAccumulator<Real> &digits) {
    if constexpr (Mode == DigitMode::WithReal) {
        static_cast<void>(begin);
        for (; cursor < end && IsDecimalDigit(*cursor); ++cursor) digits.AddDigit(*cursor);
        return cursor;
    } else {
        // A view of fewer than 8 bytes holds fewer than 8 digits, which
        // always fit the integer: SafeDigits is at least 8.
        if (end - begin < 8) {
            for (; cursor < end && IsDecimalDigit(*cursor); ++cursor)
                digits.exact = digits.exact * 10 + static_cast<std::uint64_t>(*cursor - '0');
            return cursor;
        }
#ifdef ZV_DIGIT_WORDS
        // The common run, straight: fewer than 8 digits, all in one window.
        // (A first run, from 0, always fits.)
        if (cursor < end) {
            const DigitWord word = SplitDigitWord(DigitWindow(cursor, end));
            if (word.count < 8 &&
                (digits.exact == 0 ||
                 digits.exact < IntegerPowersOfTen[DigitAccumulator<Real>::SafeDigits - word.count])) {
                if (word.count != 0)
                    digits.exact = digits.exact * IntegerPowersOfTen[word.count] + DigitWordValue(word);
                return cursor + word.count;
            }
        }
#endif
        const IntegerRun run = ReadLongDigitRun<Real>(begin, cursor, end, digits.exact);
        digits.exact = run.exact;
        return run.end;
    }
}

// What one pass of the scanner finds.
enum class ScanResult { Read, Failed, NeedsReal };

// The scanner in one digit mode; ScanDecimal below tells what it does.
template <DigitMode Mode, typename Real>
ZV_SCANNER_INLINE ScanResult ScanDecimalIn(const char *cursor, const char *const end, const DecimalSyntax &syntax,
                                           DecimalNumber<Real> &number) {
    const char *const begin = cursor;
    bool negative = false;
    long long fractionDigits = 0;
    int exponent = 0;

    // Leading blanks, then an optional sign that must not end the text.
    if (syntax.blanksAround)
        while (cursor < end && *cursor == ' ') ++cursor;
    if (cursor < end && (*cursor == '+' || *cursor == '-')) {
        negative = *cursor == '-';
        if (++cursor == end) return ScanResult::Failed;
    }

    // Digits, optionally the separator and more digits.
    DigitAccumulator<Real> digits;
    const char *const mantissaStart = cursor;
    cursor = ReadDigitRun<Mode>(begin, cursor, end, digits);
    if (cursor == nullptr) return ScanResult::NeedsReal;
    if (cursor < end && *cursor == syntax.separator) {
        const char *const fractionStart = ++cursor;
        cursor = ReadDigitRun<Mode>(begin, cursor, end, digits);
        if (cursor == nullptr) return ScanResult::NeedsReal;
        fractionDigits = cursor - fractionStart;
    }
    if (syntax.mantissaRequired && cursor == mantissaStart) return ScanResult::Failed;

    // Optional exponent, its magnitude read up to the limit.
    if (cursor < end && (*cursor == 'e' || *cursor == 'E')) {
        ++cursor;
        bool negativeExponent = false;
        if (cursor < end && (*cursor == '+' || *cursor == '-')) negativeExponent = *cursor++ == '-';
        if (syntax.exponentDigitsRequired && (cursor == end || !IsDecimalDigit(*cursor))) return ScanResult::Failed;
        int magnitude = 0;  // [0, 10 * exponentLimit + 9]
        if (syntax.pastLimit == ExponentPastLimit::Fails) {
            while (cursor < end && IsDecimalDigit(*cursor) && magnitude < syntax.exponentLimit)
                magnitude = magnitude * 10 + (*cursor++ - '0');
            if (cursor < end && IsDecimalDigit(*cursor)) return ScanResult::Failed;
        } else {
            for (; cursor < end && IsDecimalDigit(*cursor); ++cursor) {
                magnitude = magnitude * 10 + (*cursor - '0');
                if (magnitude > syntax.exponentLimit) magnitude = syntax.exponentLimit;
            }
        }
        exponent = negativeExponent ? -magnitude : magnitude;
    }

    // Trailing blanks, and then the text must end.
    if (syntax.blanksAround)
        while (cursor < end && *cursor == ' ') ++cursor;
    if (cursor != end) return ScanResult::Failed;
    // Member by member: the mantissa in Real is copied only where it is set.
    number.negative = negative;
    number.exact = !digits.inReal;
    number.digits = digits.exact;
    if constexpr (Mode == DigitMode::WithReal)
        if (digits.inReal) number.mantissa = digits.mantissa;
    number.fractionDigits = fractionDigits;
    number.exponent = exponent;
    return ScanResult::Read;
}

// The scanner with Real, out of line: only numbers of about 20 digits and
// more need it.
template <typename Real>
ZV_SCANNER_OUTLINE bool ScanDecimalWithReal(const char *cursor, const char *const end, const DecimalSyntax &syntax,
                                            DecimalNumber<Real> &number) {
    return ScanDecimalIn<DigitMode::WithReal>(cursor, end, syntax, number) == ScanResult::Read;
}

// Returns true and fills number when [cursor, end) is exactly one number of
// syntax; returns false, number untouched, otherwise. Real is the type the
// digits accumulate in (long double for the fields, double for the file).
// With the fields' syntax "  -12.5e1 " gives negative, the exact digits 125,
// fractionDigits 1 and exponent 1.
template <typename Real>
ZV_SCANNER_INLINE bool ScanDecimal(const char *cursor, const char *const end, const DecimalSyntax &syntax,
                                   DecimalNumber<Real> &number) {
    const ScanResult result = ScanDecimalIn<DigitMode::IntegerOnly>(cursor, end, syntax, number);
    if (result != ScanResult::NeedsReal) return result == ScanResult::Read;
    return ScanDecimalWithReal(cursor, end, syntax, number);
}
