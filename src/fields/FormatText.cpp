// FormatText: the numbers of the dialog's fields, conversions d and f.
//
// Conversion f is exact and the same on every platform: it never goes
// through the C runtime's printf (inexact on some runtimes). The magnitude is
// first rounded to 18 significant digits (an exact half to the even digit,
// on the exact value of the double), then cut at the precision with half
// away from zero. Values from 1 up to 10^18 take an integer-only fast path;
// the others go through the platform's exact scientific conversion.
#include "fields/FieldText.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fields/DigitPairs.h"
#include "fields/LastDecimal.h"
#include "fields/TextScan.h"
#include "fields/WideProduct.h"
#include "mCalendar/RealOps.h"
#include "mCalendar/mCalendar.h"
#include "platform/Platform.h"

namespace {

// Significant digits of the decimal form that conversion f rounds from.
constexpr int SignificantDigits = 18;

// Caps that keep the output of any format bounded: a width or a d precision
// above MaxCount counts as MaxCount, an f precision above SignificantDigits
// as SignificantDigits.
constexpr int MaxCount = 511;
constexpr int MaxRealPrecision = SignificantDigits;

// f without a precision, as in C.
constexpr int DefaultRealPrecision = 6;

// One conversion's text, before the padding: d needs a sign and MaxCount
// digits, f a sign, up to 309 integer digits, the separator and
// MaxRealPrecision decimals.
constexpr std::size_t ConversionBufferSize = 640;
static_assert(ConversionBufferSize > 1 + MaxCount, "room for d");
static_assert(ConversionBufferSize > 1 + 309 + 1 + MaxRealPrecision, "room for f");

static_assert(sizeof IntegerPowersOfTen / sizeof IntegerPowersOfTen[0] > SignificantDigits);

// The 18 significant digits of a positive value and its decimal exponent E:
// the number of digits before the decimal point (0 or negative below 1).
// 0.015625 gives "156250000000000000", E = -1.
struct DecimalForm {
    char digits[SignificantDigits];
    int exponent;
};

// Writes the four decimal digits of value (below 10^4) to out.
void WriteFourDigits(std::uint32_t value, char *out) {
    std::memcpy(out, DigitPairs + 2 * (value / 100), 2);
    std::memcpy(out + 2, DigitPairs + 2 * (value % 100), 2);
}

// Writes the nine decimal digits of value (below 10^9) to out.
void WriteNineDigits(std::uint32_t value, char *out) {
    const std::uint32_t rest = value % 100000000u;
    out[0] = static_cast<char>('0' + value / 100000000u);
    WriteFourDigits(rest / 10000u, out + 1);
    WriteFourDigits(rest % 10000u, out + 5);
}

// The 18 significant digits of 1 <= magnitude < 10^18 as one integer,
// [10^17, 10^18), and E: magnitude rounds to digits * 10^(E - 18).
struct ScaledForm {
    std::uint64_t digits;
    int exponent;  // [1, 18]
};

// The scaled form in integer arithmetic. magnitude = integer + fraction /
// 2^shift exactly; the 18 digits are the integer's E digits followed by
// 18 - E digits of the fraction, rounded.
ScaledForm ScaleFromOneUp(double magnitude) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    const int binaryExponent = static_cast<int>((bits >> 52) & 0x7FF) - 1075;   // [-52, 7]
    const std::uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);  // [2^52, 2^53)

    std::uint64_t integer = 0;   // [1, 10^18)
    std::uint64_t fraction = 0;  // [0, 2^shift)
    int shift = 0;               // [0, 52]
    if (binaryExponent >= 0) {
        integer = mantissa << binaryExponent;
    } else {
        shift = -binaryExponent;
        integer = mantissa >> shift;
        fraction = mantissa & ((1ULL << shift) - 1);
    }

    int integerDigits = 1;  // [1, 18]
    while (integerDigits < SignificantDigits && integer >= IntegerPowersOfTen[integerDigits]) ++integerDigits;
    const int fractionDigits = SignificantDigits - integerDigits;  // [0, 17]

    // scaled = integer * 10^fractionDigits + fraction * 10^fractionDigits / 2^shift, [10^17, 10^18)
    std::uint64_t scaled = integer * IntegerPowersOfTen[fractionDigits];
    if (shift > 0) {
        const Wide product = WideProduct(fraction, IntegerPowersOfTen[fractionDigits]);  // < 2^109
        const std::uint64_t quotient = (product.high << (64 - shift)) | (product.low >> shift);
        const std::uint64_t remainder = product.low & ((1ULL << shift) - 1);
        const std::uint64_t half = 1ULL << (shift - 1);
        scaled += quotient;
        // An exact half goes to the even digit.
        if (remainder > half || (remainder == half && (scaled & 1) != 0)) ++scaled;
    }

    ScaledForm form{scaled, integerDigits};
    if (scaled == IntegerPowersOfTen[SignificantDigits]) {  // rounded up through all nines
        form.digits = IntegerPowersOfTen[SignificantDigits - 1];
        ++form.exponent;
    }
    return form;
}

