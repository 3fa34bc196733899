#include "Weapon.h"

#include "engine/Mesh.h"
#include "engine/MeshPart.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <algorithm>

namespace kits {

Weapon::Weapon(WeaponSpec s) : spec(std::move(s)) {
    fillUp();
}

void Weapon::refillMagazine() {
    int take = std::min(spec.magazine - bulletsInMagazine, spareBullets);
    if (take <= 0) return;
    bulletsInMagazine += take;
    spareBullets -= take;
}

void Weapon::fillUp() {
    bulletsInMagazine = spec.magazine;
    spareBullets = spec.maxAmmo;
}

namespace {

eng::Object& part(eng::World& w, eng::Object& parent, const char* name,
                  std::shared_ptr<const eng::Mesh> mesh, eng::Vec3 at, eng::Color color,
                  eng::Vec3 euler = {0, 0, 0}, bool unlit = false) {
    eng::MeshRenderer::Material m;
    m.color = color;
    m.unlit = unlit;
    auto& r = eng::meshPart(w, &parent, name, std::move(mesh), {at, eng::Vec3(1), euler}, m);
    r.castsShadows = false; // held in front of the camera, it would shade the whole view
    return r.object();
}

eng::Color darker(eng::Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

} // namespace

eng::Object* Weapon::buildModel(eng::World& w, eng::Object& model, const WeaponSpec& spec) {
    const WeaponLook& l = spec.look;
    const eng::Vec3 b = l.body;
    if (spec.weaponClass == WeaponClass::Unarmed) {
        eng::Color skin{0.87f, 0.68f, 0.55f, 1};
        part(w, model, "LeftFist", eng::Mesh::box({0.08f, 0.08f, 0.1f}), {-0.32f, 0, 0}, skin);
        part(w, model, "RightFist", eng::Mesh::box({0.08f, 0.08f, 0.1f}), {0, 0, 0}, skin);
        return nullptr;
    }
    if (spec.weaponClass == WeaponClass::Melee) {
        // Handle toward the player, blade (or head) forward and up.
        part(w, model, "Handle", eng::Mesh::box({0.03f, 0.03f, 0.14f}), {0, 0, 0}, l.accent);
        part(w, model, "Guard", eng::Mesh::box({0.1f, 0.015f, 0.02f}), {0, 0, 0.075f},
             darker(l.color, 0.7f));
        part(w, model, "Blade", eng::Mesh::box(b), {0, 0, 0.08f + b.z * 0.5f}, l.color);
        return nullptr;
    }
    part(w, model, "Body", eng::Mesh::box(b), {0, 0, 0}, l.color);
    part(w, model, "Grip", eng::Mesh::box({b.x * 0.8f, 0.11f, 0.05f}),
         {0, -b.y * 0.5f - 0.045f, -b.z * 0.3f}, l.accent, {-12, 0, 0});
    float barrelZ = b.z * 0.5f + l.barrelLength * 0.5f;
    part(w, model, "Barrel", eng::Mesh::cylinder(l.barrelRadius, l.barrelLength, 12),
         {0, b.y * 0.2f, barrelZ}, darker(l.color, 0.6f), {90, 0, 0});
    if (l.magazineLength > 0)
        part(w, model, "Magazine", eng::Mesh::box({b.x * 0.7f, l.magazineLength, 0.045f}),
             {0, -b.y * 0.5f - l.magazineLength * 0.5f, b.z * 0.15f}, darker(l.color, 0.8f),
             {8, 0, 0});
    if (l.stock)
        part(w, model, "Stock", eng::Mesh::box({b.x * 0.8f, b.y * 0.9f, 0.22f}),
             {0, -b.y * 0.1f, -b.z * 0.5f - 0.11f}, l.accent);
    if (l.scope)
        part(w, model, "Scope", eng::Mesh::cylinder(0.022f, b.z * 0.7f, 12),
             {0, b.y * 0.5f + 0.03f, 0}, {0.05f, 0.05f, 0.06f, 1}, {90, 0, 0});
    auto& flash = part(w, model, "MuzzleFlash", eng::Mesh::sphere(0.025f, 10, 8),
                       {0, b.y * 0.2f, barrelZ + l.barrelLength * 0.5f + 0.03f},
                       {1.f, 0.85f, 0.35f, 1}, {0, 0, 0}, true);
    flash.setLocalScale({1.f, 1.f, 1.8f});
    flash.setActive(false);
    return &flash;
}

} // namespace kits
