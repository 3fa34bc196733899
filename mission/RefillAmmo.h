// An ammo refill station: a trigger volume in a mission. While the player stands in it the
// mission controller's refill ring shows and fills; when it is full every weapon the player
// carries gets its spare ammunition topped up to the most it can hold. A station works once;
// leaving it before the ring is full starts the next visit from nothing.
//
// The weapons are found the way the character kit lays the player out: the camera control
// that drives the main camera sits on the player's object, which carries the weapon inventory
// and holds the weapon models (under the camera). That object is the station's `weaponObj`.
#pragma once

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"

namespace kits {
class WeaponInventory;
}

class RefillAmmo : public eng::Behaviour {
public:
    RefillAmmo();

private:
    eng::Handle<eng::Object> weaponObj;
    eng::Handle<kits::WeaponInventory> inventory_;

public:
    // Feedback the station gives: pickupSound as the player walks into a station that can
    // still refill, fullSound when the weapons are topped up. Either may be left empty.
    eng::ClipRef pickupSound;
    eng::ClipRef fullSound;
    bool PlayerIn = false;
    bool Active = true;
    float FillStatus = 0.f; // 1 or more: full

    void start() override;
    // Standing in the volume is what makes the refill proceed.
    void update() override;
    void onTriggerEnter(physics::Collider& other) override;
    void onTriggerExit(physics::Collider& other) override;

    // One frame of refilling, in scaled time: nothing unless the station can still refill and
    // the player is inside.
    void Focusing();
    void Refill();

    eng::Object* weaponHolder() const { return weaponObj.get(); }
    kits::WeaponInventory* inventory() const { return inventory_.get(); }

private:
    void play(const eng::ClipRef& clip);
};
