// Walkers for the mission tests, made the way the theme scenes make them: a kit character
// (figure, pose driver, animation parameters, colliders) that dies through its death
// animation, with a path follower and the walker behaviour on the same object.
#pragma once

#include "engine/World.h"
#include "kits/AnimatorParams.h"
#include "kits/Enemy.h"
#include "kits/PathFollower.h"
#include "mission/HumanController.h"

#include <string>
#include <vector>

namespace walkertest {

struct WalkerSpec {
    std::string name = "Walker";
    eng::Vec3 start{0, 0, 10};
    std::vector<eng::Vec3> path{eng::Vec3(0, 0, 10), eng::Vec3(0, 0, 22)}; // 12 m away from z = 0
    int walkSpeed = 0;
    int runSpeed = 3;
    bool civilian = false;
    bool failOnReached = false;
    bool bomber = false;
    bool findCover = false;
    bool pathFollower = true;
};

inline HumanController& makeWalker(eng::World& w, eng::Object* parent, const WalkerSpec& s) {
    kits::Enemy::Setup setup;
    setup.name = s.name;
    setup.civilian = s.civilian;
    setup.deathByAnimation = true;
    setup.bomber = s.bomber;
    kits::Enemy& e = kits::Enemy::create(w, s.start, 0, setup, parent);
    e.returnsFire = false;
    eng::Object& o = e.object();
    if (s.pathFollower) o.add<kits::PathFollower>().points = s.path;
    auto& hc = o.add<HumanController>();
    hc.WalkSpeed = s.walkSpeed;
    hc.RunSpeed = s.runSpeed;
    hc.FailOnReached = s.failOnReached;
    hc.HumanBomber = s.bomber;
    hc.FindCover = s.findCover;
    if (s.bomber) {
        auto& boom = w.create("Explosion", &o);
        boom.setActive(false);
        hc.Explosion = &boom;
    }
    return hc;
}

inline bool param(const HumanController& h, const char* name) {
    auto* p = h.object().get<kits::AnimatorParams>();
    return p && p->getBool(name);
}

} // namespace walkertest