// The decimal form of 1 <= magnitude < 10^18, as digits.
DecimalForm RoundFromOneUp(double magnitude) {
    const ScaledForm scaled = ScaleFromOneUp(magnitude);
    DecimalForm form{};
    form.exponent = scaled.exponent;
    WriteNineDigits(static_cast<std::uint32_t>(scaled.digits / 1000000000u), form.digits);
    WriteNineDigits(static_cast<std::uint32_t>(scaled.digits % 1000000000u), form.digits + 9);
    return form;
}

// Conversion f of a value from 1 up to 10^18 whose precision cuts into its
// 18 digits: the text as one integer and its layout.
struct FixedForm {
    bool negative;
    std::uint64_t whole;     // the integer part shown, [1, 10^17]
    std::uint64_t decimals;  // the decimals shown as one integer, [0, 10^precision)
    int integerDigits;       // [1, 18]
    int precision;           // [0, 16]
    std::size_t length;      // of the whole text, sign and separator included
};

// Returns the number of decimal digits of value >= 1: 1 for 9, 2 for 10.
int DecimalDigits(std::uint64_t value) {
    // 1233 / 4096 is just above log10(2): the guess is the count below or
    // the count itself, and one comparison tells which.
    const int guess = (std::bit_width(value) * 1233) >> 12;  // [0, 19]
    return guess + (guess <= SignificantDigits && value >= IntegerPowersOfTen[guess] ? 1 : 0);
}

// Returns true and fills form when conversion f of value takes the integer
// path: 1 <= |value| < 10^18 and the precision cuts into the 18 digits.
// The exact fraction times 10^precision is split into the decimals and the
// part below them, which decides the last decimal (LastDecimalRoundsUp).
// Returns false for every other value.
bool FixedFromOneUp(double value, int precision, FixedForm &form) {
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1.0 && magnitude < 1e18)) return false;  // NaN too
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    const int binaryExponent = static_cast<int>((bits >> 52) & 0x7FF) - 1075;   // [-52, 7]
    const std::uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);  // [2^52, 2^53)
    const std::uint64_t scale = IntegerPowersOfTen[precision];

    std::uint64_t whole = 0;     // [1, 10^17]
    std::uint64_t decimals = 0;  // [0, scale)
    int integerDigits = 0;       // [1, 18]
    if (binaryExponent >= 0) {
        // A whole number: its digits, then zeros.
        whole = mantissa << binaryExponent;  // [2^52, 10^18)
        integerDigits = DecimalDigits(whole);
        if (SignificantDigits - integerDigits - precision < 1) return false;
    } else {
        // magnitude = whole + fraction / 2^64: the mantissa shifted left
        // by 64 - shift keeps exactly the bits below the point.
        const int shift = -binaryExponent;  // [1, 52]
        whole = mantissa >> shift;          // [1, 2^52)
        integerDigits = DecimalDigits(whole);
        const int dropped = SignificantDigits - integerDigits - precision;
        if (dropped < 1) return false;
        const std::uint64_t fraction = mantissa << (64 - shift);
        // fraction * scale / 2^64: the decimals in the high word, the part
        // below the last of them in the low one.
        const Wide product = WideProduct(fraction, scale);
        decimals = product.high;                      // [0, scale)
        const std::uint64_t remainder = product.low;  // of 2^64
        // Round the last decimal; a carry through nines reaches the integer
        // part and may give it one digit more.
        if (LastDecimalRoundsUp(remainder, dropped) && ++decimals == scale) {
            decimals = 0;
            if (++whole == IntegerPowersOfTen[integerDigits]) ++integerDigits;
        }
    }

    form.negative = std::signbit(value);
    form.whole = whole;
    form.decimals = decimals;
    form.integerDigits = integerDigits;
    form.precision = precision;
    form.length = (form.negative ? 1u : 0u) + static_cast<std::size_t>(integerDigits) +
                  (precision > 0 ? 1u + static_cast<std::size_t>(precision) : 0u);
    return true;
}

