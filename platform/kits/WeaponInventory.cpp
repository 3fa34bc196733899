/*
 * Runs the player's weapon slots frame by frame: act() ages the timers, poses the held model, then
 * turns input into a switch, a reload, a shot or a blow, and report() passes the result on for
 * display. fire() and swing() both end in hitSomething(), which applies damage and leaves marks.
 * The selectWeapon routine spans several frames and shares switching_, reloading_ and drop_ with
 * act(), so both must respect those flags. start() has to build the slots first, since without
 * them there is no weapon to act with.
 */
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
#include "WeaponModel.h"

#include "engine/Audio.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <string>

namespace kits {

namespace {

// Where the weapon in hand sits in the camera's view: right of centre, low, ahead.
const eng::Vec3 kHeld{0.12f, -0.1f, 0.3f};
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

// Hangs the holder on the camera object when the player has one, so the weapon follows the view.
// The models are the holder's children, which lets poseHolder() move whichever is showing.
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
    // The order here is the slot numbering that act(), report() and nextUsableSlot() count on; an
    // empty list leaves its slot unarmed instead of shifting the others.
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
        w.findMovingParts();
        model.setActive(i == current_);
        slots_.emplace_back(&w);
    }
    if (p) p->zoomFov = specs[current_].zoomFov;
    effects_.build(world(), *parent);
}

// Swaps the weapon in hand at once; selectWeapon() calls it with the holder at its lowest. The
// player's zoom has to follow, since it belongs to the weapon.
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

// A step of 0 makes poseHolder() apply the new drop without advancing sway, breath or lag, which
// act() already does with its own call each frame.
void WeaponInventory::setHolderDrop(float k) {
    drop_ = k;
    poseHolder(0);
}

// With a reloadTime of 2 and 0.5 seconds left this gives 1 - 0.25 = 0.75. A weapon with no reload
// time gives 0, which avoids the division.
float WeaponInventory::reloadShare() const {
    Weapon* w = currentWeapon();
    if (!reloading_ || !w || w->spec.reloadTime <= 0) return 0;
    return std::clamp(1.f - reloadLeft_ / w->spec.reloadTime, 0.f, 1.f);
}

namespace {

// Eases from 0 to 1 with no speed at either end: 0.25 gives 0.0625 * 2.5, about 0.16. The clamp
// lets callers pass times from before or after their phase.
float smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// Brings a turn into -180..180, so that yaw going from 179 to -179 counts as 2 degrees and not
// -358.
float wrapDegrees(float d) {
    while (d > 180)
        d -= 360;
    while (d < -180)
        d += 360;
    return d;
}

constexpr float kPumpSeconds = 0.45f;

} // namespace

