// The player's weapons: four slots (0 unarmed, 1 the primary chosen in the shop under
// "SelWeapon1", 2 the secondary, 3 the melee weapon), the weapon in hand, a select-weapon
// routine that lowers one model and raises the next, reloading, and hit-scan shots through
// physics ray casts with head and body hits, muzzle flash, hit marks, recoil and sounds.
// It sits on the player's object beside the FpsPlayer and reads the same input record.
#pragma once

#include "WeaponEffects.h"
#include "WeaponSpec.h"

#include "engine/Behaviour.h"
#include "engine/Handle.h"

#include <functional>
#include <vector>

namespace physics {
struct RaycastHit;
}

namespace kits {

class Weapon;
class FpsPlayer;

class WeaponInventory : public eng::Behaviour {
public:
    static constexpr int kSlots = 4;

    // The inventory of the open scene (there is one player), or nullptr: the world's
    // WeaponInventory service while its object is active.
    static WeaponInventory* find(eng::World& world);

    WeaponInventory();

    // --- content, set before the start step ---
    std::vector<WeaponSpec> primaryWeapons;
    std::vector<WeaponSpec> secondaryWeapons;
    std::vector<WeaponSpec> meleeWeapons;
    WeaponSpec unarmed;
    // Seconds to lower a weapon, and again to raise the next.
    float switchTime = 0.25f;

    // The shot that kills a mission's last target: called with the camera's position one unit
    // ahead and its rotation. By default it makes the object template "RX_Bullet" there.
    std::function<void(eng::Vec3, eng::Quat)> onLastShot;
    // Where the last shot at the last target hit, and the object of the collider it hit
    // (recorded only while the mission has a single kill left).
    eng::Vec3 lastTargetHitPoint() const { return lastHitPoint_; }
    eng::Object* lastHitObject() const { return lastHitObject_.get(); }

    int currentWeaponIndex() const { return current_; }
    Weapon* currentWeapon() const;
    Weapon* slot(int index) const;
    bool switching() const { return switching_; }
    bool reloading() const { return reloading_; }
    int shotsFired() const { return shotsFired_; }
    // How far through its reload the weapon in hand is (0..1), and where its magazine is:
    // 0 home, 1 all the way out of the gun.
    float reloadShare() const;
    float magazineOut() const { return magazineOut_; }
    const WeaponEffects& effects() const { return effects_; }
    // Shots of a weapon firing at least this many rounds a second leave tracers.
    static constexpr float kTracerFireRate = 5.f;

    // Lowers the weapon in hand and raises slot `index`. The throw options belong to grenades,
    // which this kit has none of; they are accepted and ignored. A bad index, the slot already
    // in hand, or a switch under way: nothing happens.
    eng::Routine selectWeapon(int index, bool offhandThrow, bool endThrow);
    void startReload();

    void start() override;
    void update() override;

protected:
    void onAttach() override;

private:
    void buildSlots();
    void act();
    void report();
    void show(int index);
    void fire(Weapon& w);
    void swing(Weapon& w);
    void hitSomething(const physics::RaycastHit& hit, eng::Vec3 direction, float damage,
                      bool lastTarget);
    void emptyTrigger(Weapon& w);
    int nextUsableSlot() const;
    void setHolderDrop(float k);
    // The held weapon's place: the switch's drop, the shot's kick, the walk's sway, the look's
    // lag and the reload's dip.
    void poseHolder(float dt);
    void animateParts(float dt);
    eng::Vec3 inCamera(Weapon& w, eng::Vec3 modelPoint) const;
    void ejectCase(Weapon& w);
    FpsPlayer* player() const;

    eng::Handle<eng::Object> holder_;
    std::vector<eng::Handle<Weapon>> slots_;
    int current_ = 1;
    bool switching_ = false;
    bool reloading_ = false;
    float reloadLeft_ = 0;
    float cooldown_ = 0;
    float flashLeft_ = 0;
    float kickBack_ = 0;
    float kickRoll_ = 0;
    float drop_ = 0;
    float swayPhase_ = 0;
    float swayAmount_ = 0;
    float breath_ = 0;
    float lagYaw_ = 0, lagPitch_ = 0;
    float lastYaw_ = 0, lastPitch_ = 0;
    bool lookKnown_ = false;
    eng::Vec3 lastPlayerPosition_{0};
    float magazineOut_ = 0;
    float pumpLeft_ = 0;
    bool pumpEjected_ = true;
    WeaponEffects effects_;
    bool fireHeldLast_ = false;
    int shotsFired_ = 0;
    eng::Vec3 lastHitPoint_{0};
    eng::Handle<eng::Object> lastHitObject_;
};

} // namespace kits