// Writes exactly count decimal digits of value, leading zeros included,
// backwards so that the last one stands just before end. Returns where the
// first one stands.
template <typename Unsigned>
char *WriteDigitsBefore(Unsigned value, int count, char *end) {
    for (; count >= 2; count -= 2) {
        end -= 2;
        std::memcpy(end, DigitPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (count == 1) *--end = static_cast<char>('0' + value % 10);
    return end;
}

// The same, in 32-bit arithmetic where value allows it.
char *WriteDigitsBefore(std::uint64_t value, int count, char *end) {
    if (value <= UINT32_MAX) return WriteDigitsBefore<std::uint32_t>(static_cast<std::uint32_t>(value), count, end);
    return WriteDigitsBefore<std::uint64_t>(value, count, end);
}

// Writes the form.length characters of form's text at out, from the last
// decimal back: the decimals, the separator, the integer digits, the sign.
void WriteFixed(const FixedForm &form, char *out) {
    char *cursor = out + form.length;
    if (form.precision > 0) {
        cursor = WriteDigitsBefore(form.decimals, form.precision, cursor);
        *--cursor = DecimalSeparator;
    }
    cursor = WriteDigitsBefore(form.whole, form.integerDigits, cursor);
    if (form.negative) *--cursor = '-';
}

// Appends conversion f of value in width columns when the integer path
// takes it and the text fits out. Returns false, having written nothing,
// otherwise.
bool AppendFixed(TextBuffer &out, double value, int width, int precision) {
    FixedForm fixed{};
    if (!FixedFromOneUp(value, precision, fixed)) return false;
    const std::size_t padding = width > 0 && fixed.length < static_cast<std::size_t>(width)
                                    ? static_cast<std::size_t>(width) - fixed.length
                                    : 0;
    const std::size_t total = padding + fixed.length;
    if (out.length + total >= out.capacity) return false;
    char *const at = out.data + out.length;
    std::memset(at, ' ', padding);
    WriteFixed(fixed, at + padding);
    out.length += total;
    out.data[out.length] = '\0';
    return true;
}

// The leading zeros of a word of digits (FourDigits, EightDigits) made
// blanks: entry n holds 0x10 ('0' - ' ') in its lowest n bytes, the first
// n digits in memory order.
constexpr auto ZerosToBlanks = [] {
    std::array<std::uint64_t, 8> blanks{};
    for (std::size_t zeros = 1; zeros < blanks.size(); ++zeros) blanks[zeros] = (blanks[zeros - 1] << 8) | 0x10;
    return blanks;
}();

// The scientific text "d.ddddddddddddddddde-XX": a digit, the point, 17
// digits, "e", a sign and two or three exponent digits.
constexpr std::size_t ScientificExponentAt = 1 + 1 + (SignificantDigits - 1);  // where "e" stands
constexpr std::size_t ShortestScientific = ScientificExponentAt + 2 + 2;
constexpr std::size_t LongestScientific = ScientificExponentAt + 2 + 3;

// Returns true when text[0, length) has the scientific form above; no byte
// past length is looked at.
bool IsScientificText(const char *text, std::size_t length) {
    if (length < ShortestScientific || length > LongestScientific) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        bool fits = c >= '0' && c <= '9';
        if (i == 0) fits = c >= '1' && c <= '9';  // a positive value leads with a non-zero digit
        else if (i == 1) fits = c == '.';
        else if (i == ScientificExponentAt) fits = c == 'e';
        else if (i == ScientificExponentAt + 1) fits = c == '+' || c == '-';
        if (!fits) return false;
    }
    return true;
}

// The decimal form of any other positive finite magnitude, from its exact
// scientific text. Returns false when the platform gave no such text: the
// caller then prints zero rather than whatever the buffer held.
bool RoundByScientificText(double magnitude, DecimalForm &form) {
    char text[32];
    const std::size_t length = WriteExactScientific(magnitude, text);
    if (!IsScientificText(text, length)) return false;
    form.digits[0] = text[0];
    for (int i = 1; i < SignificantDigits; ++i) form.digits[i] = text[i + 1];
    // The exponent follows "e" and its sign.
    const char *cursor = text + ScientificExponentAt + 1;
    const char *const end = text + length;
    const bool negative = *cursor == '-';
    int exponent = 0;  // [0, 999]
    for (++cursor; cursor < end; ++cursor) exponent = exponent * 10 + (*cursor - '0');
    form.exponent = (negative ? -exponent : exponent) + 1;
    return true;
}

// Returns false only when the platform's conversion failed (see above).
bool RoundToSignificant(double magnitude, DecimalForm &form) {
    if (magnitude >= 1.0 && magnitude < 1e18) {
        form = RoundFromOneUp(magnitude);
        return true;
    }
    return RoundByScientificText(magnitude, form);
}

// Conversion d: the digits of the magnitude, zeros up to the precision, a
// "-" in front of a negative value. Returns the length written.
std::size_t WriteInteger(std::int32_t value, int precision, char *out) {
    // The magnitude as unsigned, so that -2^31 has one too.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    char digits[10];
    int count = 0;  // [1, 10]
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    std::size_t length = 0;
    if (value < 0) out[length++] = '-';
    for (int pad = count; pad < precision; ++pad) out[length++] = '0';
    while (count > 0) out[length++] = digits[--count];
    return length;
}

// Conversion f. Returns the length written. A non-finite value writes
// nothing (the field then shows only the padding).
std::size_t WriteReal(double value, int precision, char *out) {
    if (!std::isfinite(value)) return 0;
    bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);

    // The dialog's values: in integers only.
    FixedForm fixed{};
    if (FixedFromOneUp(value, precision, fixed)) {
        WriteFixed(fixed, out);
        return fixed.length;
    }

    // Round the magnitude to 18 significant digits.
    DecimalForm form{};
    int digitCount = SignificantDigits;  // digits of form that count; beyond them zeros
    if (magnitude == 0.0 || !RoundToSignificant(magnitude, form)) {
        digitCount = 0;
        form.exponent = 0;
    }

    // Cut after the k-th digit, half away from zero.
    const int kept = form.exponent + precision < SignificantDigits ? form.exponent + precision : SignificantDigits;
    if (digitCount > 0) {
        if (kept < 0) {
            digitCount = 0;
        } else if (kept < SignificantDigits) {
            digitCount = kept;
            if (form.digits[kept] >= '5') {
                // Carry through nines; all nines become "1" one place higher.
                int position = kept;
                while (position > 0 && form.digits[position - 1] == '9') --position;
                if (position == 0) {
                    form.digits[0] = '1';
                    digitCount = 1;
                    ++form.exponent;
                } else {
                    ++form.digits[position - 1];
                    digitCount = position;
                }
            }
        }
    }

    // Nothing non-zero left: zero, and zero never has a sign. (The first digit
    // of the decimal form is never 0, so any kept digit makes it non-zero.)
    if (digitCount == 0) {
        form.exponent = 0;
        negative = false;
    }

    // Sign, integer part, separator, decimals; past the kept digits zeros.
    std::size_t length = 0;
    if (negative) out[length++] = '-';
    if (form.exponent <= 0) {
        out[length++] = '0';
    } else {
        const int copied = digitCount < form.exponent ? digitCount : form.exponent;
        std::memcpy(out + length, form.digits, static_cast<std::size_t>(copied));
        std::memset(out + length + copied, '0', static_cast<std::size_t>(form.exponent - copied));
        length += static_cast<std::size_t>(form.exponent);
    }
    if (precision > 0) {
        out[length++] = DecimalSeparator;
        char *decimals = out + length;
        std::memset(decimals, '0', static_cast<std::size_t>(precision));
        // Decimal i holds digit exponent + i of the decimal form.
        const int firstDecimal = form.exponent < 0 ? -form.exponent : 0;  // leading zeros
        const int firstDigit = form.exponent > 0 ? form.exponent : 0;
        const int shown =
            precision - firstDecimal < digitCount - firstDigit ? precision - firstDecimal : digitCount - firstDigit;
        if (shown > 0) std::memcpy(decimals + firstDecimal, form.digits + firstDigit, static_cast<std::size_t>(shown));
        length += static_cast<std::size_t>(precision);
    }
    return length;
}

