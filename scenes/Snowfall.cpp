// The falling snow. See Snowfall.h.
#include "Snowfall.h"

#include "ThemeKit.h"

#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace scenes {

void Snowfall::awake() {
    auto& ps = object().add<eng::ParticleSystem>();
    // Flakes never age out: this behaviour keeps them in the box round the viewer itself.
    ps.emitter.lifetime = 0.f;
    ps.emitter.sizeStart = ps.emitter.sizeEnd = flakeSize;
    ps.emitter.colorStart = ps.emitter.colorMid = ps.emitter.colorEnd = color;
    ps.emitter.texture = "white";
    // A negative count is treated as zero here, and the loop below then adds nothing.
    ps.emitter.maxParticles = std::max(0, flakes);
    system_ = &ps;
    const eng::Vec3 at = centre();
    for (int i = 0; i < flakes; ++i) {
        eng::World& w = world();
        // Separate initialisers run in order, x then y then z, so the same random sequence gives
        // the same flakes. As constructor arguments their order would be unspecified.
        const float x = worldRand01(w), y = worldRand01(w), z = worldRand01(w);
        // Maps 0..1 to -radius..radius across and 0..height up: with radius 18, a draw of 0.25
        // gives -9.
        const eng::Vec3 offset((x * 2 - 1) * radius, y * height, (z * 2 - 1) * radius);
        flakes_.push_back({offset, worldRand01(w) * 6.28f});
        eng::ParticleSystem::Particle p;
        p.position = at + offset;
        p.life = 0.f;
        // Particle i belongs to flakes_[i]; update pairs them by index, so both lists must keep
        // this order.
        ps.add(p);
    }
}

eng::Vec3 Snowfall::centre() const {
    // The first live, active entry wins, so the order of `follow` is its priority; with none, the
    // box stays round this object.
    for (const auto& h : follow)
        if (const eng::Object* o = h.get(); o && o->activeInHierarchy()) return o->position();
    return object().position();
}

void Snowfall::update() {
    eng::ParticleSystem* ps = system_.get();
    if (!ps) return;
    auto& particles = ps->particles();
    const float dt = world().time().deltaTime;
    const float t = static_cast<float>(world().time().time);
    const eng::Vec3 at = centre();
    const std::size_t n = std::min(flakes_.size(), particles.size());
    for (std::size_t i = 0; i < n; ++i) {
        Flake& f = flakes_[i];
        f.offset.y -= fallSpeed * dt;
        f.offset.x += 0.4f * std::sin(t * 0.9f + f.sway) * dt;
        // Out of the box: back in at the top, or at the other side.
        if (f.offset.y < -2.f) f.offset.y += height + 2.f;
        // Shifting by the full width keeps the overshoot: 18.3 becomes -17.7. Only x needs this,
        // as z never drifts.
        if (f.offset.x > radius) f.offset.x -= 2 * radius;
        if (f.offset.x < -radius) f.offset.x += 2 * radius;
        // Offsets are relative to the centre, so the whole box moves with the viewer.
        particles[i].position = at + f.offset;
    }
}

} // namespace scenes
