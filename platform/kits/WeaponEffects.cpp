/*
 * Animates the short-lived visuals of a shot from two fixed pools and the world's one point light.
 * Until build has filled the pools, cases and tracers are silently ignored. Each shot takes the
 * next slot in turn, and update then moves, fades and hides whatever is active. Cases move in the
 * camera's space, tracers in the world's, so their positions must not be mixed.
 */
#include "WeaponEffects.h"

#include "engine/Mesh.h"
#include "engine/MeshPart.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <algorithm>

namespace kits {

namespace {

constexpr float kGravity = 9.8f;
constexpr float kLightRange = 9.f;
constexpr float kLightIntensity = 2.2f;

} // namespace

void WeaponEffects::build(eng::World& w, eng::Object& camera) {
    shells_.clear();
    tracers_.clear();
    // Cases at the size the held weapon is drawn at (half its true size, half as far).
    auto shellMesh = eng::Mesh::cylinder(0.0032f, 0.012f, 8);
    eng::MeshRenderer::Material brass;
    brass.color = {0.85f, 0.65f, 0.28f, 1};
    for (int i = 0; i < kShells; ++i) {
        auto& r = eng::meshPart(w, &camera, "Shell" + std::to_string(i + 1), shellMesh, {}, brass);
        r.castsShadows = false;
        r.object().setActive(false);
        shells_.push_back({&r.object()});
    }
    // One metre long in z, so that update can set the z scale directly to the streak's length in
    // metres.
    auto streak = eng::Mesh::box({0.018f, 0.018f, 1.f});
    eng::MeshRenderer::Material glow;
    glow.color = {1.f, 0.86f, 0.45f, 1};
    glow.unlit = true;
    for (int i = 0; i < kTracers; ++i) {
        auto& r = eng::meshPart(w, nullptr, "Tracer" + std::to_string(i + 1), streak, {}, glow);
        r.castsShadows = false;
        r.object().setActive(false);
        Tracer t;
        t.object = &r.object();
        tracers_.push_back(t);
    }
}

float WeaponEffects::vary(float lo, float hi) {
    // A 32-bit mix of the draw's number (splitmix-style): even and cheap, no state to seed.
    std::uint32_t x = ++draws_ * 0x9E3779B9u;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    // The top 24 bits fit a float exactly, so the fraction runs from 0 to just under 1. A shifted
    // value of 8388608 is one half, which for 0.9 to 1.3 gives 1.1. The sequence depends only on
    // the draw count, so every new instance repeats it.
    return lo + (hi - lo) * static_cast<float>(x >> 8) / 16777216.f;
}

void WeaponEffects::eject(eng::Vec3 port) {
    if (shells_.empty()) return;
    Shell& s = shells_[static_cast<std::size_t>(nextShell_)];
    // The slot advances before the object is checked, so a missing object costs one case and
    // doesn't block the pool. The ninth case of a burst takes over the first, even in flight.
    nextShell_ = (nextShell_ + 1) % static_cast<int>(shells_.size());
    eng::Object* o = s.object.get();
    if (!o) return;
    o->setActive(true);
    o->setLocalPosition(port);
    o->setLocalEulerAngles({0, 0, 90});
    s.velocity = {vary(0.9f, 1.3f), vary(0.8f, 1.2f), vary(-0.3f, 0.f)};
    s.spin = {vary(-900.f, 900.f), vary(-300.f, 300.f), 0};
    // Time left above zero is what marks a case as flying, for update and for the count.
    s.left = kShellSeconds;
}

void WeaponEffects::tracer(eng::Vec3 muzzle, eng::Vec3 target) {
    if (tracers_.empty()) return;
    eng::Vec3 d = target - muzzle;
    float dist = glm::length(d);
    // The test is negated because a comparison with NaN is false; written as dist <= 0.5 it would
    // let NaN through to the division below.
    if (!(dist > 0.5f)) return; // too near to show, or not a number
    Tracer& t = tracers_[static_cast<std::size_t>(nextTracer_)];
    nextTracer_ = (nextTracer_ + 1) % static_cast<int>(tracers_.size());
    t.from = muzzle;
    t.dir = d / dist;
    t.distance = dist;
    t.travelled = 0;
    // The object isn't shown yet: update switches it on once it has a position and length for this
    // shot.
    t.flying = true;
}

void WeaponEffects::flashLight(eng::World& w, eng::Vec3 at) {
    auto& pl = w.renderSettings().pointLight;
    pl.position = at;
    pl.color = {1.f, 0.72f, 0.38f, 1};
    pl.range = kLightRange;
    pl.intensity = kLightIntensity;
    // Remembers the exact value written, by which update recognises the light as its own.
    lightIntensity_ = kLightIntensity;
    lightLeft_ = kLightSeconds;
}

void WeaponEffects::update(eng::World& w, float dt) {
    if (lightLeft_ > 0) {
        lightLeft_ = std::max(0.f, lightLeft_ - dt);
        auto& pl = w.renderSettings().pointLight;
        // Only the light this set last leaves it; a blast may have taken it since.
        if (pl.intensity == lightIntensity_) {
            // The fade is linear: with 0.035 s of 0.07 left, the intensity is 1.1. The last step
            // writes exactly 0, which puts the light out.
            lightIntensity_ = kLightIntensity * lightLeft_ / kLightSeconds;
            pl.intensity = lightIntensity_;
        }
    }
    for (Shell& s : shells_) {
        eng::Object* o = s.object.get();
        if (!o || s.left <= 0) continue;
        s.left -= dt;
        if (s.left <= 0) {
            o->setActive(false);
            continue;
        }
        // Over its half second a case loses about 2.45 m/s of upward speed, so one thrown up at
        // 1.0 ends falling at 1.45.
        s.velocity.y -= kGravity * 0.5f * dt; // drawn at half size: half the fall
        o->setLocalPosition(o->localPosition() + s.velocity * dt);
        o->setLocalEulerAngles(o->localEulerAngles() + s.spin * dt);
    }
    for (Tracer& t : tracers_) {
        eng::Object* o = t.object.get();
        if (!o || !t.flying) continue;
        t.travelled += kTracerSpeed * dt;
        // The tracer lives until its tail, not its head, reaches the target.
        if (t.travelled >= t.distance + kTracerLength) {
            t.flying = false;
            o->setActive(false);
            continue;
        }
        // The head stops at the target while the tail catches up. For a target 10 m away, 7 m of
        // travel draws the streak from 4 to 7, 12 m draws it from 9 to 10, and at 13 it ends.
        float head = std::min(t.travelled, t.distance);
        float tail = std::max(0.f, t.travelled - kTracerLength);
        float len = head - tail;
        // A streak too short to see is hidden but keeps flying, which also avoids a scale of
        // nearly zero.
        if (len <= 0.01f) {
            o->setActive(false);
            continue;
        }
        o->setActive(true);
        // The box is placed by its middle, halfway between tail and head, and stretched from there
        // both ways.
        eng::Vec3 mid = t.from + t.dir * ((head + tail) * 0.5f);
        o->setPosition(mid);
        o->lookAt(mid + t.dir);
        o->setLocalScale({1, 1, len});
    }
}

int WeaponEffects::shellsFlying() const {
    return static_cast<int>(
        std::count_if(shells_.begin(), shells_.end(), [](const Shell& s) { return s.left > 0; }));
}

int WeaponEffects::tracersFlying() const {
    return static_cast<int>(
        std::count_if(tracers_.begin(), tracers_.end(), [](const Tracer& t) { return t.flying; }));
}

} // namespace kits
