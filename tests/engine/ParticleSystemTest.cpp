// Particle lifetimes, emission counts, motion and the size and color over life.
#include "engine/ParticleSystem.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {

struct Fixture {
    // Declared first because the emitter object is created in it.
    World w;
    ParticleSystem& ps = w.create("Emitter").add<ParticleSystem>();
};

} // namespace

TEST(ParticleSystem, ABurstLivesItsLifetimeAndIsGone) {
    Fixture f;
    f.ps.emitter.lifetime = 1.f;
    // Differing speeds must have no effect on how long the particles live.
    f.ps.emitter.speedSpread = 3.f;
    f.ps.burst(12);
    EXPECT_EQ(f.ps.liveCount(), 12);
    f.w.advanceFor(0.9f);
    EXPECT_EQ(f.ps.liveCount(), 12) << "none dies before its time";
    f.w.advanceFor(0.2f);
    EXPECT_EQ(f.ps.liveCount(), 0);
    // Counts every particle ever emitted, so it stays at 12 after they are gone.
    EXPECT_EQ(f.ps.emitted(), 12);
}

// Lifetimes fall between 0.5 and 1.5 seconds. The three checks come at 0.49, 0.99 and 1.51: before
// the first death, in the middle, and after the last.
TEST(ParticleSystem, SpreadLifetimesEndInsideTheirRange) {
    Fixture f;
    f.ps.emitter.lifetime = 1.f;
    f.ps.emitter.lifetimeSpread = 0.5f;
    f.ps.burst(200);
    f.w.advanceFor(0.49f);
    EXPECT_EQ(f.ps.liveCount(), 200);
    f.w.advanceFor(0.5f);
    EXPECT_GT(f.ps.liveCount(), 0);
    EXPECT_LT(f.ps.liveCount(), 200);
    f.w.advanceFor(0.52f);
    EXPECT_EQ(f.ps.liveCount(), 0);
}

TEST(ParticleSystem, ARateEmitsItsCountEachSecondOnlyWhileOnAndUpToTheCap) {
    Fixture f;
    f.ps.emitter.rate = 30.f;
    // Far longer than the seven seconds of the test, so no death disturbs the counts.
    f.ps.emitter.lifetime = 100.f;
    f.w.advanceFor(1.f);
    EXPECT_EQ(f.ps.liveCount(), 0) << "not emitting yet";
    f.ps.emitting = true;
    f.w.advanceFor(2.f);
    // 30 per second for 2 seconds gives 60; the tolerance of one allows for a fraction of a
    // particle left over between frames.
    EXPECT_NEAR(f.ps.liveCount(), 60, 1);
    f.ps.emitting = false;
    f.w.advanceFor(1.f);
    EXPECT_NEAR(f.ps.liveCount(), 60, 1);
    f.ps.emitter.maxParticles = 70;
    f.ps.emitting = true;
    // Three seconds would add 90, but the cap leaves room for only about ten.
    f.w.advanceFor(3.f);
    EXPECT_EQ(f.ps.liveCount(), 70);
    f.ps.burst(5);
    EXPECT_EQ(f.ps.liveCount(), 70) << "a burst into a full system is dropped";
}

TEST(ParticleSystem, TimeScaleZeroHoldsEverything) {
    Fixture f;
    f.ps.emitter.lifetime = 0.5f;
    f.ps.emitter.rate = 10.f;
    f.ps.emitting = true;
    f.ps.burst(3);
    f.w.time().timeScale = 0.f;
    // Two unscaled seconds would outlast the 0.5 second lifetime and emit 20 more, so a count of 3
    // shows that both ageing and emission stand still.
    f.w.advanceFor(2.f);
    EXPECT_EQ(f.ps.liveCount(), 3);
}

