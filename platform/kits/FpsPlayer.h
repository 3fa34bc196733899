// The player of the first-person kit: a capsule body on a CharacterMover that walks, sprints,
// crouches and jumps under gravity; a camera child that looks by the input record's lookX and
// lookY, with a pitch limit, recoil and zoom; hit points with damage and heal. It reads input
// only from the InputRecord on its own object and reports to the mission through its MissionHooks
// service.
#pragma once

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class Camera;
} // namespace eng

namespace physics {
class CharacterMover;
} // namespace physics

namespace kits {

struct InputRecord;

class FpsPlayer : public eng::Behaviour {
public:
    // A ready player: object "Player" tagged "Player" with mover, camera child "MainCamera"
    // (tagged "MainCamera"), this behaviour, a WeaponInventory (its weapon lists still empty)
    // and a DesktopInput, which stands aside once the game's input bridge is added.
    static FpsPlayer& create(eng::World& world, eng::Vec3 position, float headingDegrees = 0.f,
                             eng::Object* parent = nullptr);

    FpsPlayer();

    // --- movement, metres and seconds ---
    float walkSpeed = 4.f;
    float sprintSpeed = 7.f;
    float crouchSpeed = 1.8f;
    float jumpSpeed = 4.5f;
    float eyeHeight = 1.6f;
    float crouchEyeHeight = 1.05f;

    // --- view ---
    // The look axes are rates: the view turns by lookX / lookY x lookSensitivity x
    // kLookRateScale degrees per scaled second, narrowed with the field of view while zoomed.
    // The scale keeps a rate of 1 at one degree a frame at 60 frames a second, so 30, 60 and
    // 120 frames a second all turn as 60 always did.
    static constexpr float kLookRateScale = 60.f;
    float lookSensitivity = 1.f;
    // Pushing up looks down.
    bool invertLook = false;
    float pitchLimit = 80.f;
    float baseFov = 60.f;
    // The zoomed field of view; the inventory sets it from the weapon in hand. The mission's
    // zoom slider magnifies further, up to maxZoomMagnification at its far end.
    float zoomFov = 40.f;
    float maxZoomMagnification = 4.f;

    // --- health ---
    float maxHitPoints = 100.f;
    float hitPoints = 100.f;

    // The input bridge stops forwarding fire while this is set.
    bool restarting = false;
    eng::ClipRef deathSound;
    eng::ClipRef hurtSound;

    // Full health and time scale 1; runs in the start step. Reports the health.
    void startPlayer();
    // Ignored while the hit points are below 1. A damage that leaves them below 1 hands the
    // player to the mission's revive offer; with no mission the player dies.
    void applyDamage(float amount);
    // A wound from a shot fired at `from`: as applyDamage, and the interface is told where
    // it came from.
    void applyDamageFrom(float amount, eng::Vec3 from);
    void heal(float amount);
    // No damage lands for this many seconds of scaled time (a revived player's moment to
    // find cover); a later call only ever lengthens it.
    void protect(float seconds);
    float protectionLeft() const { return protection_; }
    // The player's death: death sound, and movement input stops for good.
    void die();
    // Dead for the kit: died, or the mission says so while the hit points are below 1.
    bool dead() const;
    bool movementStopped() const { return movementStopped_; }

    // The look sensitivity in effect now: the base one times the share of the unzoomed view
    // the current field of view shows, so a drag moves a target across the same share of the
    // screen at every zoom.
    float effectiveSensitivity() const;
    // The field of view zoom aims for with the slider at `sliderValue` (0..1).
    float zoomedFov(float sliderValue) const;
    // A shot's kick: the view climbs by `degrees` and settles back.
    void kick(float degrees);
    // A jolt of the view (a blast nearby): 0 nothing .. 1 the hardest; it dies away in about
    // a second. A stronger jolt replaces a weaker one.
    void shake(float strength);
    float shakeLeft() const { return shake_; }
    bool zoomed() const;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    void setLook(float yawDegrees, float pitchDegrees);

    eng::Object* cameraObject() const { return camera_.get(); }
    eng::Camera* camera() const;
    physics::CharacterMover* mover() const { return mover_.get(); }
    // The record the game's input bridge fills; a DesktopInput only when there is no other.
    InputRecord* input() const;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    void applyView();

    eng::Handle<physics::CharacterMover> mover_;
    eng::Handle<eng::Object> camera_;
    float yaw_ = 0;
    float pitch_ = 0;
    float recoil_ = 0;
    float shake_ = 0;
    float eye_ = 1.6f;
    float protection_ = 0;
    bool jumpQueued_ = false;
    bool movementStopped_ = false;
    bool died_ = false;
};

} // namespace kits
