// Plain readings of the integer syntax, for the fuzz targets to compare
// against: no exceptions, so that they cost little per token.
#pragma once

#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"

FUZZ_ORACLE inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

FUZZ_ORACLE inline int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The integer syntax read directly: blanks, then a hexadecimal prefix and
// digits filling at most 32 bits, or a sign and decimal digits in range;
// nothing after the digits.
FUZZ_ORACLE inline bool ExpectedInteger(std::string_view text, std::int64_t &value) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    if (i == n) return false;
    std::size_t prefix = 0;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') prefix = 1;
    else if (text[i] == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X')) prefix = 2;
    if (prefix > 0) {
        i += prefix;
        if (i == n) return false;
        std::uint64_t v = 0;
        for (; i < n; ++i) {
            int digit = HexValue(text[i]);
            if (digit < 0) return false;
            v = v * 16 + static_cast<std::uint64_t>(digit);
            if (v > 0xFFFFFFFFull) return false;
        }
        value = v >= 0x80000000ull ? static_cast<std::int64_t>(v) - 0x100000000ll : static_cast<std::int64_t>(v);
        return true;
    }
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    if (i == n) return false;
    std::int64_t v = 0;
    for (; i < n; ++i) {
        if (!IsDigit(text[i])) return false;
        v = v * 10 + (text[i] - '0');
        if (v > 2147483648ll) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647ll) return false;
    value = v;
    return true;
}
