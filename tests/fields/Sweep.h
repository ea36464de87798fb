// The pieces of the readers' exhaustive checks: every text of up to a given
// length over an alphabet, and a count that reports only the first few
// mismatches of a sweep.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// Reports the first few mismatches of a sweep, not all of them.
struct FailureCount {
    int reported = 0;
    void Check(const ::testing::AssertionResult &result) {
        if (result || reported >= 10) return;
        ADD_FAILURE() << result.message();
        ++reported;
    }
};

// Calls check on every text of 0 to maxLength characters of alphabet, the
// shorter ones first.
template <typename Check>
void ForEveryShortText(std::string_view alphabet, int maxLength, Check check) {
    const long long size = static_cast<long long>(alphabet.size());
    std::string text;
    for (int length = 0; length <= maxLength; ++length) {
        long long total = 1;
        for (int i = 0; i < length; ++i) total *= size;
        text.assign(static_cast<std::size_t>(length), ' ');
        for (long long n = 0; n < total; ++n) {
            long long rest = n;
            for (int i = 0; i < length; ++i, rest /= size) text[static_cast<std::size_t>(i)] = alphabet[rest % size];
            check(text);
        }
    }
}
