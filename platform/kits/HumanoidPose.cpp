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
    bool aiming = p && p->getBool("Attacking");
    bool running = p ? p->getBool("Run") : speed > 3.f;
    bool walking = p ? p->getBool("Walk") : speed > 0.2f;
    float pace = running ? std::max(speed, 3.5f) : walking ? std::max(speed, 1.2f) : 0.f;
    // A stride of about 1.4 m per full cycle.
    cycle_ += dt * pace / 1.4f;
    float s = std::sin(cycle_ * 6.2831853f);
    float c = std::cos(cycle_ * 6.2831853f);
    float swing = running ? 38.f : walking ? 24.f : 0.f;
    float breath = std::sin(t * 1.7f) * 1.5f;

    rot(joints_.hips, {0, s * swing * 0.12f, 0});
    rot(joints_.spine, {running ? 10.f : breath * 0.5f, 0, 0});
    rot(joints_.chest, {breath, -s * swing * 0.1f, 0});
    rot(joints_.neck, {0, 0, 0});
    rot(joints_.head, {-breath * 0.5f, std::sin(t * 0.4f) * 6.f, 0});

    rot(joints_.leftUpperLeg, {-s * swing, 0, 0});
    rot(joints_.rightUpperLeg, {s * swing, 0, 0});
    rot(joints_.leftLowerLeg, {std::max(0.f, c) * swing * 1.2f, 0, 0});
    rot(joints_.rightLowerLeg, {std::max(0.f, -c) * swing * 1.2f, 0, 0});
    rot(joints_.leftFoot, {0, 0, 0});
    rot(joints_.rightFoot, {0, 0, 0});

    if (aiming) {
        // Rifle up to the shoulder: the right arm forward, the left reaching under the barrel.
        rot(joints_.rightUpperArm, {-80.f, -10.f, 0});
        rot(joints_.rightLowerArm, {-20.f, 0, 0});
        rot(joints_.leftUpperArm, {-75.f, 30.f, 0});
        rot(joints_.leftLowerArm, {-35.f, 0, 0});
        rot(joints_.chest, {breath * 0.3f, 10.f, 0});
    } else {
        rot(joints_.leftUpperArm, {s * swing * 0.8f - 4.f, 0, -6.f + breath});
        rot(joints_.rightUpperArm, {-s * swing * 0.8f - 4.f, 0, 6.f - breath});
        rot(joints_.leftLowerArm, {-10.f - (running ? 60.f : 0.f), 0, 0});
        rot(joints_.rightLowerArm, {-10.f - (running ? 60.f : 0.f), 0, 0});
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
