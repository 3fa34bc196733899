// What a weapon is: its class, handling numbers and the look of its primitive model. The game's
// content table fills these; the inventory makes a Weapon from each.
#pragma once

#include "engine/Math.h"

#include <string>

namespace kits {

enum class WeaponClass { Unarmed, Pistol, Rifle, Shotgun, Sniper, Smg, Melee };

// The shape of the model held in front of the camera, in metres.
struct WeaponLook {
    eng::Vec3 body{0.06f, 0.1f, 0.3f}; // receiver (or blade for melee)
    float barrelLength = 0.25f;
    float barrelRadius = 0.012f;
    eng::Color color{0.2f, 0.2f, 0.22f, 1};
    eng::Color accent{0.45f, 0.3f, 0.18f, 1}; // grip, stock, handle
    bool stock = false;
    bool scope = false;
    float magazineLength = 0.1f; // 0: no magazine below the body

    // Every size a finite number, the body's above 0 and none of them absurd.
    bool usable() const;
};

struct WeaponSpec {
    std::string name = "Fists";
    WeaponClass weaponClass = WeaponClass::Unarmed;
    float fireRate = 2.f;   // shots (or blows) per second
    float damage = 20.f;    // per bullet or blow; a head hit multiplies it
    int magazine = 0;       // bullets a full magazine holds (0 for melee)
    int maxAmmo = 0;        // most spare bullets carried
    float spread = 0.f;     // half-angle of the cone shots land in, degrees, unzoomed
    float reloadTime = 0.f; // seconds
    float zoomFov = 50.f;   // vertical field of view while zoomed, degrees
    int pellets = 1;        // bullets per shot (shotguns)
    float range = 300.f;    // metres (melee reach for melee weapons)
    float recoil = 1.f;     // degrees the view kicks up per shot
    WeaponLook look;

    bool isFirearm() const {
        return weaponClass != WeaponClass::Unarmed && weaponClass != WeaponClass::Melee;
    }
};

} // namespace kits
