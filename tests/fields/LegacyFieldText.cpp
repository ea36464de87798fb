// A frozen copy of the field writers as they stood when every text was
// returned in a std::string: the oracle of FieldTextDifferentialTest.cpp.
// Kept as it was, apart from the namespace; do not mend it.
#include "fields/LegacyFieldText.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fields/TextScan.h"
#include "mCalendar/RealOps.h"
#include "mCalendar/mCalendar.h"
#include "platform/Platform.h"

namespace legacy {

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

// FormatText's stack buffer for the whole result; longer results spill
// into the string.
constexpr std::size_t LineBufferSize = 1024;
static_assert(LineBufferSize > MaxCount, "padding fits the buffer");

constexpr std::uint64_t PowersOfTen[] = {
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
};
static_assert(sizeof PowersOfTen / sizeof PowersOfTen[0] == SignificantDigits + 1);

// The 18 significant digits of a positive value and its decimal exponent E:
// the number of digits before the decimal point (0 or negative below 1).
// 0.015625 gives "156250000000000000", E = -1.
struct DecimalForm {
    char digits[SignificantDigits];
    int exponent;
};

// high:low = a * b, exactly.
void MultiplyWide(std::uint64_t a, std::uint64_t b, std::uint64_t &high, std::uint64_t &low) {
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t highHigh = aHigh * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    low = (middle << 32) | (lowLow & 0xFFFFFFFFu);
    high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
}

// "00" .. "99": two digits per step, in independent chains, for speed.
constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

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

// The decimal form of 1 <= magnitude < 10^18 in integer arithmetic.
// magnitude = integer + fraction / 2^shift exactly; the 18 digits are the
// integer's E digits followed by 18 - E digits of the fraction, rounded.
DecimalForm RoundFromOneUp(double magnitude) {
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
    while (integerDigits < SignificantDigits && integer >= PowersOfTen[integerDigits]) ++integerDigits;
    const int fractionDigits = SignificantDigits - integerDigits;  // [0, 17]

    // scaled = integer * 10^fractionDigits + fraction * 10^fractionDigits / 2^shift, [10^17, 10^18)
    std::uint64_t scaled = integer * PowersOfTen[fractionDigits];
    if (shift > 0) {
        std::uint64_t high = 0, low = 0;  // fraction * 10^fractionDigits < 2^109
        MultiplyWide(fraction, PowersOfTen[fractionDigits], high, low);
        const std::uint64_t quotient = (high << (64 - shift)) | (low >> shift);
        const std::uint64_t remainder = low & ((1ULL << shift) - 1);
        const std::uint64_t half = 1ULL << (shift - 1);
        scaled += quotient;
        // An exact half goes to the even digit.
        if (remainder > half || (remainder == half && (scaled & 1) != 0)) ++scaled;
    }

    DecimalForm form{};
    form.exponent = integerDigits;
    if (scaled == PowersOfTen[SignificantDigits]) {  // rounded up through all nines
        scaled = PowersOfTen[SignificantDigits - 1];
        ++form.exponent;
    }
    WriteNineDigits(static_cast<std::uint32_t>(scaled / 1000000000u), form.digits);
    WriteNineDigits(static_cast<std::uint32_t>(scaled % 1000000000u), form.digits + 9);
    return form;
}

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

// Returns format with each specifier "%[width][.precision]d" or
// "%[width][.precision]f" replaced by the text of the next argument, right
// aligned in at least width columns (never cut). FormatText("%13.4f",
// {2451544.53125}) gives " 2451544.5313"; FormatText("%5.4d", {-44}) "-0044".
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
//   above writes all integer digits (its 18 significant digits, then zeros).
std::string FormatText(const char *format, std::initializer_list<FormatArg> args) {
    // The text is gathered on the stack and moved to the string in one piece
    // (the dialog's texts fit its inline buffer: no allocation at all).
    std::string result;
    char line[LineBufferSize];
    std::size_t used = 0;
    const auto emit = [&](const char *piece, std::size_t length) {
        if (used + length > sizeof line) {
            result.append(line, used);
            used = 0;
        }
        if (length > sizeof line) {
            result.append(piece, length);
        } else {
            std::memcpy(line + used, piece, length);
            used += length;
        }
    };
    const auto emitBlanks = [&](std::size_t count) {
        if (used + count > sizeof line) {
            result.append(line, used);
            used = 0;
        }
        std::memset(line + used, ' ', count);  // count <= MaxCount < sizeof line
        used += count;
    };

    if (format == nullptr) return result;
    const FormatArg *nextArgument = args.begin();
    const char *cursor = format;
    while (*cursor != '\0') {
        // Copy the plain text up to the next "%".
        const char *plain = cursor;
        while (*cursor != '\0' && *cursor != '%') ++cursor;
        if (cursor != plain) emit(plain, static_cast<std::size_t>(cursor - plain));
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
            emit(cursor, 1);  // not a specifier: the "%" is plain text
            ++cursor;
            continue;
        }
        cursor = specifier + 1;
        if (nextArgument == args.end()) continue;
        const FormatArg &argument = *nextArgument++;

        char text[ConversionBufferSize];
        std::size_t length = 0;
        if (conversion == 'd') {
            length = WriteInteger(IntegerOf(argument), precision, text);
        } else {
            if (precision < 0) precision = DefaultRealPrecision;
            if (precision > MaxRealPrecision) precision = MaxRealPrecision;
            length = WriteReal(RealOf(argument), precision, text);
        }
        if (width > 0 && length < static_cast<std::size_t>(width)) emitBlanks(static_cast<std::size_t>(width) - length);
        emit(text, length);
    }
    if (result.empty()) return std::string(line, used);
    result.append(line, used);
    return result;
}

