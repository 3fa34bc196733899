#include "Random.h"

#include <cmath>
#include <utility>

namespace eng {

float Random::unit() {
    constexpr float kTop = float((1u << 24) - 1);
    return float(next() >> 8) / kTop;
}

float Random::range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // One fused multiply-add, so no compiler may round the product differently on another
    // processor. The clamp keeps a rounding step past hi inside the range.
    float v = std::fma(hi - lo, unit(), lo);
    return v > hi ? hi : v;
}

int Random::range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    const std::uint64_t span = std::uint64_t(std::int64_t(hiExclusive) - lo);
    if (span > 0xffffffffull) return lo + int(next() % span); // not reachable with 32-bit ints
    // Drop draws from the incomplete last stretch of 2^32 so every value is equally likely.
    const std::uint64_t limit = (0x100000000ull / span) * span;
    std::uint64_t x;
    do {
        x = next();
    } while (x >= limit);
    return int(std::int64_t(lo) + std::int64_t(x % span));
}

} // namespace eng
