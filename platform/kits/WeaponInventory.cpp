#include "WeaponInventory.h"

#include "CombatFeedback.h"

#include "Aim.h"
#include "Enemy.h"
#include "FpsPlayer.h"
#include "HitMark.h"
#include "ImpactEffects.h"
#include "InputRecord.h"
#include "KitLayers.h"
#include "MissionHooks.h"
#include "Weapon.h"

#include "engine/Audio.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <string>

namespace kits {

namespace {

// Where the weapon in hand sits in the camera's view: right of centre, low, ahead.
const eng::Vec3 kHeld{0.13f, -0.12f, 0.3f};
// Models are made at true size; held this close they are drawn at half, which looks right
// at the usual field of view without clipping into the near plane.
constexpr float kHeldScale = 0.5f;

const char* shotClip(WeaponClass c) {
    switch (c) {
    case WeaponClass::Pistol:
    case WeaponClass::Smg:
        return "PistolShot";
    case WeaponClass::Shotgun:
        return "ShotgunShot";
    case WeaponClass::Sniper:
        return "SniperShot";
    default:
        return "RifleShot";
    }
}

} // namespace

WeaponInventory* WeaponInventory::find(eng::World& world) {
    WeaponInventory* inv = world.service<WeaponInventory>();
    return inv && inv->object().activeInHierarchy() ? inv : nullptr;
}

void WeaponInventory::onAttach() {
    world().services().provide<WeaponInventory>(*this, *this);
}

WeaponInventory::WeaponInventory() {
    setUpdateOrder(kReadsInputOrder);
    routineOp("selectWeapon", &WeaponInventory::selectWeapon);
    op("startReload", &WeaponInventory::startReload);
    onLastShot = [this](eng::Vec3 at, eng::Quat rotation) {
        world().instantiate("RX_Bullet", at, rotation);
    };
}

FpsPlayer* WeaponInventory::player() const {
    return object().get<FpsPlayer>();
}

Weapon* WeaponInventory::slot(int index) const {
    if (index < 0 || index >= static_cast<int>(slots_.size())) return nullptr;
    return slots_[index].get();
}

Weapon* WeaponInventory::currentWeapon() const {
    return slot(current_);
}

void WeaponInventory::start() {
    buildSlots();
}

void WeaponInventory::buildSlots() {
    FpsPlayer* p = player();
    eng::Object* parent = p && p->cameraObject() ? p->cameraObject() : &object();
    eng::Object& holder = world().create("WeaponHolder", parent);
    holder.setLocalPosition(kHeld);
    holder.setLocalScale(eng::Vec3(kHeldScale));
    holder_ = &holder;

    // The shop stores the chosen primary counting from 1. A value that names no weapon of the
    // list gets the first one, as the shop shows it; so does a missing key (read as 0).
    WeaponSpec primary = unarmed;
    if (!primaryWeapons.empty()) {
        int n = static_cast<int>(primaryWeapons.size());
        int sel = world().store().getInt("SelWeapon1");
        if (sel < 1 || sel > n) {
            if (world().store().hasKey("SelWeapon1"))
                world().log().info("SelWeapon1 " + std::to_string(sel) +
                                   " is not a weapon; using weapon 1");
            sel = 1;
        }
        primary = primaryWeapons[sel - 1];
    }
    const WeaponSpec specs[kSlots] = {
        unarmed,
        primary,
        secondaryWeapons.empty() ? unarmed : secondaryWeapons.front(),
        meleeWeapons.empty() ? unarmed : meleeWeapons.front(),
    };
    slots_.clear();
    for (int i = 0; i < kSlots; ++i) {
        eng::Object& model = world().create(specs[i].name, &holder);
        auto& w = model.add<Weapon>(specs[i]);
        w.setMuzzleFlash(Weapon::buildModel(world(), model, specs[i], true));
        model.setActive(i == current_);
        slots_.emplace_back(&w);
    }
    if (p) p->zoomFov = specs[current_].zoomFov;
}

void WeaponInventory::show(int index) {
    if (auto* w = currentWeapon()) w->object().setActive(false);
    current_ = index;
    if (auto* w = currentWeapon()) {
        w->object().setActive(true);
        if (auto* p = player()) p->zoomFov = w->spec.zoomFov;
    }
    if (auto* src = object().get<eng::AudioSource>())
        src->playOneShot(world().audio().clip("Select"), 0.5f);
}

void WeaponInventory::setHolderDrop(float k) {
    auto* h = holder_.get();
    if (!h) return;
    h->setLocalPosition(kHeld + eng::Vec3(0, -0.2f * k, -0.03f * kickBack_));
    h->setLocalEulerAngles({35.f * k - 5.f * kickBack_, 0, 0});
}

eng::Routine WeaponInventory::selectWeapon(int index, bool /*offhandThrow*/, bool /*endThrow*/) {
    if (index < 0 || index >= static_cast<int>(slots_.size()) || index == current_ || switching_)
        co_return;
    switching_ = true;
    reloading_ = false;
    for (float t = 0; t < switchTime;) {
        t += world().time().deltaTime;
        setHolderDrop(std::min(1.f, switchTime > 0 ? t / switchTime : 1.f));
        co_await eng::NextFrame{};
    }
    show(index);
    for (float t = 0; t < switchTime;) {
        t += world().time().deltaTime;
        setHolderDrop(1.f - std::min(1.f, switchTime > 0 ? t / switchTime : 1.f));
        co_await eng::NextFrame{};
    }
    setHolderDrop(0);
    switching_ = false;
}

void WeaponInventory::startReload() {
    Weapon* w = currentWeapon();
    if (!w || !w->isFirearm() || reloading_ || switching_) return;
    if (w->bulletsInMagazine >= w->spec.magazine || w->spareBullets <= 0) return;
    reloading_ = true;
    reloadLeft_ = w->spec.reloadTime;
    if (auto* src = object().get<eng::AudioSource>())
        src->playOneShot(world().audio().clip("Reload"));
}

int WeaponInventory::nextUsableSlot() const {
    for (int step = 1; step <= 3; ++step) {
        int i = (current_ - 1 + step) % 3 + 1; // slots 1..3 in turn
        if (Weapon* w = slot(i); w && !w->empty()) return i;
    }
    return 0;
}

void WeaponInventory::update() {
    FpsPlayer* p = player();
    InputRecord* in = p ? p->input() : nullptr;
    Weapon* w = currentWeapon();
    auto* hooks = world().service<MissionHooks>();
    if (w && w->isFirearm() && hooks) hooks->reportAmmo(w->bulletsInMagazine, w->spareBullets);
    // A blade in hand has no ammunition: the readout says so instead of keeping the last gun's.
    if (w && !w->isFirearm() && hooks) hooks->meleeInHand();
    if (auto* fb = world().services().find<CombatFeedback>(); fb && w) {
        WeaponReadout r;
        r.melee = !w->isFirearm();
        r.reloading = reloading_;
        r.reloadShare = reloading_ && w->spec.reloadTime > 0
                            ? std::clamp(1.f - reloadLeft_ / w->spec.reloadTime, 0.f, 1.f)
                            : 0.f;
        r.magazineEmpty = !r.melee && w->bulletsInMagazine <= 0;
        r.canReload = !r.melee && w->spareBullets > 0;
        fb->weaponState(r);
    }

    float dt = world().time().deltaTime;
    if (flashLeft_ > 0 && (flashLeft_ -= dt) <= 0)
        if (auto* f = w ? w->muzzleFlash() : nullptr) f->setActive(false);
    kickBack_ = std::max(0.f, kickBack_ - dt * 8.f);
    if (!switching_) setHolderDrop(0);

    bool fireHeld = in && in->fireHold;
    bool pressed = fireHeld && !fireHeldLast_;
    fireHeldLast_ = fireHeld;
    if (!p || !in || !w || p->dead() || world().timeScale() <= 0) return;

    if (!switching_) {
        int want = -1;
        if (in->selectWeap1Press)
            want = 1;
        else if (in->selectWeap2Press)
            want = 2;
        else if (in->selectWeap3Press)
            want = 3;
        else if (in->selectWeap4Press)
            want = 0;
        else if (in->selectNextPress || in->mouseWheel < 0)
            want = current_ >= 3 ? 1 : current_ + 1;
        else if (in->selectPrevPress || in->mouseWheel > 0)
            want = current_ <= 1 ? 3 : current_ - 1;
        if (want >= 0 && want != current_) {
            startRoutine(selectWeapon(want, false, false));
            return;
        }
    }

    // A quick blow with the melee weapon, whatever is in hand.
    if (in->meleePress && !switching_ && cooldown_ <= 0)
        if (Weapon* m = slot(3); m && !m->isFirearm()) {
            swing(*m);
            return;
        }

    cooldown_ -= dt;
    if (reloading_ && (reloadLeft_ -= dt) <= 0) {
        reloading_ = false;
        w->refillMagazine();
    }
    if (in->reloadPress) startReload();
    if (!fireHeld || switching_) return;
    if (!w->isFirearm()) {
        if (cooldown_ <= 0) swing(*w);
    } else if (w->bulletsInMagazine > 0) {
        if (!reloading_ && cooldown_ <= 0) fire(*w);
    } else if (w->spareBullets > 0) {
        startReload();
    } else if (pressed) {
        emptyTrigger(*w);
    }
}

void WeaponInventory::emptyTrigger(Weapon& /*w*/) {
    if (auto* hooks = world().service<MissionHooks>()) hooks->outOfAmmo();
    world().log().info("OutoffAmmoo");
    if (auto* src = object().get<eng::AudioSource>())
        src->playOneShot(world().audio().clip("Click"));
    if (int next = nextUsableSlot(); next != current_)
        startRoutine(selectWeapon(next, false, false));
}

void WeaponInventory::fire(Weapon& w) {
    FpsPlayer* p = player();
    eng::Object* cam = p ? p->cameraObject() : nullptr;
    if (!cam) return;
    cooldown_ = 1.f / std::max(0.1f, w.spec.fireRate);
    --w.bulletsInMagazine;
    ++shotsFired_;
    auto* hooks = world().service<MissionHooks>();
    bool lastTarget = hooks && hooks->lastTargetToKill();
    eng::Vec3 origin = cam->position();
    eng::Vec3 forward = cam->forward();
    float spread = w.spec.spread * (p->zoomed() ? 0.3f : 1.f);
    if (auto* physics = physics::PhysicsWorld::find(world())) {
        for (int i = 0; i < std::max(1, w.spec.pellets); ++i) {
            eng::Vec3 dir = strayDirection(world(), forward, spread);
            if (auto hit = physics->raycast(origin, dir, w.spec.range, kPlayerShotMask))
                hitSomething(*hit, dir, w.spec.damage, lastTarget);
        }
    }
    if (auto* f = w.muzzleFlash()) {
        f->setActive(true);
        f->setLocalEulerAngles({0, 0, world().randomRange(0.f, 90.f)});
        flashLeft_ = 0.05f;
    }
    kickBack_ = 1.f;
    p->kick(w.spec.recoil);
    if (auto* src = object().get<eng::AudioSource>())
        src->playOneShot(world().audio().clip(shotClip(w.spec.weaponClass)));
}

void WeaponInventory::swing(Weapon& w) {
    FpsPlayer* p = player();
    eng::Object* cam = p ? p->cameraObject() : nullptr;
    if (!cam) return;
    cooldown_ = 1.f / std::max(0.1f, w.spec.fireRate);
    ++shotsFired_;
    kickBack_ = -1.f; // a thrust forward
    auto* hooks = world().service<MissionHooks>();
    bool lastTarget = hooks && hooks->lastTargetToKill();
    auto* physics = physics::PhysicsWorld::find(world());
    if (!physics) return;
    if (auto hit = physics->raycast(cam->position(), cam->forward(), std::max(0.5f, w.spec.range),
                                    kPlayerShotMask)) {
        hitSomething(*hit, cam->forward(), w.spec.damage, lastTarget);
        if (auto* src = object().get<eng::AudioSource>())
            src->playOneShot(world().audio().clip("Hit"));
    }
}

void WeaponInventory::hitSomething(const physics::RaycastHit& hit, eng::Vec3 direction,
                                   float damage, bool lastTarget) {
    eng::Object* obj = hit.object.get();
    if (!obj) return;
    Enemy* enemy = obj->getInParent<Enemy>();
    if (!enemy) {
        ImpactEffects::in(world()).hit(ImpactEffects::Surface::Hard, hit.point, hit.normal,
                                       direction);
        HitMark::create(world(), HitMark::Kind::Scorch, hit.point, hit.normal);
        HitMark::create(world(), HitMark::Kind::Spark, hit.point, hit.normal);
        return;
    }
    Enemy::HitResult r = enemy->takeHit(damage, hit.part, hit.point, direction);
    if (r.applied)
        if (auto* fb = world().services().find<CombatFeedback>())
            fb->playerHit(hitKindOf(r.head, r.killed), hit.point);
    HitMark::create(world(), r.applied ? HitMark::Kind::Blood : HitMark::Kind::Spark, hit.point,
                    hit.normal);
    ImpactEffects::in(world()).hit(r.applied ? ImpactEffects::Surface::Flesh
                                             : ImpactEffects::Surface::Hard,
                                   hit.point, hit.normal, direction);
    if (lastTarget && (r.head || r.killed)) {
        lastHitPoint_ = hit.point;
        lastHitObject_ = obj;
    }
    if (lastTarget && r.killed && onLastShot) {
        FpsPlayer* p = player();
        if (eng::Object* cam = p ? p->cameraObject() : nullptr)
            onLastShot(cam->position() + cam->forward(), cam->rotation());
    }
}

} // namespace kits
