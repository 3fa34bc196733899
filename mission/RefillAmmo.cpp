// The ammo refill station. See RefillAmmo.h.
#include "RefillAmmo.h"

#include "GameManager.h"

#include "engine/Image.h"
#include "engine/World.h"
#include "kits/FpsPlayer.h"
#include "kits/Weapon.h"
#include "kits/WeaponInventory.h"
#include "physics/Collider.h"

namespace {

// Fill gained per second of game time: a full ring takes 1 / 0.3 = 3 1/3 s.
constexpr float kFillRate = 0.3f;

bool isPlayer(const physics::Collider& c) {
    const eng::Object* o = c.ownerOrNull();
    return o && o->tag() == "Player";
}

void showRing(bool on) {
    GameManager* gm = GameManager::instance.get();
    if (eng::Image* ring = gm ? gm->RefillCircle.get() : nullptr) ring->object().setActive(on);
}

} // namespace

RefillAmmo::RefillAmmo() {
    op("Focusing", &RefillAmmo::Focusing);
    op("Refill", &RefillAmmo::Refill);
}

void RefillAmmo::start() {
    Active = true;
    // The camera control of the main camera is the kit's player; its object holds the weapons.
    eng::Object* cam = world().findWithTag("MainCamera");
    kits::FpsPlayer* control = cam ? cam->getInParent<kits::FpsPlayer>() : nullptr;
    weaponObj = control ? &control->object() : nullptr;
    inventory_ = weaponObj ? weaponObj->getInChildren<kits::WeaponInventory>() : nullptr;
}

void RefillAmmo::update() {
    Focusing();
}

void RefillAmmo::onTriggerEnter(physics::Collider& other) {
    if (!isPlayer(other) || !Active) return;
    PlayerIn = true;
    FillStatus = 0;
    showRing(true);
    play(pickupSound);
}

void RefillAmmo::onTriggerExit(physics::Collider& other) {
    if (!isPlayer(other)) return;
    PlayerIn = false;
    FillStatus = 0;
    showRing(false);
}

void RefillAmmo::Focusing() {
    if (!Active || !PlayerIn) return;
    FillStatus += world().time().deltaTime * kFillRate;
    if (FillStatus >= 1) Refill();
    if (GameManager* gm = GameManager::instance.get()) gm->ammoFRefillStatus(FillStatus);
}

void RefillAmmo::Refill() {
    world().log().info("Refill");
    Active = false;
    if (kits::WeaponInventory* inv = inventory_.get()) {
        for (int i = 0; i < kits::WeaponInventory::kSlots; ++i) {
            kits::Weapon* w = inv->slot(i);
            // More than the most is left alone: only what is missing is handed out.
            if (w && w->spareBullets < w->spec.maxAmmo) w->spareBullets = w->spec.maxAmmo;
        }
    }
    showRing(false);
    play(fullSound);
}

void RefillAmmo::play(const eng::ClipRef& clip) {
    if (!clip) return;
    if (auto* src = object().get<eng::AudioSource>())
        src->playOneShot(clip);
    else
        world().audio().push({eng::AudioEvent::Kind::OneShot, nullptr, clip, 1.f, false, false});
}
