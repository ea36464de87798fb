// A frozen copy of the two decimal readers: each one's accumulation,
// exponent rule and scaling kept as they were, so that any change of a
// result by the shared scanner shows.
#include "fields/LegacyReaders.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fields/FieldText.h"
#include "fields/TextScan.h"

namespace legacy {

namespace {

// Two independent readers turn decimal text into a number along the same path: the digits on both
// sides of the separator gather in one mantissa, those after it are counted, and the mantissa is
// scaled by ten to the exponent less that count. ReadReal works in long double and scales in steps
// of at most LargestPowerOfTen; ReadValueToken works in double with a single multiplication or
// division. Both apply the sign last and write value only on success.
constexpr int ExponentStop = 500;
constexpr int LargestPower = 8191;

long double ScaleByPowerOfTen(long double mantissa, long long scale) {
    constexpr int Step = LargestPowerOfTen;
    if (scale >= 0) {
        if (scale > LargestPower) return std::numeric_limits<long double>::infinity();
        long double result = mantissa;
        while (scale > Step) {
            result *= PowerOfTen(Step);
            scale -= Step;
        }
        return result * PowerOfTen(static_cast<int>(scale));
    }
    long double result = mantissa;
    long long remaining = -scale;
    // Once the result underflows to zero, further division cannot change it.
    while (remaining > Step && result != 0) {
        result /= PowerOfTen(Step);
        remaining -= Step;
    }
    // After an underflow remaining may still exceed Step, so the final division must not be
    // reached.
    if (result == 0) return result;
    return result / PowerOfTen(static_cast<int>(remaining));
}

double DoublePowerOfTen(int exponent) {
    return exponent <= LargestExactDoublePower ? static_cast<double>(PowerOfTen(exponent)) : std::pow(10.0, exponent);
}

}  // namespace

bool ReadReal(std::string_view text, long double &value) {
    const char *cursor = text.data();
    const char *const end = cursor + text.size();
    while (cursor < end && *cursor == ' ') ++cursor;
    bool negative = false;
    if (cursor < end && (*cursor == '+' || *cursor == '-')) {
        negative = *cursor == '-';
        ++cursor;
    }
    long double mantissa = 0;
    long long fractionDigits = 0;
    const char *const numberStart = cursor;
    while (cursor < end && IsDecimalDigit(*cursor)) mantissa = mantissa * 10 + (*cursor++ - '0');
    if (cursor < end && *cursor == DecimalSeparator) {
        ++cursor;
        while (cursor < end && IsDecimalDigit(*cursor)) {
            mantissa = mantissa * 10 + (*cursor++ - '0');
            ++fractionDigits;
        }
    }
    // Fails only if neither a digit nor a separator was read: "+." passes as zero.
    if (cursor == numberStart) return false;
    int exponent = 0;
    if (cursor < end && (*cursor == 'e' || *cursor == 'E')) {
        ++cursor;
        bool negativeExponent = false;
        if (cursor < end && (*cursor == '+' || *cursor == '-')) {
            negativeExponent = *cursor == '-';
            ++cursor;
        }
        // The stop is tested before each digit, so the exponent can reach 4999. "1e5000" halts at
        // 500 with a digit left over, which the next check rejects.
        while (cursor < end && IsDecimalDigit(*cursor) && exponent < ExponentStop)
            exponent = exponent * 10 + (*cursor++ - '0');
        if (cursor < end && IsDecimalDigit(*cursor)) return false;
        if (negativeExponent) exponent = -exponent;
    }
    while (cursor < end && *cursor == ' ') ++cursor;
    if (cursor != end) return false;
    // A long enough run of digits overflows the mantissa to infinity.
    if (!std::isfinite(mantissa)) return false;
    long double result = 0;
    if (mantissa != 0) {
        result = ScaleByPowerOfTen(mantissa, exponent - fractionDigits);
        if (!std::isfinite(result)) return false;
    }
    value = negative ? -result : result;
    return true;
}

// Unlike ReadReal, takes no blanks, knows only '.' as separator and lets an infinite result
// through: "1e400" succeeds.
bool ReadValueToken(std::string_view token, double &value) {
    constexpr int exponentCap = 100000;
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        if (++i == token.size()) return false;
    }
    double digits = 0;
    int fractionDigits = 0;
    for (; i < token.size() && IsDecimalDigit(token[i]); ++i) digits = digits * 10 + (token[i] - '0');
    if (i < token.size() && token[i] == '.') {
        for (++i; i < token.size() && IsDecimalDigit(token[i]); ++i) {
            digits = digits * 10 + (token[i] - '0');
            // The cap keeps the count from overflowing on long fractions; digits past it still
            // enter the mantissa.
            if (fractionDigits < exponentCap) ++fractionDigits;
        }
    }
    int exponent = 0;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        bool negativeExponent = false;
        if (++i < token.size() && (token[i] == '+' || token[i] == '-')) negativeExponent = token[i++] == '-';
        // An exponent mark needs a digit here, whereas ReadReal takes "1e" as 1.
        if (i == token.size() || !IsDecimalDigit(token[i])) return false;
        for (; i < token.size() && IsDecimalDigit(token[i]); ++i)
            exponent = std::min(exponent * 10 + (token[i] - '0'), exponentCap);
        if (negativeExponent) exponent = -exponent;
    }
    if (i != token.size()) return false;
    int scale = exponent - fractionDigits;
    // "12.5e-1" gives digits 125 and scale -1 - 1 = -2, hence 125 / 100 = 1.25.
    value = scale >= 0 ? digits * DoublePowerOfTen(scale) : digits / DoublePowerOfTen(-scale);
    if (negative) value = -value;
    return true;
}

}  // namespace legacy
