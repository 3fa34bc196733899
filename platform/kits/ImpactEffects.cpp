// Impact puffs. See ImpactEffects.h.
#include "ImpactEffects.h"

#include "engine/ParticleSystem.h"
#include "engine/Services.h"
#include "engine/World.h"

#include <cmath>

namespace kits {

// The service lookup comes first, so later calls in the same world get the object that build()
// registered. If add() has already woken the new component, the build() call below returns at
// once.
ImpactEffects& ImpactEffects::in(eng::World& world) {
    if (auto* fx = world.services().find<ImpactEffects>()) return *fx;
    auto& fx = world.create("ImpactEffects").add<ImpactEffects>();
    fx.build(); // at once, even while a scene is still being built and wakes wait
    return fx;
}

void ImpactEffects::awake() {
    build();
}

// Reached from both in() and awake(), in either order. The flag is set before any work, so a
// second call can't register the service again or make a second set of systems.
void ImpactEffects::build() {
    if (built_) return;
    built_ = true;
    world().services().provide<ImpactEffects>(*this, *this);
    auto make = [&](const char* name, std::uint32_t seed) -> eng::ParticleSystem& {
        auto& ps = world().create(name, &object()).add<eng::ParticleSystem>();
        ps.seed(seed);
        return ps;
    };
    // The emitters set only how particles look, spread and slow down. Where a burst starts, how
    // many particles it has and its velocity come from hit().
    auto& blood = make("Blood", 0xb100du);
    {
        eng::ParticleEmitter& e = blood.emitter;
        e.lifetime = 0.45f;
        e.lifetimeSpread = 0.3f;
        e.speedSpread = 1.6f;
        e.gravity = {0, -5.f, 0};
        e.drag = 2.f;
        e.sizeStart = 0.16f;
        e.sizeEnd = 0.42f;
        e.sizeSpread = 0.35f;
        e.colorStart = {0.62f, 0.03f, 0.03f, 0.95f};
        e.colorMid = {0.45f, 0.02f, 0.02f, 0.8f};
        e.colorEnd = {0.3f, 0.01f, 0.01f, 0.f};
        e.midPoint = 0.4f;
        e.maxParticles = 400;
    }
    auto& dust = make("Dust", 0xd057u);
    {
        eng::ParticleEmitter& e = dust.emitter;
        e.lifetime = 0.8f;
        e.lifetimeSpread = 0.3f;
        e.speedSpread = 0.8f;
        e.gravity = {0, -0.6f, 0};
        e.drag = 2.5f;
        e.sizeStart = 0.14f;
        e.sizeEnd = 0.55f;
        e.sizeSpread = 0.3f;
        e.colorStart = {0.62f, 0.58f, 0.52f, 0.85f};
        e.colorMid = {0.6f, 0.57f, 0.52f, 0.5f};
        e.colorEnd = {0.6f, 0.57f, 0.52f, 0.f};
        e.midPoint = 0.3f;
        e.maxParticles = 400;
    }
    auto& sparks = make("Sparks", 0x5a4cu);
    {
        // Unlike the two puffs above, sparks shrink with age, fall faster and blend additively, so
        // they brighten what is behind them.
        eng::ParticleEmitter& e = sparks.emitter;
        e.lifetime = 0.22f;
        e.lifetimeSpread = 0.4f;
        e.speedSpread = 4.f;
        e.gravity = {0, -9.8f, 0};
        e.sizeStart = 0.07f;
        e.sizeEnd = 0.03f;
        e.colorStart = {1.f, 0.92f, 0.6f, 1.f};
        e.colorMid = {1.f, 0.65f, 0.2f, 1.f};
        e.colorEnd = {0.9f, 0.3f, 0.05f, 0.f};
        e.blend = eng::ParticleBlend::Additive;
        e.maxParticles = 300;
    }
    blood_ = &blood;
    dust_ = &dust;
    sparks_ = &sparks;
}

void ImpactEffects::hit(Surface surface, eng::Vec3 point, eng::Vec3 normal, eng::Vec3 direction) {
    // A zero, tiny, infinite or NaN vector can't be normalized, so the fallback takes its place
    // and no bad velocity reaches the particles.
    auto unit = [](eng::Vec3 v, eng::Vec3 fallback) {
        const float l = glm::length(v);
        return std::isfinite(l) && l > 1e-5f ? v / l : fallback;
    };
    // A position has no sensible fallback, so the whole hit is dropped.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return;
    const eng::Vec3 n = unit(normal, {0, 1, 0});
    // The normal must be settled first because it stands in for a missing direction, as a shot
    // straight into the surface. With both vectors zero, n is (0, 1, 0) and d is (0, -1, 0).
    const eng::Vec3 d = unit(direction, -n);
    if (surface == Surface::Flesh) {
        // Blood sprays out of the far side with the shot and back toward the shooter.
        if (auto* b = blood_.get()) {
            // The larger, faster burst starts just past the point along the shot, the smaller one
            // just before it.
            b->burstAt(point + d * 0.08f, 9, d * 2.2f);
            b->burstAt(point - d * 0.05f, 5, -d * 1.f);
        }
        return;
    }
    // Dust billows off the surface; sparks skip off it.
    if (auto* s = dust_.get()) s->burstAt(point + n * 0.05f, 7, n * 1.2f);
    // The reflected direction tilts the sparks along the ricochet. On flat ground a shot straight
    // down gives (0, 3.5, 0), while a grazing one along x gives (1, 2.5, 0).
    if (auto* s = sparks_.get()) s->burstAt(point + n * 0.02f, 6, n * 2.5f + glm::reflect(d, n));
}

} // namespace kits
