// ParseInteger and ParseReal: the readers of the numbers that the user types.
// Both read only inside the view they are given, whatever bytes it holds,
// and fail with ConversionError unless the whole text is a number.
#include "fields/FieldText.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fields/TextScan.h"
#include "fields/WideProduct.h"
#include "mCalendar/mCalendar.h"

namespace {

// Returns the value of a hexadecimal digit, or -1.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Exponent reading stops once its value reaches this; a digit left over fails.
constexpr int ExponentStop = 500;

constexpr int LargestPower = 8191;  // what the two power tables reach

// Returns mantissa * 10^scale, or an infinity when it overflows.
long double ScaleByPowerOfTen(long double mantissa, long long scale) {
    constexpr int Step = LargestPowerOfTen;
    if (scale >= 0) {
        if (scale > LargestPower) return std::numeric_limits<long double>::infinity();
        // Above 4096 the power itself overflows unless the mantissa is small.
        long double result = mantissa;
        while (scale > Step) {
            result *= PowerOfTen(Step);
            scale -= Step;
        }
        return result * PowerOfTen(static_cast<int>(scale));
    }
    // Divide by the exact powers rather than multiply by inexact reciprocals;
    // in steps, so that a large mantissa with a very small scale survives.
    long double result = mantissa;
    long long remaining = -scale;
    while (remaining > Step && result != 0) {
        result /= PowerOfTen(Step);
        remaining -= Step;
    }
    if (result == 0) return result;
    return result / PowerOfTen(static_cast<int>(remaining));
}

#if defined(__i386__) && (defined(__GNUC__) || defined(__clang__))
// On 32-bit x86 the extended type lives in the x87 unit, whose precision
// the process sets: hosts built with some Windows compilers run it at 53
// bits. The reader sets 64-bit precision and round-to-nearest for its own
// arithmetic and then restores what it found, so its results do not depend
// on the host.
using FpuControl = unsigned short;
FpuControl EnterExtendedPrecision() {
    FpuControl saved = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(saved));
    // Precision control (bits 8-9) = 11: 64 bits; rounding (bits 10-11) = 00.
    FpuControl extended = static_cast<FpuControl>((saved & ~0x0F00u) | 0x0300u);
    __asm__ __volatile__("fldcw %0" : : "m"(extended));
    return saved;
}
void LeaveExtendedPrecision(FpuControl saved) { __asm__ __volatile__("fldcw %0" : : "m"(saved)); }
#else
using FpuControl = int;
FpuControl EnterExtendedPrecision() { return 0; }
void LeaveExtendedPrecision(FpuControl) {}
#endif

// The syntax of a typed real: blanks around it, the locale's separator, a
// digit or the separator before any exponent, whose digits may be missing.
DecimalSyntax FieldRealSyntax() {
    return DecimalSyntax{DecimalSeparator, true, true, false, ExponentStop, ExponentPastLimit::Fails};
}

// The value of a scanned number in the extended type. Returns false where
// it lies beyond the extended range.
bool ExtendedValue(const DecimalNumber<long double> &number, long double &value) {
    // Overflow while accumulating (only a text of thousands of digits) fails.
    const long double mantissa = number.Mantissa();
    if (!std::isfinite(mantissa)) return false;
    long double result = 0;
    if (mantissa != 0) {
        result = ScaleByPowerOfTen(mantissa, number.exponent - number.fractionDigits);
        if (!std::isfinite(result)) return false;
    }
    value = number.negative ? -result : result;
    return true;
}

// ---- The double of a quotient by a power of ten ---------------------------

// The reader keeps doubles as the extended value rounded to double: two
// roundings, first to the 64-bit mantissa, then to 53 bits. For a mantissa
// of at most 19 digits and a scale of 0 to -19 the routines below find
// that double with integers and one SSE division instead.

constexpr int LargestQuotientScale = 19;  // 10^19 is the last power an unsigned 64-bit integer holds

// 10^0 .. 10^19 as doubles, each exact (5^22 < 2^53).
constexpr auto ExactDoublePowers = [] {
    std::array<double, LargestQuotientScale + 1> powers{};
    for (int i = 0; i <= LargestQuotientScale; ++i)
        powers[static_cast<std::size_t>(i)] = static_cast<double>(SmallPowersOfTen[i]);
    return powers;
}();

