#include "HumanoidPose.h"

#include "AnimatorParams.h"

#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace kits {

namespace {

void rot(const eng::Handle<eng::Object>& j, eng::Vec3 euler) {
    if (auto* o = j.get()) o->setLocalRotation(eng::quatFromEuler(euler));
}

float smooth(float k) {
    k = std::clamp(k, 0.f, 1.f);
    return k * k * (3 - 2 * k);
}

} // namespace

void HumanoidPose::fall(eng::Vec3 away, bool ragDoll) {
    if (falling_) return;
    falling_ = true;
    ragDoll_ = ragDoll;
    fallTime_ = 0;
    // Fall along the push when there is one, seen in the figure's own frame; else backwards.
    fallYaw_ = 180.f;
    if (auto* root = joints_.root.get();
        root && glm::length(eng::Vec3(away.x, 0, away.z)) > 1e-4f) {
        eng::Vec3 local = glm::inverse(root->rotation()) * away;
        fallYaw_ = glm::degrees(std::atan2(local.x, local.z));
    }
    // A body goes down on its face or its back, turned at most 30 degrees off the push: the
    // limbs' keys are laid out for those two, where they lie flat on the ground.
    // The rest of the push's heading turns the whole body about the vertical as it goes.
    const float base = std::abs(fallYaw_) < 90.f ? 0.f : 180.f;
    fallTurn_ = std::clamp(std::remainder(fallYaw_ - base, 360.f), -30.f, 30.f);
    fallYaw_ = base;
    fallSide_ = world().randomRange(-5.f, 5.f);
}

namespace {

constexpr float kFlinchIn = 0.06f; // seconds to the deepest point of a flinch
constexpr float kFlinchOut = 0.3f; // seconds back from it

// Turns a joint a little further from the pose it was just given.
void add(const eng::Handle<eng::Object>& j, eng::Vec3 euler) {
    if (auto* o = j.get()) o->setLocalRotation(o->localRotation() * eng::quatFromEuler(euler));
}

} // namespace

void HumanoidPose::flinch(eng::Vec3 push, float strength) {
    if (falling_ || !std::isfinite(strength) || strength <= 0.f) return;
    eng::Vec3 local(0, 0, -1); // no push given: a blow from the front
    if (auto* root = joints_.root.get(); root && std::isfinite(push.x) && std::isfinite(push.z) &&
                                         glm::length(eng::Vec3(push.x, 0, push.z)) > 1e-4f) {
        const eng::Vec3 l = glm::inverse(root->rotation()) * eng::Vec3(push.x, 0, push.z);
        local = glm::normalize(eng::Vec3(l.x, 0, l.z));
    }
    flinchPush_ = local;
    flinchStrength_ = std::min(strength, 1.5f);
    flinchTime_ = 0.f;
}

float HumanoidPose::flinchAmount() const {
    if (flinchTime_ < 0.f || falling_) return 0.f;
    if (flinchTime_ < kFlinchIn) return flinchTime_ / kFlinchIn;
    return std::max(0.f, 1.f - (flinchTime_ - kFlinchIn) / kFlinchOut);
}

void HumanoidPose::update() {
    float dt = world().time().deltaTime;
    if (auto* p = object().get<AnimatorParams>(); p && p->consumeTrigger("Die"))
        fall({0, 0, 0}, false);
    if (falling_) {
        fallTime_ = std::min(fallTime_ + dt, fallDuration());
        poseFall(fallTime_ / fallDuration());
        return;
    }
    clock_ += dt;
    pose(clock_, dt);
    recoilLeft_ = std::max(0.f, recoilLeft_ - dt);
    if (flinchTime_ >= 0.f) {
        flinchTime_ += dt;
        const float k = smooth(flinchAmount()) * flinchStrength_;
        // Bent along the push at the waist and the chest, the head thrown further.
        const float fwd = flinchPush_.z * k, side = flinchPush_.x * k;
        add(joints_.spine, {12.f * fwd, 0, -8.f * side});
        add(joints_.chest, {10.f * fwd, 6.f * side, -8.f * side});
        add(joints_.head, {16.f * fwd, 0, -12.f * side});
        add(joints_.leftUpperArm, {-10.f * k, 0, -8.f * k});
        add(joints_.rightUpperArm, {-10.f * k, 0, 8.f * k});
        if (flinchTime_ > kFlinchIn + kFlinchOut) flinchTime_ = -1.f;
    }
}

