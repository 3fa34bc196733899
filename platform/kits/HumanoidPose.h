// Drives the joints of an eng::Humanoid figure procedurally: a breathing idle sway, a walk or
// run cycle paced by the character's real speed, a two-handed aim pose, a weapon held ready,
// and a death fall (a slow knee-buckling collapse for a death animation, a quick limp topple
// for a rag-doll death). The pose follows the character's AnimatorParams ("Idle", "Walk",
// "Run", "Attacking", "FirstIdleDone", trigger "Die") when there is one on the same object.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Humanoid.h"

namespace kits {

class AnimatorParams;

class HumanoidPose : public eng::Behaviour {
public:
    explicit HumanoidPose(eng::HumanoidJoints joints) : joints_(std::move(joints)) {}

    // Metres per second the figure moves at; sets the pace of the walk and run cycles.
    float speed = 0.f;
    // Falls away from `away` (world direction of the push, may be zero); ragDoll topples
    // limp and fast, otherwise the figure plays its collapse.
    void fall(eng::Vec3 away, bool ragDoll);
    bool dying() const { return falling_; }
    // The fall has ended and the figure lies still.
    bool fallen() const { return falling_ && fallTime_ >= fallDuration(); }

    const eng::HumanoidJoints& joints() const { return joints_; }

    void update() override;

private:
    float fallDuration() const { return ragDoll_ ? 0.55f : 1.1f; }
    void pose(float t, float dt);
    void poseFall(float k);

    eng::HumanoidJoints joints_;
    float clock_ = 0.f;
    float cycle_ = 0.f;
    float gait_ = 0.f;     // 0 standing .. 1 in full stride, eased
    float runBlend_ = 0.f; // 0 walking .. 1 running, eased
    eng::Vec3 hipsRest_{0};
    bool hipsRestKnown_ = false;
    bool falling_ = false;
    bool ragDoll_ = false;
    float fallTime_ = 0.f;
    float fallSide_ = 0.f; // sideways twist of the fall, degrees
    float fallYaw_ = 0.f;  // heading of the fall relative to the figure, degrees
};

} // namespace kits