// Returns value * 2^shift for 0 <= shift < 128; the caller knows it fits.
Wide ShiftedLeft(Wide value, int shift) {
    if (shift == 0) return value;
    if (shift >= 64) return {value.low << (shift - 64), 0};
    return {(value.high << shift) | (value.low >> (64 - shift)), value.low << shift};
}

// Returns floor(value / 2^shift) for 0 < shift < 64.
Wide ShiftedRight(Wide value, int shift) {
    return {value.high >> shift, (value.low >> shift) | (value.high << (64 - shift))};
}

bool IsLess(Wide a, Wide b) { return a.high < b.high || (a.high == b.high && a.low < b.low); }

// Returns a - b for a >= b.
Wide Difference(Wide a, Wide b) { return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low}; }

// What the check of a candidate double finds.
enum class Candidate {
    Good,     // both roundings give it
    Below,    // the quotient lies more than half a unit above it: the next double up is nearer
    Above,    // the quotient lies more than half a unit below it
    Unclear,  // too near a midpoint, or the binade below: the extended path decides
};

// Checks the positive normal double candidate against digits / 10^scale
// (1 <= scale <= 19), exactly. With candidate = M * 2^e (M of 53 bits), the
// quotient is (M + r / D) * 2^e, where, with the powers of two that make
// both integers, r = digits * 2^-e - M * 10^scale and D = 10^scale (e < 0),
// or r = digits - M * 10^scale * 2^e and D = 10^scale * 2^e (e >= 0).
// Good takes |r| / D < 1/2 - 2^-11: then the quotient is more than 2^-11
// of a unit from either midpoint, twice the most that rounding to 64 bits
// moves it (half its unit, 2^-12 of the double's), so that rounding leaves
// it on the same side of every midpoint and both roundings give candidate.
// Every quantity is below 2^118: the candidate is within 2 units of the
// quotient, so digits * 2^-e is about M * 10^scale < 2^53 * 10^19.
Candidate CheckQuotient(std::uint64_t digits, int scale, double candidate) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &candidate, sizeof bits);
    constexpr std::uint64_t Hidden = std::uint64_t{1} << 52;
    const std::uint64_t significand = (bits & (Hidden - 1)) | Hidden;  // M: [2^52, 2^53)
    const int exponent = static_cast<int>(bits >> 52) - 1075;          // e: [-116, 11]
    const std::uint64_t power = IntegerPowersOfTen[scale];
    const int left = exponent < 0 ? -exponent : 0;
    const int right = exponent > 0 ? exponent : 0;
    const Wide quotientPart = ShiftedLeft({0, digits}, left);                        // digits * 2^-e
    const Wide candidatePart = ShiftedLeft(WideProduct(significand, power), right);  // M * 10^scale * 2^e
    const Wide unit = ShiftedLeft({0, power}, right);                                // D: < 2^75
    const bool below = IsLess(candidatePart, quotientPart);                          // r > 0
    const Wide remainder = below ? Difference(quotientPart, candidatePart) : Difference(candidatePart, quotientPart);
    const Wide twice = ShiftedLeft(remainder, 1);  // 2 |r|
    if (!IsLess(twice, unit)) {
        if (IsLess(unit, twice)) return below ? Candidate::Below : Candidate::Above;
        return Candidate::Unclear;  // the quotient is a midpoint
    }
    // Below a power of two the units are half as large: not checked here.
    if (!below && significand == Hidden && (remainder.high | remainder.low) != 0) return Candidate::Unclear;
    // 1 - 2 |r| / D must exceed 2^-10.
    return IsLess(ShiftedRight(unit, 10), Difference(unit, twice)) ? Candidate::Good : Candidate::Unclear;
}

// Returns true for the quotients that one division gives: digits below
// 2^50 and a scale of 0 to 4. Both operands are exact, so the division is
// correctly rounded, and it is also what the two roundings give. The
// quotient x is below 2^50, so its unit u is at most 2^-3 and 2^scale
// divides 2/u: x * 2/u is an integer over 5^scale, while a midpoint m
// between doubles has m * 2/u odd. So |x - m| is 0, where both roundings
// go to the even neighbour, or at least u / (2 * 5^4) = u/1250, more than
// the u/4096 that rounding to 64 bits moves x. The digits come as a
// double; where they are too many for one they are rounded, which leaves
// them on the same side of 2^50.
constexpr bool IsShortQuotient(double digits, int scale) {
    constexpr double ShortLimit = 0x1p50;
    constexpr int ShortScale = 4;
    return scale <= ShortScale && digits < ShortLimit;
}

