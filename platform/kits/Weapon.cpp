/*
 * Keeps a weapon's bullet counts and turns its spec into visible objects. The counts start full
 * and then move from spare to magazine on a refill. The model is built separately by a static
 * function, which hands the muzzle flash back to the caller instead of storing it. Only after that
 * can the moving parts be looked up by name and their resting places recorded.
 */
#include "Weapon.h"

#include "WeaponModel.h"

#include "engine/Mesh.h"
#include "engine/MeshPart.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kits {

Weapon::Weapon(WeaponSpec s) : spec(std::move(s)) {
    // Reads the member spec, which is already set here; the parameter s has been moved from.
    fillUp();
}

void Weapon::refillMagazine() {
    // With a magazine of 30, 12 loaded and 10 spare, take is min(18, 10) = 10, leaving 22 and 0. A
    // full magazine or no spares gives 0 or less and changes nothing.
    int take = std::min(spec.magazine - bulletsInMagazine, spareBullets);
    if (take <= 0) return;
    bulletsInMagazine += take;
    spareBullets -= take;
}

void Weapon::fillUp() {
    bulletsInMagazine = spec.magazine;
    spareBullets = spec.maxAmmo;
}

// Call it while the parts are at rest: wherever they stand now becomes their home position. A part
// that isn't found leaves its home as it was.
void Weapon::findMovingParts() {
    magazine_ = object().find(kMagazinePart);
    pump_ = object().find(kPumpPart);
    if (auto* m = magazine_.get()) magazineHome_ = m->localPosition();
    if (auto* p = pump_.get()) pumpHome_ = p->localPosition();
}

bool WeaponLook::usable() const {
    // The body needs a real volume, so zero fails here, while the barrel and magazine sizes below
    // may be zero. NaN and infinity fail both tests.
    auto positive = [](float v) { return std::isfinite(v) && v > 0 && v < 5; };
    auto size = [](float v) { return std::isfinite(v) && v >= 0 && v < 5; };
    return positive(body.x) && positive(body.y) && positive(body.z) && size(barrelLength) &&
           size(barrelRadius) && size(magazineLength);
}

eng::Object* Weapon::buildModel(eng::World& w, eng::Object& model, const WeaponSpec& spec,
                                bool withArms) {
    if (!spec.look.usable())
        w.log().info("Weapon " + spec.name + " has no model of its own; shown with a plain one");
    std::vector<ModelPart> parts = weaponParts(spec);
    if (withArms) {
        auto arms = armsParts(spec);
        parts.insert(parts.end(), std::make_move_iterator(arms.begin()),
                     std::make_move_iterator(arms.end()));
    }
    // Finds parents by name among the parts already made, so a parent must come before its
    // children in the list; otherwise the child hangs directly on the model. The arms are appended
    // last and can therefore hang on weapon parts.
    std::map<std::string, eng::Object*> made;
    eng::Object* flash = nullptr;
    for (const ModelPart& p : parts) {
        if (!p.mesh) continue;
        eng::Object* parent = &model;
        if (!p.parent.empty())
            if (auto it = made.find(p.parent); it != made.end()) parent = it->second;
        eng::MeshRenderer::Material m;
        m.color = p.color;
        m.unlit = p.unlit;
        // Held in front of the camera, a weapon's shadow would shade the whole view.
        auto& r = eng::meshPart(w, parent, p.name, p.mesh, p.pose, m);
        r.castsShadows = false;
        made.emplace(p.name, &r.object());
        if (p.name == kFlashPart) flash = &r.object();
    }
    // The flash's other pieces hang under its core, so one switch shows or hides them all.
    if (flash)
        for (const ModelPart& p : parts)
            if (p.name.rfind("Flash", 0) == 0 && p.name != kFlashPart)
                if (auto it = made.find(p.name); it != made.end()) {
                    eng::Object& o = *it->second;
                    // The offset has to be read before the parent changes. A piece at z 0.5 with
                    // the core at 0.4 ends up at 0.1 under the core, which keeps it in place as
                    // long as both had the same parent and the core isn't turned or scaled.
                    eng::Vec3 at = o.localPosition() - flash->localPosition();
                    o.setParent(flash, false);
                    o.setLocalPosition(at);
                }
    if (flash) flash->setActive(false);
    return flash;
}

} // namespace kits
