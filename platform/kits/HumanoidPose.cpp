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
    fallSide_ = world().randomRange(-20.f, 20.f);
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
    float e = ragDoll_ ? k * k : smooth(k);
    // The root pivots at the feet: tip the figure 90 degrees over, in the fall's heading.
    eng::Quat heading = eng::quatFromEuler({0, fallYaw_, 0});
    eng::Quat tip = eng::quatFromEuler({90.f * e, 0, fallSide_ * e});
    root->setLocalRotation(heading * tip * glm::inverse(heading));
    // A collapse first buckles the knees and drops the hips before the body goes over.
    float knees = ragDoll_ ? 15.f * e : 70.f * std::sin(std::min(k, 1.f) * 3.14159f) + 10.f * e;
    rot(joints_.leftUpperLeg, {-knees * 0.6f, 0, 0});
    rot(joints_.rightUpperLeg, {-knees * 0.5f, 0, 0});
    rot(joints_.leftLowerLeg, {knees, 0, 0});
    rot(joints_.rightLowerLeg, {knees * 0.9f, 0, 0});
    rot(joints_.leftUpperArm, {-40.f * e, 0, -50.f * e});
    rot(joints_.rightUpperArm, {-30.f * e, 0, 60.f * e});
    rot(joints_.leftLowerArm, {-20.f * e, 0, 0});
    rot(joints_.rightLowerArm, {-25.f * e, 0, 0});
    rot(joints_.head, {-25.f * e, 20.f * e, 0});
    rot(joints_.chest, {-10.f * e, 0, 0});
}

} // namespace kits
