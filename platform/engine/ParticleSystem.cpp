// Particles as plain data. See ParticleSystem.h.
#include "ParticleSystem.h"

#include "World.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

Color lerp(const Color& a, const Color& b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
            a.a + (b.a - a.a) * k};
}

// A step longer than this is taken in pieces, so a long frame does not throw fast particles
// through what a slow one would have bent them round.
constexpr float kLongestStep = 0.05f;

} // namespace

void ParticleSystem::burst(int count) {
    burstAt(object().position(), count);
}

void ParticleSystem::burstAt(Vec3 at, int count, Vec3 push) {
    for (int i = 0; i < count; ++i)
        spawn(at, push);
}

bool ParticleSystem::add(const Particle& p) {
    if (static_cast<int>(particles_.size()) >= std::max(0, emitter.maxParticles)) return false;
    particles_.push_back(p);
    ++emitted_;
    return true;
}

void ParticleSystem::spawn(Vec3 centre, Vec3 push) {
    if (static_cast<int>(particles_.size()) >= std::max(0, emitter.maxParticles)) return;
    const ParticleEmitter& e = emitter;
    auto signedUnit = [&] { return rng_.range(-1.f, 1.f); };
    Particle p;
    p.position =
        centre + Vec3(signedUnit() * e.shape.x, signedUnit() * e.shape.y, signedUnit() * e.shape.z);
    p.velocity = e.velocity + push +
                 Vec3(signedUnit() * e.velocitySpread.x, signedUnit() * e.velocitySpread.y,
                      signedUnit() * e.velocitySpread.z);
    if (e.speedSpread > 0.f) {
        // A direction evenly over the sphere: a uniform height and a uniform turn about it.
        const float z = signedUnit();
        const float a = rng_.range(0.f, 6.2831853f);
        const float r = std::sqrt(std::max(0.f, 1.f - z * z));
        p.velocity += Vec3(r * std::cos(a), z, r * std::sin(a)) * (e.speedSpread * rng_.unit());
    }
    p.life = e.lifetime > 0.f ? e.lifetime * (1.f + signedUnit() * e.lifetimeSpread) : 0.f;
    if (e.lifetime > 0.f) p.life = std::max(p.life, 0.01f);
    p.size = std::max(0.f, 1.f + signedUnit() * e.sizeSpread);
    particles_.push_back(p);
    ++emitted_;
}

void ParticleSystem::step(float dt) {
    if (!(dt > 0.f)) return;
    const ParticleEmitter& e = emitter;
    for (float left = dt; left > 1e-6f; left -= kLongestStep) {
        const float h = std::min(left, kLongestStep);
        const float keep = std::max(0.f, 1.f - e.drag * h);
        for (Particle& p : particles_) {
            p.age += h;
            p.velocity = (p.velocity + e.gravity * h) * keep;
            p.position += p.velocity * h;
        }
    }
    // Remove the expired by moving the last one into their place: order does not matter to
    // the renderer, which sorts what it blends.
    for (std::size_t i = 0; i < particles_.size();) {
        if (particles_[i].life > 0.f && particles_[i].age >= particles_[i].life) {
            particles_[i] = particles_.back();
            particles_.pop_back();
        } else {
            ++i;
        }
    }
    if (emitting && e.rate > 0.f) {
        owed_ += e.rate * dt;
        const Vec3 at = object().position();
        while (owed_ >= 1.f) {
            owed_ -= 1.f;
            spawn(at, Vec3(0));
        }
    } else {
        owed_ = 0.f;
    }
}

void ParticleSystem::update() {
    step(world().time().deltaTime);
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float k = p.life > 0.f ? std::clamp(p.age / p.life, 0.f, 1.f) : 0.f;
    return (emitter.sizeStart + (emitter.sizeEnd - emitter.sizeStart) * k) * p.size;
}

Color ParticleSystem::colorOf(const Particle& p) const {
    const float k = p.life > 0.f ? std::clamp(p.age / p.life, 0.f, 1.f) : 0.f;
    const float mid = std::clamp(emitter.midPoint, 0.001f, 0.999f);
    if (k < mid) return lerp(emitter.colorStart, emitter.colorMid, k / mid);
    return lerp(emitter.colorMid, emitter.colorEnd, (k - mid) / (1.f - mid));
}

} // namespace eng