// Appends conversion f of any value in width columns, cut at out's
// capacity. Kept out of FormatReal, so that the integer path there needs
// neither the buffer nor the registers of this one.
[[gnu::noinline]] void AppendReal(TextBuffer &out, double value, int width, int precision) {
    char text[ConversionBufferSize];
    const std::size_t length = WriteReal(value, precision, text);
    if (width > 0 && length < static_cast<std::size_t>(width))
        AppendRepeated(out, ' ', static_cast<std::size_t>(width) - length);
    AppendText(out, {text, length});
}

// "%3d" of 0 to 999 with its terminator: "  0", ..., "999".
constexpr auto ThreeColumnTexts = [] {
    std::array<std::array<char, 4>, 1000> texts{};
    for (std::size_t number = 0; number < texts.size(); ++number) {
        texts[number][0] = number >= 100 ? static_cast<char>('0' + number / 100) : ' ';
        texts[number][1] = number >= 10 ? static_cast<char>('0' + number / 10 % 10) : ' ';
        texts[number][2] = static_cast<char>('0' + number % 10);
    }
    return texts;
}();

// FormatInteger for any value, width and precision. Kept out of it, so
// that the dialog's path there needs neither the buffer nor the registers
// of this one.
[[gnu::noinline]] void AppendInteger(TextBuffer &out, std::int32_t value, int width, int precision) {
    if (precision > MaxCount) precision = MaxCount;
    if (width > MaxCount) width = MaxCount;
    // The integer goes straight into out when the text fits: the
    // magnitude's digits, zeros up to the precision, the sign, the padding.
    const std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    const int digits = magnitude == 0 ? 1 : DigitCount(magnitude);  // [1, 10]
    const std::size_t length =
        (value < 0 ? 1u : 0u) + static_cast<std::size_t>(precision > digits ? precision : digits);
    const std::size_t padding =
        width > 0 && length < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - length : 0;
    if (out.length + padding + length < out.capacity) {
        char *const start = out.data + out.length;
        char *cursor = WriteDigitsBefore(magnitude, digits, start + padding + length);
        while (cursor > start + padding + (value < 0 ? 1 : 0)) *--cursor = '0';
        if (value < 0) *--cursor = '-';
        while (cursor > start) *--cursor = ' ';
        out.length += padding + length;
        out.data[out.length] = '\0';
        return;
    }
    char text[ConversionBufferSize];
    const std::size_t written = WriteInteger(value, precision, text);
    if (width > 0 && written < static_cast<std::size_t>(width))
        AppendRepeated(out, ' ', static_cast<std::size_t>(width) - written);
    AppendText(out, {text, written});
}