// Returns digits / 10^scale for IsShortQuotient(digits, scale), scale >= 0.
inline double ShortQuotient(double digits, int scale) {
    return digits / ExactDoublePowers[static_cast<std::size_t>(scale)];
}

// Returns true and sets value to digits / 10^scale (0 <= scale <= 19)
// rounded to the 64-bit mantissa and then to double, positive; returns false
// where only the extended arithmetic can tell (rare: a quotient very near a
// midpoint between two doubles, or just below a power of two).
bool QuotientAsDouble(std::uint64_t digits, int scale, double &value) {
    // An integer (0 whatever the scale): the first rounding is exact, the
    // second the conversion.
    const double rounded = static_cast<double>(digits);
    if (scale == 0 || digits == 0) {
        value = rounded;
        return true;
    }
    if (IsShortQuotient(rounded, scale)) {
        value = ShortQuotient(rounded, scale);
        return true;
    }
    const double divisor = ExactDoublePowers[static_cast<std::size_t>(scale)];
    // Otherwise the exact check, with one step to the neighbour: from 2^53
    // on the digits are rounded before the division, and the quotient may
    // be a unit off.
    double candidate = rounded / divisor;
    for (int step = 0; step < 2; ++step) {
        const Candidate found = CheckQuotient(digits, scale, candidate);
        if (found == Candidate::Good) {
            value = candidate;
            return true;
        }
        if (found == Candidate::Unclear) return false;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &candidate, sizeof bits);
        bits = found == Candidate::Below ? bits + 1 : bits - 1;
        std::memcpy(&candidate, &bits, sizeof bits);
    }
    return false;
}

// The double of a scanned number of QuotientAsDouble's range. Returns false
// where QuotientAsDouble cannot tell, and for any other number.
bool FastDouble(const DecimalNumber<long double> &number, double &value) {
    const long long scale = number.exponent - number.fractionDigits;
    if (!number.exact || scale > 0 || scale < -LargestQuotientScale) return false;
    double magnitude = 0;
    if (!QuotientAsDouble(number.digits, static_cast<int>(-scale), magnitude)) return false;
    value = number.negative ? -magnitude : magnitude;
    return true;
}

#if defined(__GNUC__) || defined(__clang__)
#define ZV_OUT_OF_LINE __attribute__((noinline))
#else
#define ZV_OUT_OF_LINE
#endif

// Returns true and sets value to the double of a scanned number read in the
// extended type: its value rounded, held to an infinity beyond the double
// range; returns false beyond the extended range.
bool ExtendedAsDouble(const DecimalNumber<long double> &number, double &value) {
    long double extended = 0;
    if (!ExtendedValue(number, extended)) return false;
    constexpr long double Largest = std::numeric_limits<double>::max();
    if (extended > Largest) value = std::numeric_limits<double>::infinity();
    else if (extended < -Largest) value = -std::numeric_limits<double>::infinity();
    else value = static_cast<double>(extended);
    return true;
}

// The same for a number whose digits are an integer, given by its parts.
// Out of line, and by value: the common texts never come here, and their
// reading then keeps every value in registers.
ZV_OUT_OF_LINE bool DigitsAsDouble(bool negative, std::uint64_t digits, long long fractionDigits, int exponent,
                                   double &value) {
    DecimalNumber<long double> number{};
    number.negative = negative;
    number.exact = true;
    number.digits = digits;
    number.fractionDigits = fractionDigits;
    number.exponent = exponent;
    return ExtendedAsDouble(number, value);
}

// The same for a text whose digits need the extended type as they are
// accumulated (about 20 digits and more): scanned again with it.
ZV_OUT_OF_LINE bool ReadExtendedAsDouble(std::string_view text, double &value) {
    DecimalNumber<long double> number{};
    return ScanDecimalWithReal(text.data(), text.data() + text.size(), FieldRealSyntax(), number) &&
           ExtendedAsDouble(number, value);
}

// ---- Plain texts of at least 8 bytes, by two digit words ---------------------

// Most texts the reader sees are a plain number like "2398126.7130" or
// " 2451545.0000": blanks, fewer than 8 digits, the separator, at most 8
// digits, and nothing after them. Each digit run is then one window of 8
// bytes, as the scanner reads it, without the scanner's other cases. The
// first window does not depend on the text's length, so that its digits
// are valued while the length (found from the terminator) is still coming.

