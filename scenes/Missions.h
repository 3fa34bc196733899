// The content of the theme scenes' missions: per mission the player's start, the briefing,
// the kill target, the soldiers, the people walking their paths and the mission's own cover
// pieces. The theme builders lay
// these out; tests read them to know what a mission holds.
#pragma once

#include "engine/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace scenes {

struct SoldierPlacement {
    eng::Vec3 position;
    float heading = 0;             // degrees, 0 faces +z
    bool attacker = true;          // starts shooting at the first shot
    std::vector<eng::Vec3> patrol; // walks between these points until alerted (empty: stands)
};

struct CoverPiece {
    enum class Kind { Crate, Barrier, Car, Sandbags, Barrel };
    Kind kind = Kind::Crate;
    eng::Vec3 position;
    float heading = 0;
};

// Someone on a path: a civilian who must not be hit, a fleeing target who must not reach the
// end of the path, a bomber who goes off there (or when shot anywhere but the head), or a
// gunman who runs to cover at the end of the path and shoots from there.
struct WalkerPlacement {
    enum class Kind { Civilian, Fleeing, Bomber, Gunman };
    Kind kind = Kind::Civilian;
    std::vector<eng::Vec3> path; // way points; y is the ground there; starts on the first
    bool closed = false;         // goes round and round
    int walkSpeed = 1;           // 0 stands until alerted, 2 or more runs from the start
    int runSpeed = 3;
    bool alerted = true; // runs at the first shot
    // Hostile walkers count towards the kill target; civilians fail the mission when killed.
    bool hostile() const { return kind != Kind::Civilian; }
};

// A power cell the player can charge and collect instead of reaching the kill target: the
// player stands in its volume, starts the charge, holds out against the soldiers that come for
// the spot while it charges, then collects it.
struct CellObjective {
    eng::Vec3 position;
    float chargeTime = 45.f;            // seconds of game time
    std::vector<eng::Vec3> spawnPoints; // where the region's soldiers come from
    float spawnInterval = 6.f;
    int spawnCount = 5;
};

struct MissionContent {
    eng::Vec3 playerPosition;
    float playerHeading = 0;
    std::string briefing;
    int targetKills = 1;
    std::vector<SoldierPlacement> soldiers;
    std::vector<CoverPiece> cover;
    std::vector<WalkerPlacement> walkers;
    std::optional<CellObjective> cell;
    // An ammo crate whose surroundings top up the player's spare ammunition once, if any.
    std::optional<eng::Vec3> refillStation;
};

// The five missions of "Theme1", mission 1 first.
const std::vector<MissionContent>& theme1Missions();

} // namespace scenes