// Sway, breath and lag are running state that moves on only when dt is above 0. The rest is worked
// out afresh from drop_, the kick and the reload share.
void WeaponInventory::poseHolder(float dt) {
    auto* h = holder_.get();
    if (!h) return;
    if (FpsPlayer* p = player(); p && dt > 0) {
        // Walking swings the weapon in a figure of eight; standing, it only breathes.
        eng::Vec3 at = object().position();
        eng::Vec3 v = (at - lastPlayerPosition_) / dt;
        lastPlayerPosition_ = at;
        float speed = glm::length(eng::Vec3(v.x, 0, v.z));
        // Written as a negated test so that a speed that is not a number also becomes 0.
        if (!(speed < 20.f)) speed = 0; // a jump of place, not a walk
        float want = std::clamp(speed / 4.f, 0.f, 1.5f);
        swayAmount_ += (want - swayAmount_) * std::min(1.f, dt * 8.f);
        // Wraps after eight whole turns, where sine and cosine repeat, so the weapon does not
        // jump.
        swayPhase_ = std::fmod(swayPhase_ + dt * (7.f + 3.f * swayAmount_), 6.2831853f * 8.f);
        breath_ = std::fmod(breath_ + dt, 1000.f);
        // The weapon lags the view a little as it turns, then catches up.
        if (lookKnown_) {
            lagYaw_ = std::clamp(lagYaw_ - wrapDegrees(p->yaw() - lastYaw_) * 0.4f, -4.f, 4.f);
            lagPitch_ = std::clamp(lagPitch_ - (p->pitch() - lastPitch_) * 0.4f, -3.f, 3.f);
        }
        lastYaw_ = p->yaw();
        lastPitch_ = p->pitch();
        // The first frame only records the look; without this the whole starting yaw would count
        // as one turn.
        lookKnown_ = true;
        float settle = std::exp(-dt * 9.f);
        lagYaw_ *= settle;
        lagPitch_ *= settle;
    }
    // The height follows the size of the cosine, so it dips twice for each full swing from side to
    // side, which draws the eight.
    const eng::Vec3 sway{0.007f * swayAmount_ * std::sin(swayPhase_),
                         -0.005f * swayAmount_ * std::abs(std::cos(swayPhase_)) +
                             0.0015f * std::sin(breath_ * 1.7f),
                         0};
    // A reload dips the weapon and rolls it to show the magazine well.
    const float s = reloadShare();
    // Down over the first 18% of the reload and up over the last 18%: a share of 0.09 gives 0.5,
    // the middle gives 1, and 0.91 gives 0.5 again.
    const float dip = reloading_ ? smooth(s / 0.18f) * (1 - smooth((s - 0.82f) / 0.18f)) : 0.f;
    const float k = drop_;
    // kickBack_ starts at 1 after a shot and -1 after a swing, so one term pulls the weapon back
    // or thrusts it forward. The roll takes the positive side only, which keeps it out of a blow.
    h->setLocalPosition(kHeld + eng::Vec3(0, -0.2f * k - 0.04f * dip, -0.03f * kickBack_) + sway);
    h->setLocalEulerAngles({35.f * k - 5.f * kickBack_ + 10.f * dip + lagPitch_, lagYaw_,
                            kickRoll_ * std::max(0.f, kickBack_) + 22.f * dip});
}

void WeaponInventory::animateParts(float dt) {
    const float s = reloadShare();
    // Out over the first part of the reload, held out, then back in before it ends.
    float out = 0;
    if (reloading_) {
        // smooth() clamps, so the magazine stays home until a share of 0.15 and is home again from
        // 0.82; at 0.265 it is halfway out.
        if (s < 0.38f)
            out = smooth((s - 0.15f) / 0.23f);
        else if (s < 0.58f)
            out = 1;
        else
            out = 1 - smooth((s - 0.58f) / 0.24f);
    }
    magazineOut_ = out;
    // Each slot is posed, not just the one in hand, so a reload cut short by a switch leaves no
    // magazine hanging out.
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
        Weapon* w = slot(i);
        if (!w) continue;
        float mine = i == current_ ? out : 0.f;
        if (eng::Object* m = w->magazinePart())
            m->setLocalPosition(w->magazineHome() + eng::Vec3(0, -0.32f, -0.04f) * mine);
    }
    Weapon* w = currentWeapon();
    if (pumpLeft_ > 0 && w) {
        pumpLeft_ = std::max(0.f, pumpLeft_ - dt);
        float t = 1 - pumpLeft_ / kPumpSeconds;
        if (eng::Object* pump = w->pumpPart())
            pump->setLocalPosition(w->pumpHome() +
                                   eng::Vec3(0, 0, -0.08f * std::sin(3.1415927f * t)));
        // The case comes out as the pump reaches the back.
        if (!pumpEjected_ && t >= 0.5f) {
            pumpEjected_ = true;
            ejectCase(*w);
        }
    }
}

// Takes a point from the weapon's own space, through the holder, into the space of the holder's
// parent: the camera, when there is one.
eng::Vec3 WeaponInventory::inCamera(Weapon& w, eng::Vec3 modelPoint) const {
    auto* h = holder_.get();
    if (!h) return modelPoint;
    return eng::Vec3(h->localMatrix() * w.object().localMatrix() * eng::Vec4(modelPoint, 1));
}