// The digits and scale of a plain text: digits / 10^fractionDigits.
struct PlainDecimal {
    std::uint64_t digits;  // [0, 10^15)
    int fractionDigits;    // [0, 8]
};

#ifdef ZV_DIGIT_WORDS
// Returns the number that the digits of a window spell, 0 for none.
inline std::uint64_t RunValue(const DigitWord &run) { return run.count == 0 ? 0 : DigitWordValue(run); }

// Returns true and sets number when text, of 8 bytes or more, is a plain
// number: blanks, then fewer than 8 digits, optionally the separator and at
// most 8 digits, at least a digit or the separator, to the end; returns
// false for any other text, which the scanner reads (a sign, an exponent,
// blanks after the number, longer digit runs). A text accepted here gives
// the scanner's digits and scale: "  125.50" gives 12550 and 2, "  12345."
// 12345 and 0, "       ." 0 and 0. Only bytes of the text are loaded.
ZV_SCANNER_INLINE bool ReadPlainDecimal(std::string_view text, char separator, PlainDecimal &number) {
    constexpr std::size_t Shortest = 8;  // a window of 8 bytes lies in the text wherever it starts
    // The separators of the locales, "." and ",", play no other part in
    // the syntax; any other (a digit, a blank, a sign) is left to the scanner.
    if (text.size() < Shortest || (separator != '.' && separator != ',')) return false;
    const char *cursor = text.data();
    const char *const end = cursor + text.size();
    while (cursor < end && *cursor == ' ') ++cursor;
    if (cursor == end) return false;

    // The whole digits: one window, fewer than 8 of them.
    const DigitWord whole = SplitDigitWord(DigitWindow(cursor, end));
    if (whole.count == 8) return false;
    cursor += whole.count;
    number.digits = RunValue(whole);  // [0, 10^7)
    number.fractionDigits = 0;
    if (cursor == end) return true;
    if (*cursor != separator) return false;
    if (++cursor == end) return true;

    // The digits after the separator: one window, which must end the text.
    const DigitWord fraction = SplitDigitWord(DigitWindow(cursor, end));
    if (cursor + fraction.count != end) return false;
    number.digits = number.digits * IntegerPowersOfTen[fraction.count] + RunValue(fraction);  // [0, 10^15)
    number.fractionDigits = fraction.count;
    return true;
}
#else
// Without the digit words the scanner reads every text.
bool ReadPlainDecimal(std::string_view, char, PlainDecimal &) { return false; }
#endif

// The double of a plain text outside the short quotients, from its
// digits and scale, as the scanner's number would give it.
ZV_OUT_OF_LINE bool PlainAsDouble(std::uint64_t digits, int fractionDigits, double &value) {
    const FpuControl saved = EnterExtendedPrecision();
    double result = 0;
    const bool read =
        QuotientAsDouble(digits, fractionDigits, result) || DigitsAsDouble(false, digits, fractionDigits, 0, result);
    LeaveExtendedPrecision(saved);
    if (read) value = result;
    return read;
}

// The double of any text, scanned: the digits in the integer first; a
// number that the short path cannot tell is scaled in the extended type,
// one whose digits need it is read again with it.
ZV_OUT_OF_LINE bool ScanAsDouble(std::string_view text, double &value) {
    const FpuControl saved = EnterExtendedPrecision();
    DecimalNumber<long double> number{};
    double result = 0;
    bool read = false;
    switch (ScanDecimalIn<DigitMode::IntegerOnly>(text.data(), text.data() + text.size(), FieldRealSyntax(), number)) {
    case ScanResult::Failed: break;
    case ScanResult::Read:
        read = FastDouble(number, result) ||
               DigitsAsDouble(number.negative, number.digits, number.fractionDigits, number.exponent, result);
        break;
    case ScanResult::NeedsReal: read = ReadExtendedAsDouble(text, result); break;
    }
    LeaveExtendedPrecision(saved);
    if (read) value = result;
    return read;
}

}  // namespace

