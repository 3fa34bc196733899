// The content of the theme scenes' missions: per mission the player's start, the briefing,
// the kill target, the soldiers and the mission's own cover pieces. The theme builders lay
// these out; tests read them to know what a mission holds.
#pragma once

#include "engine/Math.h"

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

struct MissionContent {
    eng::Vec3 playerPosition;
    float playerHeading = 0;
    std::string briefing;
    int targetKills = 1;
    std::vector<SoldierPlacement> soldiers;
    std::vector<CoverPiece> cover;
};

// The five missions of "Theme1", mission 1 first.
const std::vector<MissionContent>& theme1Missions();

} // namespace scenes
