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

// Things that stand along the street and in missions. Every kind is built by the theme kit.
enum class PropKind {
    Lamp,         // a street lamp on a pole
    Bin,          // a litter bin (position: the bin's centre)
    Car,          // a parked car
    Marquee,      // a lit sign jutting from a house front, its lights running upwards
    WallFan,      // a fan spinning in a housing on a house front (flag: turns backwards)
    Crate,        // a stack of three crates
    Barrier,      // two concrete road barriers
    Sandbags,     // a low wall of sandbags
    Barrel,       // three oil drums
    Container,    // a shipping container (flag: a second one stacked on it)
    Crane,        // a gantry crane straddling the quay
    Hull,         // a moored ship's hull, `size` times 40 m long
    Bollard,      // a mooring bollard
    Palm,         // a palm tree
    Stall,        // a market stall under a cloth awning
    Wall,         // a stretch of wall, `size` metres long (flag: head high, for alleys)
    Arch,         // an arch over a way, `size` metres wide
    Pine,         // a pine tree, scaled by `size`
    Rock,         // a rock face, scaled by `size`
    Bunker,       // a concrete bunker with a firing slit
    Tower,        // a watch tower on legs
    Fence,        // a stretch of wire fence on posts, `size` metres long
    Drift,        // a low mound of snow, scaled by `size`
    PipeRack,     // a steel rack carrying pipes along it, `size` metres long
    Tank,         // a storage tank with a ring walk round its top, scaled by `size`
    Catwalk,      // a walkway on legs with rails, `size` metres long (flag: the upper level)
    Floodlight,   // a mast with a lamp head and its pool of light, `size` the pool's radius
    SteamVent,    // a stack of short pipes on a plinth that steam rises from
    JungleTree,   // a tall tree with a broad layered crown, scaled by `size`
    Bush,         // undergrowth that hides but does not stop a bullet, scaled by `size`
    StiltHut,     // a hut on stilts with a thatched roof
    Planks,       // a plank bridge with rope rails over water, `size` metres long
    Hangar,       // an aircraft hangar with its doors open, `size` metres wide
    Aircraft,     // a parked twin-engined aircraft
    FuelTruck,    // a fuel truck: a cab and a tank on wheels
    ControlTower, // an airfield's control tower with its glass cab
    Stripe,       // a painted mark on the ground, `size` metres long
    Sign,         // a lit sign on a house front, `size` metres wide
    Glare,        // a light's streak on wet ground, `size` metres long
    Water,        // a strip of moving water 40 m wide, `size` metres long
};

struct PropPlacement {
    PropKind kind = PropKind::Crate;
    eng::Vec3 position{0};
    float heading = 0;                 // degrees
    std::optional<eng::Color> color{}; // unset: the kind's own, or drawn from the world
    bool flag = false;                 // what it means depends on the kind
    float size = 1;                    // what it means depends on the kind
};
// Cover in a mission is a prop like any other.
using CoverPiece = PropPlacement;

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
    bool alerted = true;               // runs at the first shot
    std::optional<eng::Color> shirt{}; // unset: drawn from the world (civilians)
    float height = 0;                  // metres; 0: drawn from the world (civilians)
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

// How hard the mission's armed hostiles fight: what each hit costs the player, how often they
// fire, how long they take from first sight to first shot, how far their shots stray, how far
// they see, and how much they take.
struct Difficulty {
    float shotDamage = 6.f;
    float shotInterval = 1.1f;
    float reactionTime = 0.9f;
    float inaccuracy = 2.5f; // degrees
    float sightRange = 60.f;
    float hitPoints = 100.f;
};

// A set's difficulty curve: its first mission fights as `first`, and each later one a step
// harder (more damage, faster fire and reaction, better aim, and `sightStep` metres more sight).
inline Difficulty difficultyInSet(Difficulty first, int stepsIntoSet, float sightStep) {
    const float k = float(stepsIntoSet);
    Difficulty d = first;
    d.shotDamage = first.shotDamage + 0.2f * k;
    d.shotInterval = first.shotInterval - 0.01f * k;
    d.reactionTime = first.reactionTime - 0.02f * k;
    d.inaccuracy = first.inaccuracy - 0.03f * k;
    d.sightRange = first.sightRange + sightStep * k;
    return d;
}

struct MissionContent {
    std::optional<eng::Vec3> playerPosition; // unset: the mission cannot start
    float playerHeading = 0;
    std::string briefing;
    int targetKills = 1;
    std::vector<SoldierPlacement> soldiers;
    std::vector<CoverPiece> cover;
    std::vector<WalkerPlacement> walkers;
    std::optional<CellObjective> cell;
    // An ammo crate whose surroundings top up the player's spare ammunition once, if any.
    std::optional<eng::Vec3> refillStation;
    Difficulty difficulty{};
    // What the radio says when the play view first shows; empty: the theme's own lines.
    std::vector<std::string> radio{};
};

// The five missions of "Theme1", mission 1 first.
const std::vector<MissionContent>& theme1Missions();

} // namespace scenes
