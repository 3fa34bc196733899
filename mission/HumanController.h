// A walker of a mission: a civilian, a fleeing target, a bomber or a gunman moving along its
// path with the kit's path follower and setting its animation parameters. It walks or stands
// from the start, runs when alerted, and dies (its object goes 5 s later). At the end of its
// path a fleeing target fails the mission at once, a bomber explodes, a gunman opens fire.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>

namespace kits {
class PathFollower;
}

class HumanController : public eng::Behaviour {
public:
    HumanController();

    std::int32_t WalkSpeed = 0;
    std::int32_t RunSpeed = 0;
    eng::Handle<kits::PathFollower> SplineMover; // taken when the walker starts
    float WaitTime = 1.8f;                       // nothing reads it
    bool FailOnReached = false;
    bool HumanBomber = false;
    bool FindCover = false;
    eng::Handle<eng::Object> Explosion;

    void start() override;

    void Run();
    void Die();
    void Explode();
    void Alert() {}
    void GoToCover() {}

    bool isDead() const { return dead; }

private:
    // The path follower's end-of-path callback.
    void pathEnded();
    void setMotion(bool run, bool walk);
    eng::Routine removeLater();

    [[maybe_unused]] bool alerted = false;
    bool dead = false;
};