void HumanoidPose::pose(float t, float dt) {
    const AnimatorParams* p = object().get<AnimatorParams>();
    const bool aiming = p && p->getBool("Attacking");
    // A gunman past its first idle keeps its weapon up, ready, whenever it is not aiming.
    const bool ready = p && p->getBool("FirstIdleDone");
    const bool running = p ? p->getBool("Run") : speed > 3.f;
    const bool walking = !running && (speed > 0.2f || (p && p->getBool("Walk")));
    // The gait follows the real speed: a walker told to walk that stands still (at the end of
    // its path) settles into its idle instead of treading on the spot.
    const float want = running   ? std::clamp(speed / 2.f, 0.f, 1.f)
                       : walking ? std::clamp(speed / 0.6f, 0.f, 1.f)
                                 : 0.f;
    gait_ += (want - gait_) * std::min(1.f, dt * 6.f);
    runBlend_ += ((running ? 1.f : 0.f) - runBlend_) * std::min(1.f, dt * 5.f);
    // A stride of about 1.4 m per full cycle walking, 2.3 m running.
    const float stride = 1.4f + 0.9f * runBlend_;
    cycle_ += dt * speed / stride;
    const float s = std::sin(cycle_ * 6.2831853f);
    const float c = std::cos(cycle_ * 6.2831853f);
    const float swing = (24.f + 14.f * runBlend_) * gait_;
    const float breath = std::sin(t * 1.7f) * 1.5f;
    const float lean = 12.f * runBlend_ * gait_;
    // The body rises and falls with each step, twice per cycle.
    if (auto* hips = joints_.hips.get()) {
        if (!hipsRestKnown_) {
            hipsRest_ = hips->localPosition();
            hipsRestKnown_ = true;
        }
        float bob = std::abs(s) * (0.025f + 0.04f * runBlend_) * gait_;
        hips->setLocalPosition(hipsRest_ + eng::Vec3(0, bob - 0.02f * gait_, 0));
    }

    rot(joints_.hips, {0, s * swing * 0.12f, 0});
    rot(joints_.spine, {lean + breath * 0.5f, 0, 0});
    rot(joints_.chest, {breath, -s * swing * 0.1f, 0});
    rot(joints_.neck, {-lean * 0.5f, 0, 0});
    rot(joints_.head, {-breath * 0.5f - lean * 0.3f, std::sin(t * 0.4f) * 6.f * (1 - gait_), 0});

    rot(joints_.leftUpperLeg, {-s * swing, 0, 0});
    rot(joints_.rightUpperLeg, {s * swing, 0, 0});
    rot(joints_.leftLowerLeg, {std::max(0.f, c) * swing * 1.3f, 0, 0});
    rot(joints_.rightLowerLeg, {std::max(0.f, -c) * swing * 1.3f, 0, 0});
    rot(joints_.leftFoot, {0, 0, 0});
    rot(joints_.rightFoot, {0, 0, 0});

    if (aiming) {
        // Rifle up to the shoulder: the right arm forward, the left reaching under the barrel.
        rot(joints_.rightUpperArm, {-80.f, -10.f, 0});
        rot(joints_.rightLowerArm, {-20.f, 0, 0});
        rot(joints_.leftUpperArm, {-75.f, 30.f, 0});
        rot(joints_.leftLowerArm, {-35.f, 0, 0});
        rot(joints_.chest, {breath * 0.3f, 10.f, 0});
        if (recoilLeft_ > 0.f) {
            // The kick: sharp at the shot, settling over its last moments.
            const float k = recoilLeft_ / kRecoilSeconds;
            add(joints_.rightUpperArm, {-9.f * k, 0, 0});
            add(joints_.rightLowerArm, {-6.f * k, 0, 0});
            add(joints_.leftUpperArm, {-7.f * k, 0, 0});
            add(joints_.chest, {-4.f * k, 0, 0});
            add(joints_.head, {-3.f * k, 0, 0});
        }
    } else if (ready) {
        // Weapon across the chest, muzzle low, bobbing a little with the stride.
        const float bob = s * 4.f * gait_;
        rot(joints_.rightUpperArm, {-30.f + bob, -20.f, 8.f});
        rot(joints_.rightLowerArm, {-65.f, 0, 0});
        rot(joints_.leftUpperArm, {-45.f - bob, 35.f, 0});
        rot(joints_.leftLowerArm, {-55.f, 0, 0});
    } else {
        const float bend = 10.f + 60.f * runBlend_ * gait_;
        rot(joints_.leftUpperArm, {s * swing * 0.8f - 4.f, 0, -6.f + breath});
        rot(joints_.rightUpperArm, {-s * swing * 0.8f - 4.f, 0, 6.f - breath});
        rot(joints_.leftLowerArm, {-bend, 0, 0});
        rot(joints_.rightLowerArm, {-bend, 0, 0});
    }
}

