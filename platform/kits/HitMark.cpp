/*
 * Builds a small coloured mesh at a hit point, turned to face along the surface normal, and lets
 * it age in scaled time until it destroys its own object. The kind picks shape, colour and timing;
 * a scorch keeps the header's defaults.
 */
#include "HitMark.h"

#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <algorithm>

namespace kits {

eng::Object& HitMark::create(eng::World& world, Kind kind, eng::Vec3 point, eng::Vec3 normal) {
    eng::Object& o = world.create(kind == Kind::Scorch  ? "BulletHole"
                                  : kind == Kind::Spark ? "Spark"
                                                        : "Blood");
    // A near-zero normal cannot be normalised, so it counts as straight up.
    eng::Vec3 n = glm::length(normal) > 1e-5f ? glm::normalize(normal) : eng::Vec3(0, 1, 0);
    // Lifted off the surface so it does not flicker into it.
    o.setPosition(point + n * 0.006f);
    // On floors and ceilings the usual up vector would run almost parallel to the facing direction
    // and leave the roll undefined.
    eng::Vec3 up = std::abs(n.y) > 0.95f ? eng::Vec3(1, 0, 0) : eng::Vec3(0, 1, 0);
    o.lookAt(o.position() + n, up);
    eng::MeshRenderer::Material m;
    auto& mark = o.add<HitMark>();
    switch (kind) {
    case Kind::Scorch:
        m.color = {0.06f, 0.05f, 0.05f, 1};
        o.add<eng::MeshRenderer>(eng::Mesh::box({0.07f, 0.07f, 0.004f}), m).castsShadows = false;
        break;
    case Kind::Spark:
        m.color = {1.f, 0.8f, 0.35f, 1};
        m.unlit = true;
        o.add<eng::MeshRenderer>(eng::Mesh::sphere(0.03f, 8, 6), m).castsShadows = false;
        mark.lifetime = 0.15f;
        mark.fadeTime = 0.1f;
        break;
    case Kind::Blood:
        m.color = {0.55f, 0.02f, 0.02f, 1};
        o.add<eng::MeshRenderer>(eng::Mesh::sphere(0.05f, 8, 6), m).castsShadows = false;
        o.setLocalScale({1.4f, 1.4f, 0.5f});
        mark.lifetime = 0.4f;
        mark.fadeTime = 0.3f;
        break;
    }
    return o;
}

void HitMark::update() {
    age_ += world().time().deltaTime;
    float left = lifetime - age_;
    if (left <= 0) {
        object().destroy();
        return;
    }
    // Blood lives 0.4 s and fades over 0.3, so at age 0.25 its alpha is 0.5. A fadeTime of 0 never
    // reaches the division, because left is above 0 here.
    if (auto* r = object().get<eng::MeshRenderer>(); r && left < fadeTime)
        r->setAlpha(std::clamp(left / fadeTime, 0.f, 1.f));
}

} // namespace kits
