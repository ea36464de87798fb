// ParseInteger and ParseReal: the readers of the numbers that the user types.
// Both read only inside the view they are given, whatever bytes it holds,
// and fail with ConversionError unless the whole text is a number.
#include "fields/FieldText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "fields/TextScan.h"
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

// The body of ParseReal without the FPU setting. Returns false on failure.
bool ReadReal(std::string_view text, long double &value) {
    DecimalNumber<long double> number{};
    if (!ScanDecimal(text.data(), text.data() + text.size(), FieldRealSyntax(), number)) return false;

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
    const bool read = ReadReal(text, value);
    LeaveExtendedPrecision(saved);
    if (!read) throw ConversionError();
    return value;
}
