// A small theme scene built in code for the mission controller's tests: five levels with an
// alert manager each, start markers, briefing texts, the panels the controller drives, a
// "LevelCamera", and the character kit's player. The result scenes are empty stand-ins so a
// test can see which one was requested and when.
#pragma once

#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "mission/AlertManager.h"
#include "mission/GameManager.h"

#include <array>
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

} // namespace missiontest
