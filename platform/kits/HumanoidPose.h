// Drives the joints of an kits::Humanoid figure procedurally: a breathing idle sway, a walk or
// run cycle paced by the character's real speed, a two-handed aim pose, a weapon held ready,
// and a death fall (a slow knee-buckling collapse for a death animation, a quick limp topple
// for a rag-doll death). The pose follows the character's AnimatorParams ("Idle", "Walk",
// "Run", "Attacking", "FirstIdleDone", trigger "Die") when there is one on the same object.
#pragma once

#include "engine/Behaviour.h"
#include "kits/Humanoid.h"

namespace kits {

class AnimatorParams;

class HumanoidPose : public eng::Behaviour {
public:
    explicit HumanoidPose(kits::HumanoidJoints joints) : joints_(std::move(joints)) {}

    // Metres per second the figure moves at; sets the pace of the walk and run cycles.
    float speed = 0.f;
    // Falls away from `away` (world direction of the push, may be zero); ragDoll topples
    // limp and fast, otherwise the figure plays its collapse.
    void fall(eng::Vec3 away, bool ragDoll);
    bool dying() const { return falling_; }
    // The fall has ended and the figure lies still.
    bool fallen() const { return falling_ && fallTime_ >= fallDuration(); }

    // A hit that does not bring the figure down: the body jerks along `push` (the shot's world
    // direction) for a third of a second, the head snapping with it.
    void flinch(eng::Vec3 push, float strength = 1.f);
    // A shot fired from the aim pose: the weapon kicks up and the shoulders rock back.
    void fired() { recoilLeft_ = kRecoilSeconds; }
    float recoilLeft() const { return recoilLeft_; }
    static constexpr float kRecoilSeconds = 0.14f;
    // How far into its flinch the figure is now, 0 (none) .. 1 (at its deepest).
    float flinchAmount() const;

    const kits::HumanoidJoints& joints() const { return joints_; }

    void update() override;

private:
    float fallDuration() const { return ragDoll_ ? 0.55f : 1.1f; }
    void pose(float t, float dt);
    void poseFall(float k);

    kits::HumanoidJoints joints_;
    float clock_ = 0.f;
    float cycle_ = 0.f;
    float gait_ = 0.f;     // 0 standing .. 1 in full stride, eased
    float runBlend_ = 0.f; // 0 walking .. 1 running, eased
    eng::Vec3 hipsRest_{0};
    bool hipsRestKnown_ = false;
    eng::Vec3 rootRest_{0}; // where the figure stood on its parent when it began to fall
    bool rootRestKnown_ = false;
    bool falling_ = false;
    bool ragDoll_ = false;
    float fallTime_ = 0.f;
    float fallSide_ = 0.f; // sideways twist of the fall, degrees
    float fallYaw_ = 0.f;  // heading of the fall relative to the figure: 0 face down, 180 back
    float fallTurn_ = 0.f; // turn of the body about the vertical as it falls, degrees
    float recoilLeft_ = 0.f;
    float flinchTime_ = -1.f; // seconds since the last flinch began; below 0 none
    float flinchStrength_ = 0.f;
    eng::Vec3 flinchPush_{0}; // the push in the figure's own frame, unit length
};

} // namespace kits
