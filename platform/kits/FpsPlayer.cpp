/*
 * Turns the input record into a moving body and a view, and keeps the player's health. The
 * per-frame update handles look, zoom and the fading of recoil, jolt and protection, then writes
 * the result through applyView; fixedUpdate handles movement, taking the heading from yaw_ and a
 * queued jump from update. Yaw turns the body while pitch, recoil and wobble turn only the camera
 * child. Damage, healing and start report to the mission if there is one, and dead() is what gates
 * look, zoom and movement.
 */
#include "FpsPlayer.h"

#include "CombatFeedback.h"

#include "DesktopInput.h"
#include "InputRecord.h"
#include "KitLayers.h"
#include "MissionHooks.h"
#include "WeaponInventory.h"

#include "engine/Camera.h"
#include "engine/World.h"
#include "physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

namespace kits {

FpsPlayer& FpsPlayer::create(eng::World& world, eng::Vec3 position, float headingDegrees,
                             eng::Object* parent) {
    eng::Object& o = world.create("Player", parent);
    o.setTag("Player");
    o.setPosition(position);
    o.setEulerAngles({0, headingDegrees, 0});
    // Mover and camera are in place before FpsPlayer is added, so its awake finds these two and
    // builds no substitutes.
    auto& mover = o.add<physics::CharacterMover>(0.4f, 1.8f);
    mover.setLayers(kPlayerLayer);
    eng::Object& cam = world.create("MainCamera", &o);
    cam.setTag("MainCamera");
    cam.setLocalPosition({0, 1.6f, 0});
    cam.add<eng::Camera>(60.f);
    o.add<eng::AudioSource>();
    auto& player = o.add<FpsPlayer>();
    o.add<WeaponInventory>();
    // Playable from the keyboard and mouse until the game's input bridge joins the object.
    o.add<DesktopInput>();
    return player;
}

FpsPlayer::FpsPlayer() {
    // Reads the input record after every writer of it has run this frame, so a touch turns
    // the view in the frame that read it.
    setUpdateOrder(kReadsInputOrder);
    op("startPlayer", &FpsPlayer::startPlayer);
    op("die", &FpsPlayer::die);
    op("applyDamage", &FpsPlayer::applyDamage);
    op("heal", &FpsPlayer::heal);
}

// Completes a player assembled by hand: a mover, camera or audio source that is already there is
// kept, and sounds set beforehand are not replaced.
void FpsPlayer::awake() {
    eng::Object& o = object();
    mover_ = o.get<physics::CharacterMover>();
    if (!mover_) {
        auto& m = o.add<physics::CharacterMover>(0.4f, 1.8f);
        m.setLayers(kPlayerLayer);
        mover_ = &m;
    }
    eng::Object* cam = o.find("MainCamera");
    if (!cam) {
        cam = &world().create("MainCamera", &o);
        cam->setTag("MainCamera");
        cam->setLocalPosition({0, eyeHeight, 0});
        cam->add<eng::Camera>(baseFov);
    }
    camera_ = cam;
    if (!o.get<eng::AudioSource>()) o.add<eng::AudioSource>();
    if (!deathSound) deathSound = world().audio().clip("Hit");
    if (!hurtSound) hurtSound = world().audio().clip("Hit");
}

void FpsPlayer::start() {
    eng::Vec3 e = object().eulerAngles();
    // Taken from the placed object, since applyView overwrites the body's rotation with yaw_ and
    // would otherwise turn the player to heading 0.
    yaw_ = e.y;
    eye_ = eyeHeight;
    if (auto* c = camera()) c->fieldOfView = baseFov;
    startPlayer();
}

// Refills the health but leaves died_ and movementStopped_ alone, so a player who went through
// die() stays dead.
void FpsPlayer::startPlayer() {
    // Mission set-up freezes the world; the player's start is what lets the mission run.
    world().setTimeScale(1.f);
    hitPoints = maxHitPoints;
    if (auto* h = world().service<MissionHooks>()) h->healthChanged();
}

void FpsPlayer::applyDamage(float amount) {
    // Out of health means below 1, not 0: a hit of 9.5 on 10 points leaves 0.5 and ends the
    // player. Returning here for later hits keeps playerOutOfHealth from being called again until
    // the points are restored.
    if (hitPoints < 1.f || died_ || protection_ > 0.f) return;
    hitPoints -= std::max(0.f, amount);
    auto* h = world().service<MissionHooks>();
    if (h) h->healthChanged();
    if (auto* src = object().get<eng::AudioSource>()) src->playOneShot(hurtSound, 0.6f);
    if (hitPoints < 1.f) {
        if (h)
            h->playerOutOfHealth();
        else
            die();
    }
}

void FpsPlayer::applyDamageFrom(float amount, eng::Vec3 from) {
    float before = hitPoints;
    applyDamage(amount);
    // A hit that applyDamage ignored leaves the points unchanged, so the interface hears only of
    // wounds that landed, with the points really lost.
    if (hitPoints < before)
        if (auto* fb = world().services().find<CombatFeedback>())
            fb->playerHurt(before - hitPoints, from);
}

void FpsPlayer::heal(float amount) {
    hitPoints = std::min(maxHitPoints, hitPoints + std::max(0.f, amount));
    if (auto* h = world().service<MissionHooks>()) h->healthChanged();
}

void FpsPlayer::protect(float seconds) {
    // An infinite time would never count down, so non-finite values are dropped. With 3 seconds
    // left, protect(1) keeps the 3.
    if (std::isfinite(seconds)) protection_ = std::max(protection_, seconds);
}

void FpsPlayer::die() {
    if (died_) return;
    died_ = true;
    movementStopped_ = true;
    if (auto* src = object().get<eng::AudioSource>()) src->playOneShot(deathSound);
    if (auto* m = mover_.get()) m->setVerticalSpeed(0);
}

// died_ is permanent, but the mission's verdict counts only while the points are below 1, so
// restoring health revives the player even before the mission clears its flag.
bool FpsPlayer::dead() const {
    if (died_) return true;
    auto* h = world().service<MissionHooks>();
    return h && h->playerDead() && hitPoints < 1.f;
}

namespace {
float halfTan(float fovDegrees) {
    // The clamp keeps the tangent finite and above zero, which matters because
    // effectiveSensitivity divides by it.
    return std::tan(glm::radians(std::clamp(fovDegrees, 1.f, 170.f)) * 0.5f);
}
} // namespace

float FpsPlayer::effectiveSensitivity() const {
    const eng::Camera* c = camera();
    const float fov = c ? c->fieldOfView : baseFov;
    // Near the middle of the screen a turn of a degrees moves a point by a share of the view
    // proportional to tan(a) / tan(fov / 2): scaling the rate by that tangent keeps it even.
    return lookSensitivity * halfTan(fov) / halfTan(baseFov);
}

float FpsPlayer::zoomedFov(float sliderValue) const {
    float v = std::isfinite(sliderValue) ? std::clamp(sliderValue, 0.f, 1.f) : 0.f;
    const float magnification = 1.f + (std::max(1.f, maxZoomMagnification) - 1.f) * v;
    // Magnification divides the tangent, not the angle. With zoomFov 40 and a maximum of 4, slider
    // 0 gives 40 degrees and slider 1 gives about 10.4.
    return glm::degrees(2.f * std::atan(halfTan(zoomFov) / magnification));
}

void FpsPlayer::kick(float degrees) {
    // Rapid fire adds up, but never past 12 degrees.
    recoil_ = std::min(recoil_ + degrees, 12.f);
}

void FpsPlayer::shake(float strength) {
    if (std::isfinite(strength)) shake_ = std::max(shake_, std::clamp(strength, 0.f, 1.f));
}

bool FpsPlayer::zoomed() const {
    auto* in = input();
    return in && in->zoomHold && !dead();
}

void FpsPlayer::setLook(float yawDegrees, float pitchDegrees) {
    yaw_ = yawDegrees;
    pitch_ = std::clamp(pitchDegrees, -pitchLimit, pitchLimit);
    applyView();
}

eng::Camera* FpsPlayer::camera() const {
    auto* c = camera_.get();
    return c ? c->get<eng::Camera>() : nullptr;
}

// Searched afresh on each call, so a bridge added later takes over from the desktop record at
// once. Null when the object has no record; callers check for that.
InputRecord* FpsPlayer::input() const {
    InputRecord* fallback = nullptr;
    for (auto* r : object().getAll<InputRecord>()) {
        if (!dynamic_cast<DesktopInput*>(r)) return r;
        if (!fallback) fallback = r;
    }
    return fallback;
}

void FpsPlayer::update() {
    InputRecord* in = input();
    const eng::Time& t = world().time();
    if (in && in->pausePress && !dead())
        if (auto* hooks = world().service<MissionHooks>()) hooks->pauseRequested();
    if (in && !dead()) {
        // Scaled seconds: nothing turns while the time scale is 0.
        float k = effectiveSensitivity() * t.deltaTime * kLookRateScale;
        float lookY = invertLook ? -in->lookY : in->lookY;
        // A NaN let in here would stay in yaw_ for good, hence the finite check.
        if (std::isfinite(in->lookX)) yaw_ = std::fmod(yaw_ + in->lookX * k, 360.f);
        // lookY up raises the view; positive pitch looks down.
        if (std::isfinite(lookY)) pitch_ = std::clamp(pitch_ - lookY * k, -pitchLimit, pitchLimit);
        // Held for fixedUpdate, because a frame may pass without a fixed step and the press would
        // be lost.
        if (in->jumpPress) jumpQueued_ = true;
    }
    // Large recoil settles faster: 42 degrees a second at 6 degrees, 18 at 2. The constant 6
    // brings it all the way to zero.
    recoil_ = std::max(0.f, recoil_ - t.deltaTime * (6.f + recoil_ * 6.f));
    shake_ = std::max(0.f, shake_ - t.deltaTime * 0.9f);
    protection_ = std::max(0.f, protection_ - t.deltaTime);
    float wantEye = in && in->crouchHold ? crouchEyeHeight : eyeHeight;
    // Closes a share of the gap each frame, a sixth at 60 frames a second; the cap at 1 stops a
    // slow frame from overshooting.
    eye_ += (wantEye - eye_) * std::min(1.f, t.deltaTime * 10.f);
    if (auto* c = camera()) {
        float slider = 0;
        if (auto* h = world().service<MissionHooks>()) slider = h->zoomSliderValue();
        float want = zoomed() ? zoomedFov(slider) : baseFov;
        // Unscaled time lets the zoom finish while the world is frozen. The snap below ends an
        // approach that would otherwise only creep closer.
        c->fieldOfView += (want - c->fieldOfView) * std::min(1.f, t.unscaledDeltaTime * 14.f);
        if (std::abs(want - c->fieldOfView) < 0.05f) c->fieldOfView = want;
    }
    applyView();
}

void FpsPlayer::applyView() {
    object().setEulerAngles({0, yaw_, 0});
    if (auto* c = camera_.get()) {
        c->setLocalPosition({0, eye_, 0});
        // The jolt: a few degrees of quick, uneven wobble, its square fading so it ends softly.
        float jx = 0, jy = 0;
        if (shake_ > 0.f) {
            const float tt = static_cast<float>(world().time().time);
            // Full strength swings up to 4 x 1.5 = 6 degrees; half strength, being squared, at
            // most 1.5.
            const float a = 4.f * shake_ * shake_;
            jx = a * (std::sin(tt * 37.f) + 0.5f * std::sin(tt * 71.f + 1.3f));
            jy = a * (std::sin(tt * 43.f + 2.1f) + 0.5f * std::sin(tt * 67.f));
        }
        // Recoil is subtracted because negative pitch looks up. pitch_ itself is untouched, so the
        // view settles back to where the player aimed.
        c->setLocalEulerAngles({pitch_ - recoil_ + jx, jy, 0});
    }
}

void FpsPlayer::fixedUpdate() {
    auto* m = mover_.get();
    if (!m) return;
    float dt = world().time().fixedDeltaTime;
    InputRecord* in = input();
    eng::Vec3 velocity(0);
    if (in && !movementStopped_ && !dead()) {
        eng::Vec2 axes(in->moveX, in->moveY);
        // Diagonal input (1, 1) would otherwise move about 1.41 times as fast; shorter input is
        // left alone, so a half-pushed stick still walks slowly.
        if (glm::length(axes) > 1.f) axes = glm::normalize(axes);
        // Crouching wins over sprinting, and sprinting needs some forward input.
        float speed = in->crouchHold                 ? crouchSpeed
                      : in->sprintHold && axes.y > 0 ? sprintSpeed
                                                     : walkSpeed;
        eng::Quat heading = eng::quatFromEuler({0, yaw_, 0});
        velocity = heading * eng::Vec3(axes.x, 0, axes.y) * speed;
        if (jumpQueued_ && m->isGrounded() && !in->crouchHold) m->setVerticalSpeed(jumpSpeed);
    }
    // Cleared even when no jump happened, so a press in mid-air is not saved up for the landing.
    jumpQueued_ = false;
    m->simpleMove(velocity, dt);
}

} // namespace kits
