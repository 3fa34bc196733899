/*
 * Builds a character from figure, colliders and pose, then runs it frame by frame as a patroller
 * or a rifleman. Hits arrive through takeHit, which lowers the hit points and either provokes
 * return fire or ends in one death. Two flags split that death: dead_ means it has been counted
 * and the character has stopped acting, deathPlayed_ means the fall has been started. They can be
 * set at different times, so die() may follow long after the fatal hit. Shooting rests on a
 * routine that renews the target and on update(), which aims, checks sight and fires.
 */
#include "Enemy.h"

#include "Aim.h"
#include "AnimatorParams.h"
#include "CharacterRegistry.h"
#include "FpsPlayer.h"
#include "HumanoidPose.h"
#include "MissionHooks.h"

#include "engine/Audio.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kits {

kits::Humanoid::Style Enemy::soldierStyle() {
    // Uniform: olive camouflage, a helmet, a vest of pouches and boots.
    kits::Humanoid::Style s;
    s.shirt = {0.45f, 0.5f, 0.34f, 1};
    s.trousers = {0.4f, 0.44f, 0.3f, 1};
    s.shoes = {0.08f, 0.07f, 0.06f, 1};
    s.shirtTexture = "camo";
    s.trousersTexture = "camo";
    s.headwear = kits::Humanoid::Style::Headwear::Helmet;
    s.headwearColor = {0.3f, 0.34f, 0.22f, 1};
    s.vest = true;
    s.vestColor = {0.24f, 0.26f, 0.18f, 1};
    s.boots = true;
    return s;
}

kits::Humanoid::Style Enemy::civilianStyle() {
    // Everyday clothes: a bright short-sleeved shirt, jeans, bare head.
    kits::Humanoid::Style s;
    s.shirt = {0.75f, 0.62f, 0.3f, 1};
    s.trousers = {0.2f, 0.25f, 0.45f, 1};
    s.longSleeves = false;
    s.belt = {0.3f, 0.2f, 0.12f, 1};
    return s;
}

// Enemy is added after the colliders and the pose, so that awake() finds them on the object, with
// their part names already set.
Enemy& Enemy::create(eng::World& world, eng::Vec3 position, float headingDegrees,
                     const Setup& setup, eng::Object* parent) {
    eng::Object& o = world.create(setup.name, parent);
    o.setPosition(position);
    o.setEulerAngles({0, headingDegrees, 0});
    auto joints = kits::Humanoid::build(world, &o, setup.style);
    if (!setup.civilian && setup.armed) {
        // The soldier's rifle lies along the forearm, so the aim pose points it at the target.
        if (auto* hand = joints.rightHand.get()) {
            eng::Object& rifle = world.create("Rifle", hand);
            rifle.setLocalPosition({0, -0.14f, 0.f});
            rifle.add<eng::MeshRenderer>(eng::Mesh::box({0.05f, 0.78f, 0.09f}),
                                         eng::Color{0.1f, 0.1f, 0.11f, 1});
            eng::Object& mag = world.create("RifleMagazine", &rifle);
            mag.setLocalPosition({0, -0.12f, -0.08f});
            mag.add<eng::MeshRenderer>(eng::Mesh::box({0.04f, 0.06f, 0.14f}),
                                       eng::Color{0.16f, 0.15f, 0.14f, 1});
        }
    }
    // Collider sizes are given for a figure 1.8 tall and scaled by k. A height of 1.62 gives k =
    // 0.9, which puts the eyes at 1.395 instead of 1.55.
    float k = setup.style.height / 1.8f;
    auto& body = o.add<physics::CapsuleCollider>(0.3f * k, 1.48f * k, eng::Vec3(0, 0.74f * k, 0));
    body.part = setup.bomber ? "Bomber" : "Body";
    auto& head = o.add<physics::SphereCollider>(0.14f * k, eng::Vec3(0, 1.69f * k, 0.01f));
    head.part = "Head";
    o.add<AnimatorParams>();
    o.add<HumanoidPose>(std::move(joints));
    o.add<eng::AudioSource>();
    auto& e = o.add<Enemy>();
    e.civilian = setup.civilian;
    e.deathByAnimation = setup.deathByAnimation;
    e.maxHitPoints = e.hitPoints = setup.hitPoints;
    e.patrolPoints = setup.patrolPoints;
    e.eyeHeight = 1.55f * k;
    return e;
}

