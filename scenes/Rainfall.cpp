// The rain. See Rainfall.h.
#include "Rainfall.h"

#include "engine/ParticleSystem.h"
#include "engine/World.h"

#include <algorithm>

namespace scenes {

void Rainfall::awake() {
    auto& ps = object().add<eng::ParticleSystem>();
    const float fall = std::max(fallSpeed, 0.5f);
    const float life = height / fall;
    eng::ParticleEmitter& e = ps.emitter;
    e.lifetime = life;
    e.rate = float(std::max(drops, 0)) / life;
    e.shape = {radius, 0.f, radius};
    e.velocity = {0.6f, -fall, 0.f}; // a little wind
    e.velocitySpread = {0.3f, fall * 0.1f, 0.3f};
    e.sizeStart = e.sizeEnd = length;
    e.colorStart = e.colorMid = e.colorEnd = color;
    e.texture = "streak";
    e.maxParticles = std::max(drops, 0) + std::max(drops, 0) / 4 + 1;
    ps.emitting = drops > 0;
    system_ = &ps;
    object().setPosition(centre() + eng::Vec3(0, height, 0));
    // The first frame already has rain in the air, not a sheet of it starting to fall.
    for (int i = 0; i < 8; ++i)
        ps.step(life / 8.f);
}

eng::Vec3 Rainfall::centre() const {
    for (const auto& h : follow)
        if (const eng::Object* o = h.get(); o && o->activeInHierarchy()) return o->position();
    return object().position() - eng::Vec3(0, height, 0);
}

void Rainfall::update() {
    // The emitter moves with the viewer; streaks already falling stay where they are.
    object().setPosition(centre() + eng::Vec3(0, height, 0));
}

} // namespace scenes
