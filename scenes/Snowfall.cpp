// The falling snow. See Snowfall.h.
#include "Snowfall.h"

#include "ThemeKit.h"

#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <cmath>

namespace scenes {

void Snowfall::awake() {
    auto mesh = eng::Mesh::box(eng::Vec3(0.05f));
    const eng::Vec3 at = centre();
    for (int i = 0; i < flakes; ++i) {
        eng::World& w = world();
        const eng::Vec3 offset((worldRand01(w) * 2 - 1) * radius, worldRand01(w) * height,
                               (worldRand01(w) * 2 - 1) * radius);
        eng::Object& o = w.create("Flake", &object());
        o.setPosition(at + offset);
        auto& r = o.add<eng::MeshRenderer>(mesh, color, "white");
        r.material.unlit = true;
        r.castsShadows = false;
        flakes_.push_back({&o, offset, worldRand01(w) * 6.28f});
    }
}

eng::Vec3 Snowfall::centre() const {
    for (const auto& h : follow)
        if (const eng::Object* o = h.get(); o && o->activeInHierarchy()) return o->position();
    return object().position();
}

void Snowfall::update() {
    // A quarter of the flakes move each frame, by four frames' worth: moving an object costs
    // more than drawing it, and slow snow does not show the coarser steps.
    constexpr std::size_t kStride = 4;
    const float dt = world().time().deltaTime * float(kStride);
    const float t = static_cast<float>(world().time().time);
    const eng::Vec3 at = centre();
    phase_ = (phase_ + 1) % kStride;
    for (std::size_t i = phase_; i < flakes_.size(); i += kStride) {
        Flake& f = flakes_[i];
        eng::Object* o = f.object.get();
        if (!o) continue;
        f.offset.y -= fallSpeed * dt;
        f.offset.x += 0.4f * std::sin(t * 0.9f + f.sway) * dt;
        // Out of the box: back in at the top, or at the other side.
        if (f.offset.y < -2.f) f.offset.y += height + 2.f;
        if (f.offset.x > radius) f.offset.x -= 2 * radius;
        if (f.offset.x < -radius) f.offset.x += 2 * radius;
        o->setPosition(at + f.offset);
    }
}

} // namespace scenes