// Conversion f for any width and precision, or of a value that the
// dialog's path left: the integer path when it takes the value, else the
// general one.
[[gnu::noinline]] void AppendAnyReal(TextBuffer &out, double value, int width, int precision) {
    if (precision < 0) precision = DefaultRealPrecision;
    if (precision > MaxRealPrecision) precision = MaxRealPrecision;
    if (width > MaxCount) width = MaxCount;
    if (AppendFixed(out, value, width, precision)) return;
    AppendReal(out, value, width, precision);
}

// Appends conversion f of value with Precision decimals (the dialog's 4 or
// 5) in width columns, when 1 <= |value| < 10^8, the columns in front of the
// separator hold the integer digits as one word with at most 8 blanks
// before it, and the field fits out: the dialog's values. Any other goes
// to AppendAnyReal before anything is written. The text is that of
// AppendFixed, built in a few word stores:
//   blanks    8 blanks at the field's start, for the padding in front of
//             the integer word;
//   integer   FourDigits or EightDigits of the integer part, its leading
//             zeros made blanks, ending at the separator;
//   sign      in front of the first digit;
//   decimals  the separator, then (for 5) one digit and FourDigits.
// Each store lies inside the field, so nothing past the terminator is
// touched. One function for each precision, so that each keeps its few
// values in the registers that need no saving.
template <int Precision>
[[gnu::noinline]] void AppendDialogReal(TextBuffer &out, double value, int width) {
    static_assert(Precision == 4 || Precision == 5);
    const auto other = [&] { AppendAnyReal(out, value, width, Precision); };
    if constexpr (std::endian::native != std::endian::little) return other();
    constexpr std::uint32_t scale = IntegerPowersOfTen[Precision];
    constexpr unsigned after = 1 + Precision;  // the separator and the decimals

    // |value| = whole + fraction / 2^64 as in FixedFromOneUp; one unsigned
    // test keeps 1 <= |value| < 2^52 (the biased exponents 1023 to 1074) and
    // turns away NaN and the infinities.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const unsigned shift = 1075u - static_cast<unsigned>((bits >> 52) & 0x7FF);  // [1, 52] taken
    if (shift - 1 >= 52) return other();
    const std::uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);  // [2^52, 2^53)
    if ((mantissa >> shift) >= IntegerPowersOfTen[8]) return other();
    const auto whole = static_cast<std::uint32_t>(mantissa >> shift);  // [1, 10^8)
    const auto digits = static_cast<unsigned>(DigitCount(whole));      // [1, 8]
    const Wide product = WideProduct(mantissa << (64 - shift), scale);
    auto decimals = static_cast<std::uint32_t>(product.high);  // [0, scale]
    if (LastDecimalRoundsUp(product.low, SignificantDigits - Precision - static_cast<int>(digits))) ++decimals;
    if (decimals == scale) return other();  // a carry through nines, into the integer part

    // The layout: before is the padding, the sign and the integer digits.
    // The word of integer digits needs before >= word, and then the field
    // has at least 8 columns for the blanks; at most 8 blanks in front of
    // the word.
    const auto negative = static_cast<unsigned>(bits >> 63);
    const unsigned length = negative + digits + after;
    const unsigned total = width > static_cast<int>(length) ? static_cast<unsigned>(width) : length;
    const unsigned before = total - after;
    const unsigned word = digits <= 4 ? 4 : 8;
    if (before - word > 8) return other();  // before < word too
    if (out.length + total >= out.capacity) return other();

    char *const at = out.data + out.length;
    char *const separator = at + before;
    std::memcpy(at, "        ", 8);
    if (word == 4) {
        const auto integer = FourDigits(whole) - static_cast<std::uint32_t>(ZerosToBlanks[4 - digits]);
        std::memcpy(separator - 4, &integer, 4);
    } else {
        const std::uint64_t integer = EightDigits(whole) - ZerosToBlanks[8 - digits];
        std::memcpy(separator - 8, &integer, 8);
    }
    if (negative != 0) *(separator - 1 - digits) = '-';
    separator[0] = DecimalSeparator;
    if constexpr (Precision == 5) {
        separator[1] = static_cast<char>('0' + decimals / 10000);
        decimals %= 10000;
    }
    const std::uint32_t lastFour = FourDigits(decimals);
    std::memcpy(separator + after - 4, &lastFour, 4);
    at[total] = '\0';
    out.length += total;
}

