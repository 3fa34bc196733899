// A non-player character of the kit: a soldier (or, flagged, a civilian) with hit points, a
// head collider (part "Head") and a body collider (part "Body"), idle or patrolling between
// points, and once told to start shooting, a marksman with a reaction time and an aim that
// strays, who shoots only what it can see. Its first death reports to the mission; it falls
// as a rag doll at once, or plays its death animation (left to the bullet camera for the last
// target of a mission).
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "kits/Humanoid.h"

#include <string>
#include <vector>

namespace physics {
class Collider;
}

namespace kits {

class HumanoidPose;

class Enemy : public eng::Behaviour {
public:
    struct Setup {
        std::string name = "Soldier";
        bool civilian = false;
        bool deathByAnimation = false;
        // The body collider is a bomber's part ("Bomber"): hits there set the bomber off
        // instead of hurting it, so only the head can bring it down.
        bool bomber = false;
        // Carries a rifle (civilians never do).
        bool armed = true;
        float hitPoints = 100.f;
        std::vector<eng::Vec3> patrolPoints;
        kits::Humanoid::Style style = soldierStyle();
    };
    static kits::Humanoid::Style soldierStyle();
    static kits::Humanoid::Style civilianStyle();
    // A character with its figure, pose driver, animation parameters, colliders and voice.
    static Enemy& create(eng::World& world, eng::Vec3 position, float headingDegrees,
                         const Setup& setup, eng::Object* parent = nullptr);

    Enemy();

    // --- what the scene sets ---
    float maxHitPoints = 100.f;
    float hitPoints = 100.f;
    bool civilian = false;
    // Dies through its death animation (the game's walker may take part) rather than as a
    // rag doll.
    bool deathByAnimation = false;
    float headDamageMultiplier = 4.f;
    // Hunts the player once it has started shooting. Clearing it calls the hunt off for good:
    // the enemy stops attacking and the 2 s renewal no longer wakes it.
    bool huntsPlayer = true;
    // Shot at and not killed, it starts shooting back. Walkers on a path leave it off: their
    // path and the game decide when they fight.
    bool returnsFire = true;
    std::vector<eng::Vec3> patrolPoints;
    float patrolSpeed = 1.4f;
    float patrolWait = 2.f;

    // --- shooting ---
    float attackRange = 60.f;  // until StartShooting sets 1000
    float shotDamage = 6.f;    // per hit on the player
    float shotInterval = 1.1f; // seconds between shots
    float reactionTime = 0.9f; // seconds from first sight to first shot
    float inaccuracy = 2.5f;   // half-angle of the cone its shots stray in, degrees
    float eyeHeight = 1.55f;

    struct HitResult {
        bool head = false;
        bool applied = false; // damage taken (not dead already, not a bomber's part)
        bool killed = false;  // this hit took the hit points to 0 or below for the first time
    };
    // A hit on one of its parts. `direction` is the way the shot travelled.
    HitResult takeHit(float damage, const std::string& part, eng::Vec3 point, eng::Vec3 direction);
    // Plain damage (explosions, scripts), as a body hit.
    void applyDamage(float damage);

    // From the first call on: takes the player as target with an attack range of 1000 and
    // keeps attacking, renewed every 2 s while it exists. Later calls do nothing.
    void StartShooting();
    bool shooting() const { return shooting_ && huntsPlayer; }
    bool seesTarget() const { return seesTarget_; }
    int shotsFired() const { return shotsFired_; }

    // Hit points gone (the first death has been reported).
    bool dead() const { return dead_; }
    // Plays the death: the fall, shooting stops, colliders go. Safe to call more than once;
    // the bullet camera calls it for the last target of a mission.
    void die();
    bool dying() const;

    HumanoidPose* pose() const { return pose_.get(); }
    physics::Collider* headCollider() const { return head_.get(); }
    physics::Collider* bodyCollider() const { return body_.get(); }

    void awake() override;
    void start() override;
    void update() override;

private:
    eng::Routine keepShooting();
    void acquireTarget();
    void killed(eng::Vec3 direction);
    void stopActing();
    void patrol(float dt);
    void aimAndShoot(float dt);
    bool lineOfSight(eng::Vec3 from, eng::Vec3 to) const;
    void turnToward(eng::Vec3 point, float dt);
    void setParams(bool walk, bool run, bool attacking);

    eng::Handle<eng::Object> target_;
    eng::Handle<HumanoidPose> pose_;
    eng::Handle<physics::Collider> head_;
    eng::Handle<physics::Collider> body_;
    eng::Vec3 lastHitDirection_{0};
    bool dead_ = false;
    bool deathPlayed_ = false;
    bool startedShooting_ = false;
    bool shooting_ = false;
    bool seesTarget_ = false;
    float reactionLeft_ = 0;
    float shotCooldown_ = 0;
    float sightCheck_ = 0;
    int shotsFired_ = 0;
    std::size_t patrolIndex_ = 0;
    float patrolPause_ = 0;
    float speedNow_ = 0;
};

} // namespace kits
