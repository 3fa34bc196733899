// What the character kit tells the interface about a fight, so the player sees every hit,
// every wound and every reload: the kind of each hit the player lands, each wound with where
// the shot came from, and the state of the weapon in hand. The mission's interface registers
// one as a world service; without one the kit tells nobody.
#pragma once

#include "engine/Math.h"

#include <string>

namespace kits {

enum class HitKind { Body, Head, Kill };

// A kill outranks a head shot, which outranks a body hit.
HitKind hitKindOf(bool head, bool killed);

// Where on the screen's rim the mark toward a shooter sits: degrees clockwise from straight
// ahead (0 at the top of the screen, 90 to the right, 180 at the bottom for a shot from
// behind), for a player at `player` whose view looks along `forward` with `right` to the
// screen's right; heights do not count.
float threatAngle(eng::Vec3 player, eng::Vec3 forward, eng::Vec3 right, eng::Vec3 shooter);

struct WeaponReadout {
    bool melee = false; // a blade or fists in hand: no ammunition to show
    bool reloading = false;
    float reloadShare = 0; // 0..1 of the reload done
    bool magazineEmpty = false;
    bool canReload = false; // spare ammunition left for the empty magazine
    // The weapon in hand and the one a switch goes to next, by name; empty for bare fists.
    std::string weapon;
    std::string nextWeapon;
};

class CombatFeedback {
public:
    virtual ~CombatFeedback() = default;
    virtual void playerHit(HitKind kind, eng::Vec3 point) = 0;
    virtual void playerHurt(float damage, eng::Vec3 from) = 0;
    virtual void weaponState(const WeaponReadout& readout) = 0;
};

} // namespace kits