// Reads decimal digits at cursor, moving it past them. Returns their value,
// at most MaxCount, or -1 when there is no digit.
int ReadCount(const char *&cursor) {
    if (*cursor < '0' || *cursor > '9') return -1;
    int count = 0;
    for (; *cursor >= '0' && *cursor <= '9'; ++cursor) {
        count = count * 10 + (*cursor - '0');
        if (count > MaxCount) count = MaxCount + 1;  // saturate; no overflow however long
    }
    return count > MaxCount ? MaxCount : count;
}

// A real given for d: toward zero, saturated to the 32-bit range (NaN: 0).
std::int32_t IntegerOf(const FormatArg &argument) {
    if (!argument.isReal) return argument.integer;
    const std::int64_t whole = Trunc(argument.real);
    if (whole > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (whole < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(whole);
}

// An integer given for f is printed as a real: every 32-bit value is exact.
double RealOf(const FormatArg &argument) {
    return argument.isReal ? argument.real : static_cast<double>(argument.integer);
}

}  // namespace

// Appends format with each specifier "%[width][.precision]d" or
// "%[width][.precision]f" replaced by the text of the next argument, right
// aligned in at least width columns (never cut but by out's capacity).
// FormatText(out, "%13.4f", {2451544.53125}) appends " 2451544.5313";
// FormatText(out, "%5.4d", {-44}) "-0044".
//
// Never fails and never reads past format's terminating zero:
// - a "%" that does not start a whole specifier is copied as it stands;
// - a specifier without an argument left is replaced by nothing at all;
//   arguments left over are ignored;
// - an integer given for f is printed as a real; a real given for d is cut
//   toward zero, saturated to the 32-bit range, NaN as 0;
// - widths and d precisions count at most 511; f precisions at most 18;
//   f without a precision has 6 decimals, "%.0f" writes no separator;
// - f of an infinity or NaN writes nothing but the padding; f of 10^18 and
//   above writes all integer digits (its 18 significant digits, then zeros);
// - what does not fit out is left out, and out.cut tells.
void FormatText(TextBuffer &out, const char *format, std::initializer_list<FormatArg> args) {
    if (format == nullptr) return;
    const FormatArg *nextArgument = args.begin();
    const char *cursor = format;
    while (*cursor != '\0') {
        // Copy the plain text up to the next "%".
        const char *plain = cursor;
        while (*cursor != '\0' && *cursor != '%') ++cursor;
        if (cursor != plain) AppendText(out, {plain, static_cast<std::size_t>(cursor - plain)});
        if (*cursor == '\0') break;

        // Read the specifier: width, "." and precision, conversion letter.
        const char *specifier = cursor + 1;
        const int width = ReadCount(specifier);
        int precision = -1;
        if (*specifier == '.') {
            ++specifier;
            precision = ReadCount(specifier);
            if (precision < 0) precision = 0;
        }
        const char conversion = *specifier;
        if (conversion != 'd' && conversion != 'f') {
            AppendText(out, {cursor, 1});  // not a specifier: the "%" is plain text
            ++cursor;
            continue;
        }
        cursor = specifier + 1;
        if (nextArgument == args.end()) continue;
        const FormatArg &argument = *nextArgument++;

        if (conversion == 'd') FormatInteger(out, IntegerOf(argument), width, precision);
        else FormatReal(out, RealOf(argument), width, precision);
    }
}

// Appends value as "%[width][.precision]d" writes it; a width or precision
// below 0 is none, above 511 counts as 511. FormatInteger(out, -44, 5, 4)
// appends "-0044".
void FormatInteger(TextBuffer &out, std::int32_t value, int width, int precision) {
    // The longitude and the sunspot number: up to three digits in three
    // columns, blanks in front, copied with the terminator from the table.
    const auto number = static_cast<std::uint32_t>(value);
    if (width == 3 && precision <= 1 && number < ThreeColumnTexts.size() && out.length + 3 < out.capacity) {
        std::memcpy(out.data + out.length, ThreeColumnTexts[number].data(), 4);
        out.length += 3;
        return;
    }
    AppendInteger(out, value, width, precision);
}

// Appends value as "%[width][.precision]f" writes it; a precision below 0
// is 6 and above 18 counts as 18, a width below 0 is none and above 511
// counts as 511. FormatReal(out, 2451545.0, 13, 4) appends " 2451545.0000".
void FormatReal(TextBuffer &out, double value, int width, int precision) {
    // The dialog's precisions first, with constant divisors; their path
    // takes only fields of at most 22 columns, so it needs no caps.
    if (precision == 4) return AppendDialogReal<4>(out, value, width);
    if (precision == 5) return AppendDialogReal<5>(out, value, width);
    AppendAnyReal(out, value, width, precision);
}