Enemy::Enemy() {
    op("StartShooting", &Enemy::StartShooting);
    op("die", &Enemy::die);
    op("applyDamage", &Enemy::applyDamage);
}

// The first collider with a matching part name is kept. stopActing() switches off just these two,
// so further colliders with the same part would stay enabled after death.
void Enemy::awake() {
    pose_ = object().get<HumanoidPose>();
    for (auto* c : object().getAll<physics::Collider>()) {
        if (c->part == "Head" && !head_) head_ = c;
        if ((c->part == "Body" || c->part == "Bomber") && !body_) body_ = c;
    }
}

void Enemy::start() {
    CharacterRegistry::of(world()).add(object());
}

// The flag is not cleared again, so repeated hits, which call this each time, cannot start a
// second renewal routine beside the first.
void Enemy::StartShooting() {
    if (startedShooting_ || civilian) return;
    startedShooting_ = true;
    acquireTarget();
    startRoutine(keepShooting());
}

// Looks the player up afresh at each renewal, so a player object that has been replaced is picked
// up within about 2 seconds. The checks come first so that a renewal cannot rouse a character that
// is dead, falling or called off.
void Enemy::acquireTarget() {
    if (dead_ || dying() || !huntsPlayer) return;
    target_ = world().findWithTag("Player");
    attackRange = 1000.f;
    shooting_ = true;
}

eng::Routine Enemy::keepShooting() {
    for (;;) {
        co_await eng::WaitSeconds{2.0};
        acquireTarget();
    }
}

bool Enemy::dying() const {
    auto* p = pose_.get();
    return deathPlayed_ || (p && p->dying());
}

Enemy::HitResult Enemy::takeHit(float damage, const std::string& part, eng::Vec3 /*point*/,
                                eng::Vec3 direction) {
    HitResult r;
    r.head = part == "Head";
    auto* hooks = world().service<MissionHooks>();
    // Tested before the dead check so that a bomber's part leaves by this branch in either state,
    // with applied still false; a dead one neither flinches nor reports.
    if (part == "Bomber") {
        if (hooks && !dead_) hooks->bomberPartHit(object());
        if (auto* pose = pose_.get(); pose && !dead_) pose->flinch(direction, 0.6f);
        return r;
    }
    // Stopping here keeps killed() to a single call per character, so the mission counts one death
    // however many shots strike the body.
    if (dead_) return r;
    if (r.head && hooks) hooks->headShot();
    // With the default multiplier of 4, a head shot of 25 takes 100 and fells a fresh soldier; the
    // same shot to the body leaves 75.
    hitPoints -= damage * (r.head ? headDamageMultiplier : 1.f);
    r.applied = true;
    // Kept because die() takes no direction, yet may run later and needs to know which way to drop
    // the figure.
    lastHitDirection_ = direction;
    if (hitPoints <= 0) {
        r.killed = true;
        killed(direction);
    } else {
        if (auto* pose = pose_.get()) pose->flinch(direction, r.head ? 1.3f : 1.f);
        // Shot at, a soldier shoots back.
        if (!civilian && returnsFire) StartShooting();
    }
    return r;
}

// Passed on as "Body" even for a bomber, so plain damage lowers its hit points where a shot at its
// "Bomber" part would not. The zero direction means the blow comes from no particular side.
void Enemy::applyDamage(float damage) {
    takeHit(damage, "Body", object().position(), {0, 0, 0});
}

