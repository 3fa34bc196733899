// Where shots land: blood on people, dust and sparks on walls and the ground, all from one
// object, and sized to be seen across a street.
#include "KitFixture.h"

#include "engine/ParticleSystem.h"
#include "kits/ImpactEffects.h"

namespace kittest {
namespace {

class ImpactEffectsTest : public KitFixture {};

float biggest(const eng::ParticleSystem& ps) {
    float b = 0;
    for (const auto& p : ps.particles())
        b = std::max(b, ps.sizeOf(p));
    return b;
}

TEST_F(ImpactEffectsTest, FleshBleedsHardSurfacesPuffDustAndSparkAndAllFade) {
    auto& fx = kits::ImpactEffects::in(w);
    EXPECT_EQ(&kits::ImpactEffects::in(w), &fx) << "one object for every hit";
    fx.hit(kits::ImpactEffects::Surface::Flesh, {0, 1.4f, 24}, {0, 0, -1}, {0, 0, 1});
    EXPECT_GT(fx.blood()->liveCount(), 5);
    EXPECT_EQ(fx.dust()->liveCount(), 0);
    EXPECT_EQ(fx.sparks()->liveCount(), 0);
    // Most of the blood goes on with the shot, out of the far side.
    int ahead = 0;
    for (const auto& p : fx.blood()->particles())
        ahead += p.velocity.z > 0;
    EXPECT_GT(ahead, fx.blood()->liveCount() / 2);

    fx.hit(kits::ImpactEffects::Surface::Hard, {3, 1, 10}, {-1, 0, 0}, {1, 0, 0.2f});
    EXPECT_GT(fx.dust()->liveCount(), 3);
    EXPECT_GT(fx.sparks()->liveCount(), 3);
    frames(int(0.15f / kFrame));
    // A person at 24 m spans about 40 px of a 720 px view: a puff must be a good part of that.
    EXPECT_GT(biggest(*fx.blood()), 0.2f);
    EXPECT_GT(biggest(*fx.dust()), 0.2f);
    for (const auto& p : fx.dust()->particles())
        EXPECT_LT(p.position.x, 3.1f) << "dust comes off the face of the wall, toward the shooter";
    frames(int(1.5f / kFrame));
    EXPECT_EQ(fx.blood()->liveCount() + fx.dust()->liveCount() + fx.sparks()->liveCount(), 0);
}

TEST_F(ImpactEffectsTest, BrokenHitDataIsIgnoredOrMended) {
    auto& fx = kits::ImpactEffects::in(w);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    fx.hit(kits::ImpactEffects::Surface::Hard, {nan, 0, 0}, {0, 1, 0}, {0, -1, 0});
    EXPECT_EQ(fx.dust()->liveCount(), 0);
    fx.hit(kits::ImpactEffects::Surface::Flesh, {0, 1, 0}, {0, 0, 0}, {nan, 0, 0});
    ASSERT_GT(fx.blood()->liveCount(), 0);
    for (const auto& p : fx.blood()->particles())
        EXPECT_TRUE(std::isfinite(p.velocity.x) && std::isfinite(p.position.y));
}

} // namespace
} // namespace kittest
