// The seeded generator gives the same numbers whatever standard library the game is built
// with: the values below were drawn once and must never change, on any platform.
#include "engine/Random.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

TEST(Random, SeedOneDrawsPinnedValues) {
    eng::Random r(1);
    // The raw engine: the 32-bit Mersenne twister's output is fixed by the language standard.
    EXPECT_EQ(r.next(), 1791095845u);
    EXPECT_EQ(r.next(), 4282876139u);
    std::array<int, 6> ints{};
    for (int& v : ints)
        v = r.range(0, 10);
    EXPECT_EQ(ints, (std::array<int, 6>{4, 8, 3, 3, 1, 1}));
    std::array<float, 4> floats{};
    for (float& v : floats)
        v = r.range(-1.f, 1.f);
    EXPECT_EQ(floats,
              (std::array<float, 4>{-0.706488252f, -0.527822137f, -0.815322876f, -0.206838548f}));
}

TEST(Random, WorldDrawsFromItsSeed) {
    eng::WorldOptions o;
    o.seed = 20240611;
    eng::World a(o), b(o);
    eng::Random direct(20240611);
    for (int i = 0; i < 50; ++i) {
        float fa = a.randomRange(0.85f, 1.2f);
        EXPECT_EQ(fa, b.randomRange(0.85f, 1.2f));
        EXPECT_EQ(fa, direct.range(0.85f, 1.2f));
    }
    EXPECT_EQ(a.randomRange(0, 1000), 223);
}

TEST(Random, RangesStayInsideTheirBounds) {
    eng::Random r(7);
    struct Case {
        int lo, hi;
    };
    for (Case c :
         {Case{0, 1}, Case{-5, 5}, Case{3, 4}, Case{-2147483647 - 1, 2147483647}, Case{0, 3}}) {
        for (int i = 0; i < 2000; ++i) {
            int v = r.range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
        }
    }
    EXPECT_EQ(r.range(5, 5), 5);  // empty range
    EXPECT_EQ(r.range(5, -3), 5); // reversed integer range reads as empty
    for (int i = 0; i < 2000; ++i) {
        float v = r.range(2.f, -3.f); // reversed float ends are swapped
        ASSERT_GE(v, -3.f);
        ASSERT_LE(v, 2.f);
    }
    EXPECT_EQ(r.range(1.5f, 1.5f), 1.5f);
}

TEST(Random, SmallRangesAreEven) {
    // Every value of a small range shows up about equally often (no modulo lean to the low
    // values, no value never drawn).
    eng::Random r(99);
    std::array<int, 6> counts{};
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i)
        ++counts[std::size_t(r.range(0, 6))];
    for (int c : counts) {
        EXPECT_GT(c, kDraws / 6 * 9 / 10);
        EXPECT_LT(c, kDraws / 6 * 11 / 10);
    }
    int low = 0, high = 0;
    for (int i = 0; i < kDraws; ++i) {
        float u = r.unit();
        ASSERT_GE(u, 0.f);
        ASSERT_LE(u, 1.f);
        (u < 0.5f ? low : high)++;
    }
    EXPECT_NEAR(low, high, kDraws / 20);
}

} // namespace