// The kill is reported before anything else, so the log line and the last-target test below read
// the mission's state after this death.
void Enemy::killed(eng::Vec3 direction) {
    dead_ = true;
    auto* hooks = world().service<MissionHooks>();
    if (hooks) {
        if (civilian)
            hooks->civilianKilled();
        else
            hooks->enemyKilled();
        world().log().info("EnemyKilled" + std::to_string(hooks->enemiesKilled()));
    }
    stopActing();
    // The interface stops pointing at a character that is down.
    if (auto* ind = CharacterRegistry::of(world()).indicatorOf(object())) ind->setActive(false);
    if (!deathByAnimation) {
        // Marks the fall as done, so a later die() returns without starting a second one over the
        // rag doll.
        deathPlayed_ = true;
        if (auto* p = pose_.get()) p->fall(direction, true);
        return;
    }
    // The last target's death waits for the bullet camera, which calls die() on arrival.
    if (hooks && hooks->lastTargetToKill()) return;
    if (hooks) hooks->characterDiedByAnimation(object());
    die();
}

// Reached in two ways: after killed(), when dead_ is set and only the fall remains, or directly,
// when acting must be stopped first. The direct way reports no kill to the mission.
void Enemy::die() {
    if (!dead_) {
        // Killed by the scene (an explosion, a walker's own death) rather than by damage.
        dead_ = true;
        stopActing();
    }
    if (deathPlayed_) return;
    deathPlayed_ = true;
    if (auto* p = pose_.get()) p->fall(lastHitDirection_, false);
}

void Enemy::stopActing() {
    shooting_ = false;
    seesTarget_ = false;
    stopAllRoutines();
    setParams(false, false, false);
    // setParams() with three false values switches "Idle" on, so it has to be cleared afterwards
    // or the body would be left idling.
    if (auto* p = object().get<AnimatorParams>()) p->setBool("Idle", false);
    // The body no longer stops shots or bodies.
    if (auto* c = head_.get()) c->setEnabled(false);
    if (auto* c = body_.get()) c->setEnabled(false);
}

void Enemy::setParams(bool walk, bool run, bool attacking) {
    auto* p = object().get<AnimatorParams>();
    if (!p) return;
    p->setBool("Walk", walk);
    p->setBool("Run", run);
    p->setBool("Attacking", attacking);
    p->setBool("Idle", !walk && !run && !attacking);
}

void Enemy::update() {
    if (dead_) return;
    if (dying()) {
        // The walker's own death (trigger "Die") took the figure down.
        die();
        return;
    }
    float dt = world().time().deltaTime;
    if (dt <= 0) return;
    // Calling off the hunt takes effect here, and the same frame goes on to the patrol if there is
    // one.
    if (shooting_ && !huntsPlayer) {
        shooting_ = false;
        seesTarget_ = false;
        setParams(false, false, false);
    }
    if (shooting_)
        aimAndShoot(dt);
    else if (patrolPoints.size() >= 2)
        patrol(dt);
    else
        return; // whoever moves this character (a path follower) paces its figure
    if (auto* p = pose_.get()) p->speed = speedNow_;
}

void Enemy::patrol(float dt) {
    speedNow_ = 0;
    // Without a patrol the character's animation parameters belong to whoever moves it (a
    // walker on a path sets "Walk" and "Run" itself).
    if (patrolPoints.size() < 2) return;
    if (patrolPause_ > 0) {
        patrolPause_ -= dt;
        setParams(false, false, false);
        return;
    }
    eng::Object& o = object();
    eng::Vec3 at = o.position();
    eng::Vec3 goal = patrolPoints[patrolIndex_ % patrolPoints.size()];
    eng::Vec3 flat(goal.x - at.x, 0, goal.z - at.z);
    float dist = glm::length(flat);
    float step = patrolSpeed * dt;
    // Closer than one step, the character is put on the point instead of overshooting it: at speed
    // 1.4 and dt 0.02 a step is 0.028. This also catches a distance of zero before the division
    // below. Its own height is kept, as the goal's y is ignored throughout.
    if (dist <= step) {
        o.setPosition({goal.x, at.y, goal.z});
        patrolIndex_ = (patrolIndex_ + 1) % patrolPoints.size();
        patrolPause_ = patrolWait;
        return;
    }
    turnToward(goal, dt);
    o.setPosition(at + flat / dist * step);
    speedNow_ = patrolSpeed;
    setParams(true, false, false);
}

