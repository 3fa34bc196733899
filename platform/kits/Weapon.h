// One weapon of the inventory: its spec, its magazine and spare bullets, and the model held
// in front of the camera (with its muzzle flash), built from the parts WeaponModel lists.
#pragma once

#include "WeaponSpec.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

namespace kits {

class Weapon : public eng::Component {
public:
    explicit Weapon(WeaponSpec spec);

    WeaponSpec spec;
    int bulletsInMagazine = 0;
    int spareBullets = 0;

    bool isFirearm() const { return spec.isFirearm(); }
    bool empty() const { return isFirearm() && bulletsInMagazine <= 0 && spareBullets <= 0; }
    // Spare bullets go into the magazine up to its size.
    void refillMagazine();
    // Full magazine and the most spare bullets.
    void fillUp();

    // Builds the model of `spec` as children of `model` (the weapon's own object), with the
    // first-person arms and hands holding it when asked; returns the muzzle flash, switched
    // off (none for a blade or fists).
    static eng::Object* buildModel(eng::World& world, eng::Object& model, const WeaponSpec& spec,
                                   bool withArms = false);
    eng::Object* muzzleFlash() const { return flash_.get(); }
    void setMuzzleFlash(eng::Object* flash) { flash_ = flash; }
    // The parts that move on their own (see WeaponModel.h), found once the model is built,
    // with where they rest; null when the weapon has none.
    void findMovingParts();
    eng::Object* magazinePart() const { return magazine_.get(); }
    eng::Vec3 magazineHome() const { return magazineHome_; }
    eng::Object* pumpPart() const { return pump_.get(); }
    eng::Vec3 pumpHome() const { return pumpHome_; }

private:
    eng::Handle<eng::Object> flash_;
    eng::Handle<eng::Object> magazine_;
    eng::Handle<eng::Object> pump_;
    eng::Vec3 magazineHome_{0};
    eng::Vec3 pumpHome_{0};
};

} // namespace kits
