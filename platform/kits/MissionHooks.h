// Where the character kit meets the mission: the game's mission controller implements these
// and registers itself, and the kit calls them at the points the game relies on (a kill, a
// civilian's death, health changes, the ammunition of the current weapon, an empty weapon,
// a head shot, a death by animation). The controller registers itself as the world's
// MissionHooks service (World::services) for as long as it lives, and the kit reaches it with
// world.service<MissionHooks>(). The kit knows no game class; with no hooks registered it
// simply plays on.
#pragma once

#include "engine/Handle.h"
#include "engine/Object.h"

#include <string>

namespace kits {

class MissionHooks {
public:
    virtual ~MissionHooks() = default;

    // A non-player character's hit points reached 0 for the first time. Civilians fail the
    // mission; anyone else counts as a kill. The kit logs "EnemyKilled" + the count after.
    virtual void civilianKilled() = 0;
    virtual void enemyKilled() = 0;
    virtual int enemiesKilled() const = 0;
    // The player started, took damage or healed.
    virtual void healthChanged() = 0;
    // A damage left the player's hit points below 1 (instead of the kit killing the player).
    virtual void playerOutOfHealth() = 0;
    // Once per frame while the current weapon is a firearm.
    virtual void reportAmmo(int bulletsInMagazine, int spareBullets) = 0;
    // Every frame a melee weapon is in hand instead: there is no ammunition to show.
    virtual void meleeInHand() {}
    // The player tried to fire an empty weapon with no spare bullets and no switch under way.
    virtual void outOfAmmo() = 0;
    // A character's head was hit.
    virtual void headShot() = 0;
    // The player has died for good (with hit points below 1 the kit treats the player as dead).
    virtual bool playerDead() const = 0;
    // Exactly one kill is missing: the shot that kills the last target flies as the bullet
    // camera, and that character's death waits for the bullet.
    virtual bool lastTargetToKill() const = 0;
    // The zoom slider's value (0 when there is none): while above 0 it changes look sensitivity.
    virtual float zoomSliderValue() const = 0;
    // A character died through its death animation (not as a rag doll): the game's walker
    // behaviour of that character, if any, runs its die step. Not called for the last target.
    virtual void characterDiedByAnimation(eng::Object& character) = 0;
    // The player's pause input went down (also while the game is paused: it resumes).
    virtual void pauseRequested() {}
    // The app is leaving the screen (a call, the home button): a mission in play pauses, so
    // the player comes back to the pause panel rather than to a fight that went on. Optional.
    virtual void appBackgrounded() {}
    // The player's shot hit a part marked as a bomber's ("Bomber"): no damage is applied; the
    // game sets the bomber off. Optional.
    virtual void bomberPartHit(eng::Object& /*character*/) {}
    // While true the kit's enemy spawners hold their next soldier. Optional.
    virtual bool spawningHeld() const { return false; }
};

} // namespace kits