void Enemy::turnToward(eng::Vec3 point, float dt) {
    eng::Object& o = object();
    eng::Vec3 d = point - o.position();
    if (d.x * d.x + d.z * d.z < 1e-6f) return;
    float want = glm::degrees(std::atan2(d.x, d.z));
    float now = o.eulerAngles().y;
    // Takes the short way round: wanting 10 while facing 350 gives -340, which becomes +20. The
    // turn is then capped at 270 degrees a second, 5.4 for a dt of 0.02.
    float diff = std::remainder(want - now, 360.f);
    float maxTurn = 270.f * dt;
    o.setEulerAngles({0, now + std::clamp(diff, -maxTurn, maxTurn), 0});
}

bool Enemy::lineOfSight(eng::Vec3 from, eng::Vec3 to) const {
    auto* physics = physics::PhysicsWorld::find(world());
    auto* target = target_.get();
    if (!physics || !target) return false;
    eng::Vec3 d = to - from;
    float len = glm::length(d);
    if (len < 1e-4f) return true;
    // The ray runs 0.5 past the aim point so that it can still meet the target's collider if that
    // lies slightly beyond. The first thing struck must belong to the target; striking nothing
    // counts as not seeing.
    auto hit = physics->raycast(from, d / len, len + 0.5f);
    if (!hit) return false;
    eng::Object* h = hit->object.get();
    return h && (h == target || h->isDescendantOf(target));
}

void Enemy::aimAndShoot(float dt) {
    speedNow_ = 0;
    eng::Object* target = target_.get();
    auto* player = target ? target->get<FpsPlayer>() : nullptr;
    if (!target || !target->activeInHierarchy() || (player && player->dead())) {
        seesTarget_ = false;
        setParams(false, false, false);
        return;
    }
    eng::Object& o = object();
    eng::Vec3 aimPoint = target->position() + eng::Vec3(0, 1.3f, 0);
    turnToward(aimPoint, dt);
    // Starts 0.35 ahead of the body's axis, outside the 0.3 radius of a standard figure's own
    // capsule, so neither the sight ray nor the shot begins inside it.
    eng::Vec3 eye = o.position() + eng::Vec3(0, eyeHeight, 0) + o.forward() * 0.35f;
    float dist = glm::length(aimPoint - eye);
    // Sight is tested about ten times a second to save raycasts; in between, seesTarget_ holds the
    // last answer.
    sightCheck_ -= dt;
    if (sightCheck_ <= 0) {
        sightCheck_ = 0.1f;
        bool sees = dist <= attackRange && lineOfSight(eye, aimPoint);
        // Losing sight resets the reaction: the soldier has to find the player again.
        if (sees && !seesTarget_) reactionLeft_ = reactionTime;
        seesTarget_ = sees;
    }
    setParams(false, false, seesTarget_);
    // The cooldown runs down even while the target is hidden, whereas the reaction time below
    // counts only while it is seen. Both must have run out before a shot.
    shotCooldown_ -= dt;
    if (!seesTarget_) return;
    reactionLeft_ -= dt;
    if (reactionLeft_ > 0 || shotCooldown_ > 0) return;
    // Varies the pause so that soldiers do not fire in step: 1.1 gives between 0.935 and 1.32
    // seconds.
    shotCooldown_ = shotInterval * world().randomRange(0.85f, 1.2f);
    ++shotsFired_;
    if (auto* pose = pose_.get()) pose->fired();
    if (auto* src = o.get<eng::AudioSource>())
        src->playOneShot(world().audio().clip("RifleShot"), 0.45f);
    auto* physics = physics::PhysicsWorld::find(world());
    if (!physics) return;
    // The shot is aimed from the eye straight at the target, not along the body's heading, so a
    // soldier still turning can fire. The cone's stray decides whether it misses.
    eng::Vec3 dir = strayDirection(world(), glm::normalize(aimPoint - eye), inaccuracy);
    auto hit = physics->raycast(eye, dir, attackRange);
    if (!hit) return;
    eng::Object* h = hit->object.get();
    // The ray stops at the first collider, so cover takes the shot. The search goes up through the
    // parents because the collider struck may sit on a child of the player; eye tells the player
    // where the shot came from.
    if (auto* p = h ? h->getInParent<FpsPlayer>() : nullptr) p->applyDamageFrom(shotDamage, eye);
}

} // namespace kits
