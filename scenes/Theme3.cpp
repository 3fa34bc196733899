// "Theme3": a desert town at noon. A sand street between sand-colored houses with flat roofs
// and cloth awnings; a market of stalls, palms along the walks, low walls and arches that
// make alleys of the street. The sun stands almost overhead, so shadows are hard and short,
// and the white sky swims in heat haze. Dry wind in the air.
#include "Theme3.h"

#include "Sounds.h"
#include "ThemeKit.h"

namespace scenes {

namespace {
using V = eng::Vec3;
using C = eng::Color;
using K = PropKind;
using W = WalkerPlacement::Kind;

// The y of props standing on the pavement; those on the road use 0. Changing it moves only the
// props, since the ground settings in make() don't take it.
constexpr float kKerb = 0.18f;

// Turns a mission number from 11 to 15 into a step of 0 to 4 within this theme: level(13) asks for
// step 2. Mission 15 reaches the 4 given as the last argument, so a sixth mission would go past
// it.
Difficulty level(int n) {
    return difficultyInSet({6.8f, 1.03f, 0.76f, 2.3f, 85.f, 110.f}, n - 11, 4.f);
}

std::vector<MissionContent> missions() {
    // Entry i is mission 11 + i, which has to agree with firstLevel in make(). What a mission
    // doesn't set, such as a refill station in the first, keeps its default.
    std::vector<MissionContent> m(5);

    // 11: the market: gunmen close among the stalls, shoppers everywhere.
    m[0].playerPosition = V(0, 0, -48);
    m[0].briefing = "Two gunmen are hiding among the market stalls and a lookout stands on the "
                    "far side. The market is full of shoppers: a stray shot ends it.";
    // One soldier and two gunmen. Throughout this list the number equals the soldiers plus the
    // walkers who aren't civilians, so adding or removing an enemy means changing it.
    m[0].targetKills = 3;
    m[0].soldiers = {{V(2, 0, -14), 185, true, {}}};
    // A wall with heading 0 lies across the street and its last number is its length: the one at x
    // 4.5, 4 long, covers x 2.5 to 6.5, just east of the lookout at x 2.
    m[0].cover = {{K::Stall, V(-5, 0, -36), 90, C{0.85f, 0.3f, 0.2f, 1}},
                  {K::Stall, V(5, 0, -32), -90, C{0.2f, 0.45f, 0.7f, 1}},
                  {K::Stall, V(-5, 0, -26), 90, C{0.9f, 0.75f, 0.2f, 1}},
                  {K::Wall, V(4.5f, 0, -20), 0, {}, false, 4}};
    // Gunmen get a one-way list of points, civilians a closed loop on the pavement at x -8.8 or
    // 8.8.
    m[0].walkers = {{W::Gunman, {V(-3, 0, -30), V(-4, 0, -28)}, false, 0, 3, true},
                    {W::Gunman, {V(3.5f, 0, -27), V(4, 0, -24)}, false, 0, 3, true},
                    {W::Civilian, pavementLoop(-8.8f, -44, -20), true, 1, 3, true},
                    {W::Civilian, pavementLoop(8.8f, -40, -16), true, 1, 3, true}};
    m[0].difficulty = level(11);

    // 12: a courier runs down the main street; riflemen on the long sight line behind him.
    m[1].playerPosition = V(0, 0, 0);
    m[1].briefing = "A courier with the plans is waiting at the well. When the shooting starts "
                    "he runs for the north gate: stop him before he reaches it. Two riflemen "
                    "cover him from far up the street.";
    m[1].targetKills = 3;
    m[1].soldiers = {{V(-3, 0, 45), 175, true, {}}, {V(4, 0, 52), 190, true, {}}};
    m[1].cover = {{K::Arch, V(0, 0, 30), 0, {}, false, 8},
                  {K::Wall, V(-5, 0, 12), 0, {}, false, 3},
                  {K::Palm, V(5.5f, 0, 18), 0}};
    // The courier passes the arch at z 30 at about x 1.3, near its middle, and his path ends at z
    // 50, between the two riflemen at 45 and 52.
    m[1].walkers = {
        {W::Fleeing, {V(1, 0, 16), V(2, 0, 26), V(0, 0, 38), V(1, 0, 50)}, false, 0, 3, true},
        {W::Civilian, pavementLoop(8.8f, 4, 26), true, 1, 3, true}};
    m[1].refillStation = V(-3, 0, 2);
    m[1].difficulty = level(12);

    // 13: the alleys: close quarters behind head-high walls, and a bomber in the crowd.
    m[2].playerPosition = V(-2, 0, 48);
    m[2].briefing = "The old quarter: high walls and short sight lines. Three gunmen hold the "
                    "alleys and a bomber walks with the crowd. Only a head shot stops him.";
    m[2].targetKills = 4;
    m[2].soldiers = {{V(3, 0, 64), 190, true, {}},
                     {V(-4, 0, 70), 170, true, {V(-4, 0, 70), V(-1, 0, 70)}},
                     {V(2, 0, 78), 180, true, {}}};
    // Turned by 90, a wall runs along the street: the west one, 6 long, covers z 55 to 61 and the
    // east one 57 to 63. They narrow the road without closing it.
    m[2].cover = {{K::Wall, V(-5.5f, 0, 58), 90, {}, true, 6},
                  {K::Wall, V(5.5f, 0, 60), 90, {}, true, 6},
                  {K::Arch, V(0, 0, 74), 0, {}, false, 8},
                  {K::Wall, V(5, 0, 82), 0, {}, false, 3}};
    // The bomber keeps to x 6.6 from z 96 to 70, then cuts across the road and ends about 4 units
    // from the player.
    m[2].walkers = {
        {W::Bomber, {V(6.6f, 0, 96), V(6.6f, 0, 70), V(1, 0, 56), V(-1, 0, 52)}, false, 0, 2, true},
        {W::Civilian, pavementLoop(-8.8f, 50, 70), true, 1, 3, true}};
    m[2].refillStation = V(0.5f, 0, 50);
    m[2].difficulty = level(13);

    // 14: the palace square: a power cell to charge and hold, or seven to bring down.
    m[3].playerPosition = V(0, 0, 94);
    m[3].briefing = "Their captain holds the palace square with three riflemen, and two more wait "
                    "to run in. Bring all six down, or charge the power cell beside you and "
                    "hold the square until you can collect it.";
    m[3].targetKills = 6;
    m[3].soldiers = {{V(-4, 0, 118), 170, true, {}},
                     {V(3, 0, 122), 185, true, {V(3, 0, 122), V(6, 0, 122)}},
                     {V(6, 0, 130), 200, true, {}},
                     {V(-2, 0, 136), 180, true, {}}};
    m[3].cover = {{K::Wall, V(-5, 0, 104), 0, {}, false, 3},
                  {K::Palm, V(5.5f, 0, 106), 0},
                  {K::Stall, V(-6, 0, 112), 90, C{0.6f, 0.25f, 0.5f, 1}}};
    m[3].walkers = {
        {W::Gunman, {V(-4, 0, 128), V(-5, 0, 117), V(-2.5f, 0, 107)}, false, 0, 4, true},
        {W::Gunman, {V(7, 0, 132), V(7.5f, 0, 120), V(5, 0, 110)}, false, 0, 4, true}};
    // The only mission in this list with a cell, the second way to finish that its briefing
    // offers. The cell is 3.4 units from the player; the two points at z 144 and 146 lie beyond
    // the last soldier, about 50 units away.
    m[3].cell = CellObjective{V(3, 0, 95.5f), 55.f, {V(-6, 0, 144), V(6, 0, 146)}, 6.5f, 6};
    m[3].refillStation = V(-3, 0, 97);
    m[3].difficulty = level(14);

    // 15: the south gate: everything they have, at every range.
    m[4].playerPosition = V(0, 0, -6);
    // Turns the player south, so enemies further off have lower z; the soldiers' headings near 0
    // face them north, towards the player.
    m[4].playerHeading = 180;
    m[4].briefing = "They are coming through the south gate: five riflemen, two gunmen who will "
                    "run for the walls, and a bomber behind them. A water seller is still on "
                    "the west walk. Eight must fall.";
    m[4].targetKills = 8;
    // The second soldier's point list begins at his own position, as for the other soldiers here
    // who have one; move both together.
    m[4].soldiers = {{V(-3, 0, -24), 0, true, {}},
                     {V(2, 0, -30), 350, true, {V(2, 0, -30), V(5, 0, -30)}},
                     {V(-5, 0, -38), 10, true, {}},
                     {V(4, 0, -44), 0, true, {}},
                     {V(0, 0, -52), 0, true, {}}};
    m[4].cover = {{K::Wall, V(4, 0, -15), 0, {}, false, 3},
                  {K::Palm, V(-6, 0, -18), 0},
                  {K::Arch, V(0, 0, -34), 0, {}, false, 14}};
    m[4].walkers = {
        {W::Gunman, {V(6, 0, -40), V(5, 0, -30), V(-4, 0, -22)}, false, 0, 3, true},
        {W::Gunman, {V(-6, 0, -48), V(-6.5f, 0, -36), V(-3.5f, 0, -27)}, false, 0, 3, true},
        {W::Bomber,
         {V(6.6f, 0, -56), V(6.6f, 0, -32), V(2, 0, -12), V(1, 0, -9)},
         false,
         0,
         2,
         true},
        {W::Civilian, pavementLoop(-8.8f, -30, -12), true, 1, 3, true}};
    m[4].refillStation = V(-3, 0, -5);
    m[4].difficulty = level(15);
    return m;
}

// The two sides use different widths and heights, so houses don't mirror those opposite. The 210
// is written out where Theme2 takes end minus start, so a new street length has to be entered here
// too. The 5 matches the five colors of the palette below.
BuildingRow houses(float side) {
    BuildingRow r;
    r.side = side;
    r.namePrefix = "House";
    r.facades = side < 0 ? facadeCycle(210, {12, 9, 14, 10, 11, 13}, {5, 7.5f, 6, 9, 5.5f}, 5, 0)
                         : facadeCycle(210, {10, 13, 9, 12, 14}, {6.5f, 5, 8.5f, 6, 7}, 5, 0);
    r.palette = {{0.93f, 0.83f, 0.66f, 1},
                 {0.88f, 0.74f, 0.56f, 1},
                 {0.96f, 0.9f, 0.78f, 1},
                 {0.85f, 0.68f, 0.5f, 1},
                 {0.9f, 0.8f, 0.7f, 1}};
    r.wall = {{1, 1, 1, 1}, "stucco", 0};
    r.bayWidth = 5.f;
    r.storeyHeight = 4.f;
    r.base = {{0.78f, 0.66f, 0.5f, 1}, "stucco", 0.3f};
    r.baseHeight = 0.8f;
    r.roof = {{0.86f, 0.78f, 0.64f, 1}, "stucco", 0.2f};
    r.depth = 14;
    r.setback = 12.1f;
    r.shopfronts = true; // dark doorways
    r.awnings = {{0.85f, 0.35f, 0.2f, 1}, {0.2f, 0.45f, 0.55f, 1}, {0.9f, 0.75f, 0.3f, 1}};
    return r;
}

ThemeContent make() {
    ThemeContent t;
    t.name = "Theme3";
    t.firstLevel = 11;
    // Noon: the sun nearly overhead, white-hot; a pale sky and thick haze down the street.
    t.look.sunDirection = {-0.12f, -0.97f, 0.2f};
    t.look.sunColor = {1.f, 0.97f, 0.88f, 1};
    t.look.sunIntensity = 1.2f;
    t.look.ambient = {0.6f, 0.56f, 0.5f, 1};
    t.look.sky = {0.95f, 0.94f, 0.88f, 1};
    t.look.fogColor = {0.96f, 0.9f, 0.78f, 1};
    // Haze begins 12 units away and is complete at 140, well short of the street's 210, so one end
    // can't be seen from the other.
    t.look.fogStart = 12;
    t.look.fogEnd = 140;

    StreetGround& g = t.ground;
    g.road = {{0.95f, 0.9f, 0.82f, 1}, "sand", 0.15f};
    // Dashes and edge lines are both off, which is why no surface is given for either.
    g.dashes = false;
    g.edgeLines = false;
    g.pavement = {{0.88f, 0.8f, 0.68f, 1}, "stucco", 0.4f};
    g.kerb = {{0.75f, 0.66f, 0.52f, 1}, "stucco", 1.f};
    g.endWall = {{0.9f, 0.8f, 0.62f, 1}, "stucco", 0.3f};
    g.field = {{0.95f, 0.88f, 0.75f, 1}, "sand", 0.08f};
    // The town goes on past the end walls in low flat-roofed houses.
    g.skyline.blocks = 10;
    g.skyline.minHeight = 5;
    g.skyline.maxHeight = 15;
    g.skyline.wall = {{1, 1, 1, 1}, "stucco", 0.3f};
    g.skyline.palette = {{0.9f, 0.8f, 0.62f, 1},
                         {0.86f, 0.72f, 0.55f, 1},
                         {0.93f, 0.86f, 0.72f, 1},
                         {0.8f, 0.66f, 0.5f, 1}};

    t.buildings = {houses(-1), houses(1)};
    // The east row starts 13 further north, half the spacing of 26, so the palms alternate: -50
    // and -24 in the west, -37 and -11 in the east.
    t.rows = {{K::Palm, -9.8f, kKerb, -50, 146, 26}, {K::Palm, 9.8f, kKerb, -37, 146, 26}};
    t.props = {
        {K::Arch, V(0, 0, -56), 0, C{0.86f, 0.74f, 0.56f, 1}, false, 12},
        {K::Arch, V(0, 0, 146), 0, C{0.86f, 0.74f, 0.56f, 1}, false, 12},
        {K::Stall, V(-9.5f, kKerb, 8), 90, C{0.7f, 0.2f, 0.25f, 1}},
        {K::Stall, V(9.5f, kKerb, 40), -90, C{0.95f, 0.6f, 0.15f, 1}},
        {K::Stall, V(-9.5f, kKerb, 84), 90, C{0.25f, 0.5f, 0.4f, 1}},
        {K::Barrel, V(9.3f, kKerb, 70), 0},
        {K::Crate, V(-10.5f, kKerb, 122), 0},
    };
    // The conversion is written out because a string_view doesn't turn into a string by itself.
    t.ambientSound = std::string(sound::desertAmbient);
    t.cameraPosition = {-8, 10, -58};
    t.cameraLookAt = {1, 1, -10};
    t.radio = {"Command here. The town is quiet. Too quiet.",
               "Half the town is out in the street: no stray shots.",
               "The heat plays tricks at range. Get close if you must."};
    t.missions = missions();
    return t;
}
} // namespace

// Made on the first call, then handed to every caller as the same read-only table.
const ThemeContent& theme3Content() {
    static const ThemeContent content = make();
    return content;
}

} // namespace scenes