void HumanoidPose::poseFall(float k) {
    auto* root = joints_.root.get();
    if (!root) return;
    // Two keyed movements that overlap: the legs give way first (knees buckle, hips sink, the
    // trunk folds), then the body goes over in the fall's heading, pivoting at the feet, and
    // the limbs go slack. A rag doll goes over at once and faster.
    const float buckle = smooth(ragDoll_ ? k / 0.3f : k / 0.45f);
    const float tip = ragDoll_ ? k * k : smooth((k - 0.2f) / 0.8f);
    const eng::Quat heading = eng::quatFromEuler({0, fallYaw_, 0});
    const eng::Quat over = eng::quatFromEuler({90.f * tip, 0, fallSide_ * tip});
    const eng::Quat turn = eng::quatFromEuler({0, fallTurn_ * tip, 0});
    root->setLocalRotation(turn * heading * over * glm::inverse(heading));

    if (auto* hips = joints_.hips.get()) {
        if (!hipsRestKnown_) {
            hipsRest_ = hips->localPosition();
            hipsRestKnown_ = true;
        }
        hips->setLocalPosition(hipsRest_ - eng::Vec3(0, 0.28f * buckle * (1 - tip), 0));
    }
    // Face down, bent knees lift the shins off the ground; on the back they would dig into
    // it, so those legs straighten as the body lands.
    const bool faceDown = std::cos(glm::radians(fallYaw_)) > 0.f;
    const float knees = (ragDoll_ ? 35.f : 85.f) * buckle * (1 - (faceDown ? 0.5f : 0.9f) * tip);
    rot(joints_.leftUpperLeg, {-knees * 0.65f, 0, -4.f * tip});
    rot(joints_.rightUpperLeg, {-knees * 0.5f, 0, 6.f * tip});
    rot(joints_.leftLowerLeg, {knees, 0, 0});
    rot(joints_.rightLowerLeg, {knees * 0.85f, 0, 0});
    rot(joints_.leftFoot, {20.f * tip, 0, 0});
    rot(joints_.rightFoot, {25.f * tip, 0, 0});
    rot(joints_.hips, {0, 0, 0});
    rot(joints_.spine, {18.f * buckle * (1 - tip), 0, 4.f * tip});
    rot(joints_.chest, {10.f * buckle * (1 - tip), 8.f * tip, 0});
    rot(joints_.neck, {0, 0, 0});
    rot(joints_.head, {22.f * buckle * (1 - tip), 25.f * tip, 0});
    // Arms first thrown up by the blow, then flung out to the sides, slack: out to the side
    // they lie flat whichever way the body lands.
    rot(joints_.leftUpperArm, {-35.f * buckle * (1 - tip), 0, -15.f - 60.f * tip});
    rot(joints_.rightUpperArm, {-25.f * buckle * (1 - tip), 0, 15.f + 70.f * tip});
    rot(joints_.leftLowerArm, {-30.f * buckle * (1 - tip) - 10.f * tip, 0, 0});
    rot(joints_.rightLowerArm, {-40.f * buckle * (1 - tip) - 15.f * tip, 0, 0});

    // Keep every part above the ground: lift the figure by as much as the deepest part would
    // sink (the body lying on its side or back, a bent knee, a hand flung out). The ground is
    // where the figure stood.
    if (!rootRestKnown_) {
        rootRest_ = root->localPosition();
        rootRestKnown_ = true;
    }
    root->setLocalPosition(rootRest_);
    const eng::Object* parent = root->parent();
    const float ground = parent ? parent->position().y : 0.f;
    const float scale = root->lossyScale().y;
    struct Clearance {
        const eng::Handle<eng::Object>* joint;
        float metres; // from the joint to the surface of the part round it
    };
    const Clearance parts[] = {
        {&joints_.hips, 0.13f},          {&joints_.chest, 0.13f},
        {&joints_.head, 0.12f},          {&joints_.leftHand, 0.05f},
        {&joints_.rightHand, 0.05f},     {&joints_.leftFoot, 0.07f},
        {&joints_.rightFoot, 0.07f},     {&joints_.leftLowerLeg, 0.08f},
        {&joints_.rightLowerLeg, 0.08f}, {&joints_.leftLowerArm, 0.06f},
        {&joints_.rightLowerArm, 0.06f},
    };
    float lift = 0.f;
    for (const Clearance& c : parts)
        if (const auto* j = c.joint->get())
            lift = std::max(lift, ground + c.metres * scale - j->position().y);
    if (lift > 0.f && parent) {
        // The lift is in world metres; the root's position is in its parent's frame.
        const eng::Vec3 up = glm::inverse(parent->rotation()) * eng::Vec3(0, lift, 0);
        const float parentScale = std::max(parent->lossyScale().y, 1e-4f);
        root->setLocalPosition(rootRest_ + up / parentScale);
    } else if (lift > 0.f) {
        root->setLocalPosition(rootRest_ + eng::Vec3(0, lift, 0));
    }
}

} // namespace kits