// Returns the 32-bit integer written in text: leading blanks (code 32),
// then either "$", "x", "X", "0x" or "0X" and 1 or more hexadecimal digits
// (all 32 bits, so "$FFFFFFFF" gives -1), or an optional sign and decimal
// digits in -2147483648..2147483647. The digits must end the text.
// ParseInteger(" -0044") gives -44. Fails with ConversionError on anything
// else: "", "-", "12 ", "-$10", "2147483648", a tab before the digits.
std::int32_t ParseInteger(std::string_view text) {
    const char *cursor = text.data();
    const char *const end = cursor + text.size();
    while (cursor < end && *cursor == ' ') ++cursor;
    if (cursor == end) throw ConversionError();

    std::int32_t result = 0;
    const bool hexadecimal = *cursor == '$' || *cursor == 'x' || *cursor == 'X' ||
                             (*cursor == '0' && end - cursor >= 2 && (cursor[1] == 'x' || cursor[1] == 'X'));
    if (hexadecimal) {
        cursor += *cursor == '0' ? 2 : 1;
        if (cursor == end) throw ConversionError();
        std::uint64_t value = 0;  // [0, 2^32)
        for (; cursor < end; ++cursor) {
            const int digit = HexDigitValue(*cursor);
            if (digit < 0) throw ConversionError();
            value = value * 16 + static_cast<std::uint64_t>(digit);
            if (value > 0xFFFFFFFFu) throw ConversionError();
        }
        // The upper half of the 32 bits reads as negative numbers.
        result = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    } else {
        bool negative = false;
        if (*cursor == '+' || *cursor == '-') {
            negative = *cursor == '-';
            ++cursor;
        }
        if (cursor == end) throw ConversionError();
        constexpr std::uint64_t Limit = 2147483648u;  // the magnitude of the smallest value
        std::uint64_t magnitude = 0;                  // [0, Limit]
        for (; cursor < end; ++cursor) {
            if (!IsDecimalDigit(*cursor)) throw ConversionError();
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(*cursor - '0');
            if (magnitude > Limit) throw ConversionError();
        }
        if (!negative && magnitude == Limit) throw ConversionError();
        result = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                          : static_cast<std::int32_t>(magnitude);
    }
    return result;
}

// Returns the real number written in text, in extended precision: leading
// blanks, an optional sign, digits with an optional DecimalSeparator and
// more digits (at least a digit or the separator), an optional "e"/"E" with
// an optional sign and digits, trailing blanks. ParseReal("  -12.5  ")
// gives -12.5; "." gives 0 and "1e" gives 1.
//
// The digits are accumulated one by one (value * 10 + digit), then scaled
// by 10^(exponent - digits after the separator), then negated for "-"; a
// zero mantissa gives 0 (-0 for "-") whatever its exponent. The exponent is
// read until its value reaches 500; a digit left over fails ("1e5000").
// Fails with ConversionError on any other character, on a value beyond the
// extended range (about 1.19e4932) and on a mantissa of more than about 4900
// digits. Values too small for the range read as tiny numbers or 0.
//
// The result may lie beyond the double range ("1e600"): callers that keep
// a double round it and check the range themselves.
long double ParseReal(std::string_view text) {
    long double value = 0;
    const FpuControl saved = EnterExtendedPrecision();
    DecimalNumber<long double> number{};
    const bool read =
        ScanDecimal(text.data(), text.data() + text.size(), FieldRealSyntax(), number) && ExtendedValue(number, value);
    LeaveExtendedPrecision(saved);
    if (!read) throw ConversionError();
    return value;
}

// Returns true and sets value to what ParseReal reads, rounded to double
// (to the nearest, ties to even), and to an infinity beyond the double
// range; returns false, value untouched, where ParseReal fails.
// ParseRealAsDouble(" 2451545.0000", jd) sets 2451545. Texts of at most 19
// digits with a scale of 0 to -19 ("2398126.7130", "-12.5", "125e-1") are
// read without the extended type, with the same result; plain ones
// ("2398126.7130", " 2451545.0000") without the scanner as well.
bool ParseRealAsDouble(std::string_view text, double &value) {
    // A plain text of the short quotients at once, then any other plain
    // text by its digits; every other text is scanned.
    PlainDecimal plain{};
    if (ReadPlainDecimal(text, DecimalSeparator, plain)) {
        const double digits = static_cast<double>(static_cast<std::int64_t>(plain.digits));  // exact: below 2^50
        if (IsShortQuotient(digits, plain.fractionDigits)) {
            value = ShortQuotient(digits, plain.fractionDigits);
            return true;
        }
        return PlainAsDouble(plain.digits, plain.fractionDigits, value);
    }
    return ScanAsDouble(text, value);
}
