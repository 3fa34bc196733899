#include "bulletscript.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "kits/Enemy.h"
#include "kits/WeaponInventory.h"
#include "mission/GameManager.h"
#include "mission/HumanController.h"

#include <algorithm>
#include <string>

namespace {

// Positions closer than this count as the same point.
constexpr float kArrivedSquared = 1e-10f;
// The framing eases this many times the frame's share of a second.
constexpr float kEaseRate = 8.f;
// The fast part of the flight, as a fraction of the distance per second.
constexpr float kFastSpeed = 0.8f;

eng::Vec3 lerp(eng::Vec3 a, eng::Vec3 b, float t) {
    return a + (b - a) * t;
}

bool sameRotation(eng::Quat a, eng::Quat b) {
    return std::abs(glm::dot(a, b)) > 1.f - 1e-6f;
}

} // namespace

bulletscript::bulletscript() {
    routineOp("UnparentShell", &bulletscript::UnparentShell);
}

bool bulletscript::targetPoint(eng::Vec3& out) const {
    auto* kit = kits::WeaponInventory::find(world());
    if (!kit) return false;
    out = kit->lastTargetHitPoint();
    return true;
}

void bulletscript::start() {
    eng::World& w = world();
    // One film at a time: a later bullet (another kill while the first still flies) keeps
    // flying but leaves the screen to the first. Whichever arrives first takes the kill; the
    // other does nothing on arrival.
    for (bulletscript* other : w.findAll<bulletscript>(true)) {
        if (other == this || !other->started()) continue;
        w.log().info("bulletscript: another bullet is already on screen; " + object().name() +
                     " flies without its camera");
        if (auto* cam = bulletCamera ? bulletCamera->get<eng::Camera>() : nullptr)
            cam->enabled = false;
        break;
    }

    eng::Vec3 hitPoint{0};
    if (targetPoint(hitPoint)) {
        distance = glm::length(hitPoint - object().position());
    } else {
        w.log().info("bulletscript: no weapon inventory to read the hit point from");
        warnedNoKit_ = true;
    }
    if (auto* kit = kits::WeaponInventory::find(w)) hadTarget_ = kit->lastHitObject() != nullptr;

    eng::Vec3 e{0};
    if (auto* cam = bulletCamera.get()) {
        e = cam->localEulerAngles();
        camAngles_ = e;
        haveAngles_ = true;
    }
    // The final framing: looking down at the target from above and behind preset 3, turned a
    // little left of where the camera started.
    lookDir = {25.f, e.y - 15.f, e.z};
    CamLastpos = {Pos3.x, Pos3.y + 0.8f, Pos3.z - 2.f};
    startRoutine(UnparentShell());
}

eng::Routine bulletscript::UnparentShell() {
    // Each step is timed from the routine's start rather than from the frame the previous one
    // landed in, so that frame rounding does not pile up over the four waits.
    const double t0 = world().time().time;
    auto until = [&](double at) {
        return eng::WaitSeconds{std::max(0.0, t0 + at - world().time().time)};
    };
    if (auto* s = shell0.get()) s->setParent(nullptr, true);
    co_await until(0.7);
    Place1 = false;
    Place2 = true;
    co_await until(0.9);
    if (auto* s = shell1.get()) {
        if (auto* fx = s->child(0)) fx->setActive(true);
        s->setParent(nullptr, true);
    }
    co_await until(1.4);
    if (auto* s = shell2.get()) {
        if (auto* fx = s->child(0)) fx->setActive(true);
        s->setParent(nullptr, true);
    }
    co_await until(1.9);
    Place2 = false;
    Place3 = true;
    speed = kFastSpeed;
}

void bulletscript::update() {
    frame(world().time().deltaTime);
}

void bulletscript::frame(float dt) {
    eng::World& w = world();
    eng::Vec3 target{0};
    bool haveTarget = targetPoint(target);
    if (!haveTarget && !warnedNoKit_) {
        w.log().info("bulletscript: no weapon inventory to read the hit point from");
        warnedNoKit_ = true;
    }

    // Straight toward the point, never past it.
    if (haveTarget) {
        eng::Vec3 pos = object().position();
        eng::Vec3 to = target - pos;
        float left = glm::length(to);
        float step = std::max(0.f, dt * speed * distance);
        object().setPosition(left <= step ? target : pos + to * (step / left));
    }

    // Ease toward the active preset.
    const eng::Vec3* pos = nullptr;
    const eng::Vec3* rot = nullptr;
    if (Place2) {
        pos = &Pos2;
        rot = &Rotate2;
    } else if (Place3) {
        pos = &Pos3;
        rot = &Rotate3;
    } else if (Place1) {
        pos = &Pos1;
        rot = &Rotate1;
    }
    if (eng::Object* cam = bulletCamera.get(); cam && pos) {
        if (!haveAngles_ || !sameRotation(cam->localRotation(), eng::quatFromEuler(camAngles_)))
            camAngles_ = cam->localEulerAngles();
        haveAngles_ = true;
        float k = std::clamp(dt * kEaseRate, 0.f, 1.f);
        camAngles_ = lerp(camAngles_, *rot, k);
        cam->setLocalEulerAngles(camAngles_);
        cam->setLocalPosition(lerp(cam->localPosition(), *pos, k));
    }

    // The strike.
    if (!haveTarget || arrived_) return;
    eng::Vec3 d = object().position() - target;
    if (glm::dot(d, d) >= kArrivedSquared) return;
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->BulletHittedEnemy) return;
    if (!gm && !warnedNoController_) {
        w.log().info("bulletscript: no mission controller; the bullet arrives on its own");
        warnedNoController_ = true;
    }
    arrive();
}

void bulletscript::arrive() {
    eng::World& w = world();
    arrived_ = true;
    w.log().info("rchd");
    Rotate3 = lookDir;
    Pos3 = CamLastpos;
    if (GameManager* gm = GameManager::instance.get()) gm->BulletHittedEnemy = true;
    killTarget();
    playDeathSound();
    if (auto* b = Bullet.get()) b->destroy();
}

void bulletscript::killTarget() {
    eng::World& w = world();
    auto* kit = kits::WeaponInventory::find(w);
    eng::Object* hit = kit ? kit->lastHitObject() : nullptr;
    if (!hit) {
        w.log().info(hadTarget_ ? "bulletscript: the target was destroyed before the bullet arrived"
                                : "bulletscript: no last hit object to kill");
        return;
    }
    if (auto* walker = hit->getInParent<HumanController>()) {
        walker->Die();
        return;
    }
    // A soldier of the kit: its death by animation waited for this bullet.
    if (auto* soldier = hit->getInParent<kits::Enemy>()) {
        soldier->die();
        return;
    }
    w.log().info("bulletscript: no walker or soldier above " + hit->name() + " to kill");
}

void bulletscript::playDeathSound() {
    eng::World& w = world();
    if (!deathsound) return;
    eng::Object* listener = w.findWithTag("MainCamera");
    if (!listener) {
        w.log().info("bulletscript: no MainCamera to play the death sound at");
        return;
    }
    // A short-lived source at the camera, so the cry is not cut when the bullet's parts go.
    eng::Object& o = w.create("DeathSound");
    o.setPosition(listener->position());
    o.add<eng::AudioSource>().playOneShot(deathsound);
    startRoutine(dropSoundObject(&o, static_cast<float>(deathsound->length()) + 0.1f));
}

eng::Routine bulletscript::dropSoundObject(eng::Handle<eng::Object> o, float after) {
    co_await eng::WaitSeconds{after};
    if (auto* p = o.get()) p->destroy();
}
