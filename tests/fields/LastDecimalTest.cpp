// The last decimal's rounding by one comparison with a table, against the
// former test by an exact product (kept here as it was), at and around each
// bound and over random remainders of every count of dropped decimals.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "fields/LastDecimal.h"
#include "fields/TextScan.h"
#include "fields/WideProduct.h"

namespace {

// The former LastDecimalRoundsUp: with gap = 2^63 - remainder, the last
// decimal rounds up when gap * 10^dropped < 2^63.
bool RoundsUpByProduct(std::uint64_t remainder, int dropped) {
    constexpr std::uint64_t half = 1ULL << 63;
    if (remainder >= half) return true;
    const std::uint64_t gap = half - remainder;
    if (gap > half / 8) return false;
    const Wide product = WideProduct(gap, IntegerPowersOfTen[dropped]);
    return product.high == 0 && product.low < half;
}

TEST(LastDecimal, RoundsUpAsTheExactProductTells) {
    std::mt19937_64 random(20261225);
    int reported = 0;
    const auto check = [&](std::uint64_t remainder, int dropped) {
        if (LastDecimalRoundsUp(remainder, dropped) != RoundsUpByProduct(remainder, dropped) && reported++ < 10)
            ADD_FAILURE() << "remainder " << remainder << ", dropped " << dropped;
    };
    for (int dropped = 1; dropped <= 17; ++dropped) {
        const std::uint64_t bound = RoundUpFrom[static_cast<std::size_t>(dropped)];
        for (std::uint64_t offset = 0; offset <= 4096; ++offset) {
            check(bound + offset, dropped);
            check(bound - offset, dropped);
        }
        for (std::uint64_t remainder : {0ULL, 1ULL, (1ULL << 63) - 1, 1ULL << 63, ~0ULL}) check(remainder, dropped);
        for (int i = 0; i < 100000; ++i) {
            check(random(), dropped);
            check((1ULL << 63) - (random() >> (4 * (dropped % 16))), dropped);  // near the half
        }
    }
}

}  // namespace