void WeaponInventory::ejectCase(Weapon& w) {
    // A revolver keeps its cases in the drum.
    if (!w.isFirearm() ||
        (w.spec.weaponClass == WeaponClass::Pistol && w.spec.look.magazineLength <= 0))
        return;
    effects_.eject(inCamera(w, ejectionPortOf(w.spec)));
}

// With a switchTime of 0.25 and frames of 0.1 the drop goes 0.4, 0.8, 1, so the last pass of the
// first loop reaches the bottom. A switchTime of 0 skips both loops and swaps at once.
eng::Routine WeaponInventory::selectWeapon(int index, bool /*offhandThrow*/, bool /*endThrow*/) {
    if (index < 0 || index >= static_cast<int>(slots_.size()) || index == current_ || switching_)
        co_return;
    switching_ = true;
    // A switch abandons the reload: the magazine is refilled only when the timer runs out in
    // act().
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

// Only starts the timer; act() counts it down and refills the magazine. The refusals let act()
// call this on every frame of a held trigger without restarting the reload or its sound.
void WeaponInventory::startReload() {
    Weapon* w = currentWeapon();
    if (!w || !w->isFirearm() || reloading_ || switching_) return;
    if (w->bulletsInMagazine >= w->spec.magazine || w->spareBullets <= 0) return;
    reloading_ = true;
    reloadLeft_ = w->spec.reloadTime;
    if (auto* src = object().get<eng::AudioSource>())
        src->playOneShot(world().audio().clip("Reload"));
}

// From slot 1 the loop tries 2, 3, then 1 itself; from slot 0 it tries 1, 2, 3. With nothing
// usable it gives 0, the unarmed slot.
int WeaponInventory::nextUsableSlot() const {
    for (int step = 1; step <= 3; ++step) {
        int i = (current_ - 1 + step) % 3 + 1; // slots 1..3 in turn
        if (Weapon* w = slot(i); w && !w->empty()) return i;
    }
    return 0;
}

void WeaponInventory::update() {
    act();
    // Told after the frame's work, so the readout shows this frame's magazine and reload.
    report();
}

void WeaponInventory::report() {
    Weapon* w = currentWeapon();
    auto* hooks = world().service<MissionHooks>();
    if (w && w->isFirearm() && hooks) hooks->reportAmmo(w->bulletsInMagazine, w->spareBullets);
    // A blade in hand has no ammunition: the readout says so instead of keeping the last gun's.
    if (w && !w->isFirearm() && hooks) hooks->meleeInHand();
    if (auto* fb = world().services().find<CombatFeedback>(); fb && w) {
        WeaponReadout r;
        r.melee = !w->isFirearm();
        r.reloading = reloading_;
        r.reloadShare = reloadShare();
        r.magazineEmpty = !r.melee && w->bulletsInMagazine <= 0;
        r.canReload = !r.melee && w->spareBullets > 0;
        auto nameOf = [](const Weapon* x) {
            return x && x->spec.weaponClass != WeaponClass::Unarmed ? x->spec.name : std::string();
        };
        r.weapon = nameOf(w);
        r.nextWeapon = nameOf(slot(current_ >= 3 ? 1 : current_ + 1));
        fb->weaponState(r);
    }
}

// Timers and poses come before the early return, so a flash still goes out and a kick still
// settles when the player is dead or has no input. Only then is input acted on.
void WeaponInventory::act() {
    FpsPlayer* p = player();
    InputRecord* in = p ? p->input() : nullptr;
    Weapon* w = currentWeapon();

    float dt = world().time().deltaTime;
    if (flashLeft_ > 0 && (flashLeft_ -= dt) <= 0)
        if (auto* f = w ? w->muzzleFlash() : nullptr) f->setActive(false);
    kickBack_ =
        kickBack_ > 0 ? std::max(0.f, kickBack_ - dt * 8.f) : std::min(0.f, kickBack_ + dt * 8.f);
    if (!switching_) drop_ = 0;
    poseHolder(dt);
    animateParts(dt);
    effects_.update(world(), dt);

    bool fireHeld = in && in->fireHold;
    bool pressed = fireHeld && !fireHeldLast_;
    // Recorded before the return below, so a trigger already held through a pause is not taken for
    // a fresh press afterwards.
    fireHeldLast_ = fireHeld;
    if (!p || !in || !w || p->dead() || world().timeScale() <= 0) return;

    if (!switching_) {
        // -1 means no request, because 0 is a real slot. Stepping goes round 1 to 3 and leaves 0
        // out: next from 3 gives 1, previous from 1 gives 3.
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
            // Passes slot 3's weapon, not w, so the blow has the blade's range and damage while
            // the gun stays in hand.
            swing(*m);
            return;
        }

    cooldown_ -= dt;
    // Refilling comes before the trigger is read, so a held trigger can fire on the very frame the
    // reload ends.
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
        // Needs a fresh press, or holding the trigger on an empty gun would click again on each
        // frame.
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
    // 10 shots a second give 0.1 seconds between shots; the floor of 0.1 avoids a division by 0
    // and caps the wait at 10 seconds.
    cooldown_ = 1.f / std::max(0.1f, w.spec.fireRate);
    --w.bulletsInMagazine;
    ++shotsFired_;
    auto* hooks = world().service<MissionHooks>();
    // Asked before the rays are cast, as a kill in the loop could change the answer for the
    // pellets after it.
    bool lastTarget = hooks && hooks->lastTargetToKill();
    eng::Vec3 origin = cam->position();
    eng::Vec3 forward = cam->forward();
    float spread = w.spec.spread * (p->zoomed() ? 0.3f : 1.f);
    // Where the first bullet goes: the tracer's end.
    eng::Vec3 aimed = origin + forward * std::min(w.spec.range, 150.f);
    if (auto* physics = physics::PhysicsWorld::find(world())) {
        // Each pellet strays on its own and carries the weapon's full damage value; a pellets
        // value of 0 still casts one ray.
        for (int i = 0; i < std::max(1, w.spec.pellets); ++i) {
            eng::Vec3 dir = strayDirection(world(), forward, spread);
            if (i == 0) aimed = origin + dir * std::min(w.spec.range, 150.f);
            if (auto hit = physics->raycast(origin, dir, w.spec.range, kPlayerShotMask)) {
                if (i == 0) aimed = hit->point;
                hitSomething(*hit, dir, w.spec.damage, lastTarget);
            }
        }
    }
    const eng::Vec3 muzzle = eng::Vec3(w.object().worldMatrix() * eng::Vec4(muzzleOf(w.spec), 1));
    if (auto* f = w.muzzleFlash()) {
        f->setActive(true);
        // Each flash a little different: turned and sized at random.
        f->setLocalEulerAngles({0, 0, world().randomRange(0.f, 90.f)});
        f->setLocalScale(eng::Vec3(effects_.vary(0.8f, 1.3f)));
        flashLeft_ = 0.05f;
    }
    effects_.flashLight(world(), muzzle + forward * 0.3f);
    if (w.spec.fireRate >= kTracerFireRate && shotsFired_ % 2 == 1) effects_.tracer(muzzle, aimed);
    // A pump gun holds its case until animateParts() has the pump at the back; other guns call
    // ejectCase() now.
    if (w.pumpPart()) {
        pumpLeft_ = kPumpSeconds;
        pumpEjected_ = false;
    } else {
        ejectCase(w);
    }
    kickBack_ = 1.f;
    kickRoll_ = effects_.vary(-4.f, 4.f);
    p->kick(w.spec.recoil);
    if (auto* src = object().get<eng::AudioSource>())
        src->playOneShot(world().audio().clip(shotClip(w.spec.weaponClass)));
}

// Shares cooldown_ with fire(), so a blow also delays the next shot. The ray is at least 0.5 long
// even for a shorter range, and the sound plays only when it meets something.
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

// Looks for an Enemy on the struck object and up its parents. Without one the surface is hard;
// with one, a hit that the enemy does not apply is marked like a hard surface and not reported as
// a player's hit.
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
