// A small theme scene built in code for the mission controller's tests: five levels with an
// alert manager each, start markers, briefing texts, the panels the controller drives, a
// "LevelCamera", and the character kit's player. The result scenes are empty stand-ins so a
// test can see which one was requested and when.
#pragma once

#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "mission/AlertManager.h"
#include "mission/GameManager.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace missiontest {

struct FixtureOptions {
    std::array<int, 5> targetKills{1, 1, 1, 1, 1};
    int missions = 5; // entries in the per-mission lists
    bool levelCamera = true;
    bool alertManagers = true;
    bool testLevel = false;
    int sceneSelectedLevel = 0; // with testLevel
};

// Everything the tests look at, reached by handle so a replaced scene reads empty.
struct Fixture {
    eng::Handle<GameManager> gm;
    eng::Handle<eng::Object> player;
};

// Registers "Mission" (built from opts; `extra` runs after the controller is wired) and the
// scenes the controller may request.
void registerScenes(eng::World& w, const FixtureOptions& opts, Fixture& out,
                    std::function<void(eng::World&, GameManager&)> extra = {});

// Hit points of the fixture's player, through the kit's player component.
float playerHitPoints(const Fixture& f);
// Damage to the player, through the kit's player component.
void damagePlayer(const Fixture& f, float amount);
// Makes weapon `index` the kit's current weapon, as the kit's own selection does.
void selectKitWeapon(eng::World& w, int index);

// One frame as the program runs it: the input frame begins, then the world's frame.
inline void frame(eng::World& w, float dt) {
    w.input().beginFrame();
    w.advance(dt);
}
// Frames of `dt` until `seconds` have passed, rounded to whole frames.
inline void run(eng::World& w, float seconds, float dt) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i)
        frame(w, dt);
}

} // namespace missiontest