TEST(ParticleSystem, GravityAndDragMoveParticlesAndALongFrameStaysSane) {
    Fixture f;
    f.ps.emitter.lifetime = 10.f;
    f.ps.emitter.gravity = {0, -10.f, 0};
    f.ps.burst(1);
    // Calls the step directly so that the whole second arrives as one frame. The exact fall is 10
    // / 2 = 5; moving by only the old or only the new velocity would give 0 or 10 and miss the
    // tolerance.
    f.ps.step(1.f);
    ASSERT_EQ(f.ps.liveCount(), 1);
    const auto& p = f.ps.particles()[0];
    EXPECT_NEAR(p.position.y, -5.f, 0.3f);
    EXPECT_NEAR(p.velocity.y, -10.f, 1e-3f);

    Fixture g;
    g.ps.emitter.lifetime = 10.f;
    g.ps.emitter.velocity = {8.f, 0, 0};
    g.ps.emitter.drag = 3.f;
    g.ps.burst(1);
    // A plain step would scale the velocity by 1 - 3 * 5 = -14. With true exponential decay the
    // distance can never exceed 8 / 3, and hardly any speed is left after 5 seconds.
    g.ps.step(5.f); // one very long frame: the drag must slow it, not flip or blow it up
    const auto& q = g.ps.particles()[0];
    EXPECT_GT(q.position.x, 0.f);
    EXPECT_LT(q.position.x, 8.f / 3.f + 0.1f);
    EXPECT_LT(std::abs(q.velocity.x), 0.01f);
}

TEST(ParticleSystem, SizeAndColorFollowTheLife) {
    Fixture f;
    auto& e = f.ps.emitter;
    e.sizeStart = 1.f;
    e.sizeEnd = 3.f;
    e.colorStart = {1, 1, 1, 1};
    e.colorMid = {1, 0.5f, 0, 1};
    e.colorEnd = {0, 0, 0, 0};
    // Color runs from start to middle over the first quarter of life and on to the end over the
    // rest, while size runs evenly over all of it. At 0.625 color is halfway through the second
    // part, so green is 0.25 and alpha 0.5, and size is 1 + 2 * 0.625 = 2.25. Past the end of life
    // both hold their last value.
    e.midPoint = 0.25f;
    struct Case {
        float age, size, g, a;
    };
    const Case cases[] = {
        {0.f, 1.f, 1.f, 1.f},         {0.125f, 1.25f, 0.75f, 1.f}, {0.25f, 1.5f, 0.5f, 1.f},
        {0.625f, 2.25f, 0.25f, 0.5f}, {1.f, 3.f, 0.f, 0.f},        {5.f, 3.f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        ParticleSystem::Particle p;
        p.life = 1.f;
        p.age = c.age;
        EXPECT_NEAR(f.ps.sizeOf(p), c.size, 1e-4f);
        EXPECT_NEAR(f.ps.colorOf(p).g, c.g, 1e-4f);
        EXPECT_NEAR(f.ps.colorOf(p).a, c.a, 1e-4f);
    }
}

TEST(ParticleSystem, ParticlesWithoutALifetimeStayUntilCleared) {
    Fixture f;
    ParticleSystem::Particle p;
    // A life of zero means no expiry, not immediate death.
    p.life = 0.f;
    p.position = {1, 2, 3};
    ASSERT_TRUE(f.ps.add(p));
    f.w.advanceFor(30.f, 0.5f);
    ASSERT_EQ(f.ps.liveCount(), 1);
    EXPECT_EQ(f.ps.particles()[0].position, Vec3(1, 2, 3));
    f.ps.clear();
    EXPECT_EQ(f.ps.liveCount(), 0);
}

TEST(ParticleSystem, TheSameSeedScattersTheSameWayAndLeavesTheWorldsNumbersAlone) {
    // Returns a copy of the particles, so the results can be compared after all three bursts.
    auto scatter = [](std::uint32_t seed, World& w) {
        auto& ps = w.create("E").add<ParticleSystem>();
        ps.emitter.speedSpread = 5.f;
        ps.emitter.shape = Vec3(1);
        ps.seed(seed);
        ps.burst(8);
        return ps.particles();
    };
    World a, b, c;
    const auto pa = scatter(7, a), pb = scatter(7, b), pc = scatter(8, c);
    ASSERT_EQ(pa.size(), 8u);
    for (std::size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i].position, pb[i].position);
        EXPECT_EQ(pa[i].velocity, pb[i].velocity);
    }
    EXPECT_NE(pa[0].velocity, pc[0].velocity);
    World fresh;
    // The burst in a must not have drawn from the world's generator: its next number is still the
    // first one that an untouched world gives.
    EXPECT_EQ(a.rng().next(), fresh.rng().next());
}