namespace {

// Weekday names, Sunday first, as RecordWeekday counts.
// A row is a three-letter name in the host's single-byte texts.
const char *const WeekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr int WeekdayCount = sizeof WeekdayNames / sizeof WeekdayNames[0];
static_assert(WeekdayCount == 7, "one name per day of the week");

}  // namespace

// Returns "dd.mm.yyyyy": the day and month as two digits, the year in five
// columns (a blank or "-" and four digits, five digits from 10000 on, or
// "?    " below -9999). FormatDate(5 January 2000) gives "05.01. 2000".
// Day and month are read unsigned, the year signed; nothing fails.
std::string FormatDate(const SYSTEMTIME &record) {
    const std::int32_t day = record.wDay;                               // [0, 65535]
    const std::int32_t month = record.wMonth;                           // [0, 65535]
    const std::int32_t year = static_cast<std::int16_t>(record.wYear);  // [-32768, 32767]
    // Years below -9999 need a fifth digit beside the sign: mark them instead.
    if (year < -9999) return FormatText("%2.2d.%2.2d.?    ", {day, month});
    return FormatText("%2.2d.%2.2d.%5.4d", {day, month, year});
}

// Returns "hh:mm"; seconds and milliseconds are not shown.
// FormatTime(07:05:59) gives "07:05".
std::string FormatTime(const SYSTEMTIME &record) {
    const std::int32_t hour = record.wHour;
    const std::int32_t minute = record.wMinute;
    return FormatText("%2.2d:%2.2d", {hour, minute});
}

// Returns the three-letter proleptic Gregorian weekday of the record's date,
// for every signed 16-bit year: 1 January 2000 gives "Sat". The time of day
// does not change the result but must be valid. Fails with ConversionError
// on an invalid date or time (month, day within the month, hour, minute,
// second, milliseconds).
std::string FormatWeekday(const SYSTEMTIME &record) {
    return WeekdayNames[RecordWeekday(record)];  // [0, 6], 0 = Sunday
}

// Returns text without its leading and trailing characters of code 0 to 32;
// codes 128 and above stay. TrimBlanks(" -44 ") gives "-44".
std::string TrimBlanks(std::string_view text) {
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && IsBlankOrControl(text[first])) ++first;
    while (end > first && IsBlankOrControl(text[end - 1])) --end;
    return std::string(text.substr(first, end - first));
}

// Returns at most length characters of text from the 1-based position start.
// A start below 1 counts as 1; a start past the end or a negative length
// gives "". SubText("05.01. 2000", 7, 6) gives " 2000".
std::string SubText(std::string_view text, int start, int length) {
    if (length <= 0) return std::string();
    const std::size_t first = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (first >= text.size()) return std::string();
    return std::string(text.substr(first, static_cast<std::size_t>(length)));
}

}  // namespace legacy
