// The game's random numbers: a 32-bit Mersenne twister (its output is fixed by the C++
// standard) under distributions of our own. The standard library's distributions are left to
// each implementation, so the same seed would replay a different game on a phone than on the
// desktop; these give the same numbers on every platform and compiler.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : engine_(seed) {}

    // The engine's next raw 32-bit output.
    std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }

    // Uniform in [0, 1], both ends reachable: 24 random bits, the whole of a float's fraction.
    float unit();
    // Uniform in [lo, hi] (the ends may come in either order).
    float range(float lo, float hi);
    // Uniform integer in [lo, hiExclusive); lo itself when the range is empty.
    int range(int lo, int hiExclusive);

private:
    std::mt19937 engine_;
};

} // namespace eng
