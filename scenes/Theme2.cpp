// "Theme2": a harbour at dusk. A concrete quay between a row of corrugated warehouses and the
// water, where ships lie moored behind the quay wall and gantry cranes straddle the lanes;
// containers stand in rows along the fronts and in the missions' aisles. A low orange sun
// throws long shadows across the quay; waves and gulls in the air.
#include "Theme2.h"

#include "Sounds.h"
#include "ThemeKit.h"

namespace scenes {

namespace {
using V = eng::Vec3;
using C = eng::Color;
using K = PropKind;
using W = WalkerPlacement::Kind;

constexpr float kKerb = 0.18f;

// Missions 6 to 10 of the game's twenty: each a step harder than the last.
Difficulty level(int n) {
    return difficultyInSet({6.f, 1.08f, 0.86f, 2.45f, 65.f}, n - 6, 4.f);
}

std::vector<MissionContent> missions() {
    std::vector<MissionContent> m(5);

    // 6: guards at range down the container lanes, dock workers on the pavements.
    m[0].playerPosition = V(0, 0, -50);
    m[0].briefing = "Three guards watch the container lanes of the south quay. Dock workers "
                    "still walk the pavements: pick your shots and bring the guards down.";
    m[0].targetKills = 3;
    m[0].soldiers = {{V(3, 0, -22), 180, true, {}},
                     {V(-4, 0, -15), 180, true, {V(-4, 0, -15), V(0, 0, -15)}},
                     {V(5, 0, -5), 190, true, {}}};
    m[0].cover = {{K::Container, V(-5.5f, 0, -35), 0, {}, true},
                  {K::Container, V(6, 0, -28), 0, C{0.15f, 0.35f, 0.6f, 1}},
                  {K::Sandbags, V(3.5f, 0, -42), 0}};
    m[0].walkers = {{W::Civilian, pavementLoop(-8.8f, -45, -25), true, 1, 3, true},
                    {W::Civilian, pavementLoop(8.8f, -30, -12), true, 1, 3, true}};
    m[0].difficulty = level(6);

    // 7: a smuggler runs for the boats; his two guards stay.
    m[1].playerPosition = V(-3, 0, 2);
    m[1].playerHeading = 5;
    m[1].briefing = "A smuggler is loading his last crates under the cranes, two hired guns "
                    "beside him. He runs for the boats at the first shot: stop him before the "
                    "end of the quay, then clear the guards.";
    m[1].targetKills = 3;
    m[1].soldiers = {{V(4, 0, 26), 190, true, {}},
                     {V(-4, 0, 32), 170, true, {V(-4, 0, 32), V(-1, 0, 32)}}};
    m[1].cover = {{K::Container, V(6, 0, 14), 0, C{0.7f, 0.2f, 0.15f, 1}},
                  {K::Crate, V(-6.5f, 0, 18), 10}};
    m[1].walkers = {
        {W::Fleeing, {V(1, 0, 22), V(2, 0, 30), V(0, 0, 42), V(1, 0, 58)}, false, 0, 3, true},
        {W::Civilian, pavementLoop(8.8f, 8, 24), true, 1, 3, true}};
    m[1].difficulty = level(7);

    // 8: a bomber among the warehouses, three guards in the crane lane, ammunition at hand.
    m[2].playerPosition = V(2, 0, 40);
    m[2].playerHeading = -5;
    m[2].briefing = "Three guards hold the crane lane, and a man in a heavy coat waits by the "
                    "warehouses. At the first shot he runs at you. His vest takes body shots: "
                    "only a head shot stops him. There is ammunition at your feet.";
    m[2].targetKills = 4;
    m[2].soldiers = {{V(-2, 0, 62), 180, true, {V(-2, 0, 62), V(2, 0, 62)}},
                     {V(4, 0, 70), 200, true, {}},
                     {V(-3, 0, 78), 175, true, {}}};
    m[2].cover = {{K::Container, V(-5.5f, 0, 52), 0},
                  {K::Barrel, V(6.2f, 0, 55), 0},
                  {K::Container, V(5.8f, 0, 84), 0, {}, true}};
    m[2].walkers = {{W::Bomber,
                     {V(-6.6f, 0, 95), V(-6.6f, 0, 72), V(-3, 0, 50), V(0, 0, 44)},
                     false,
                     0,
                     2,
                     true}};
    m[2].refillStation = V(3.5f, 0, 43.5f);
    m[2].difficulty = level(8);

    // 9: the north berth: six to put down, or the power cell to charge and hold.
    m[3].playerPosition = V(0, 0, 92);
    m[3].briefing = "They mean to take the north berth: four at the far end, and two more will "
                    "run for cover when the shooting starts. Put all six down, or charge the "
                    "power cell beside you and hold the berth until you can collect it.";
    m[3].targetKills = 6;
    m[3].soldiers = {{V(-4, 0, 116), 170, true, {}},
                     {V(3, 0, 120), 185, true, {V(3, 0, 120), V(6, 0, 120)}},
                     {V(6, 0, 128), 200, true, {}},
                     {V(-2, 0, 134), 180, true, {}}};
    m[3].cover = {{K::Container, V(-5.5f, 0, 101.5f), 0, C{0.2f, 0.5f, 0.3f, 1}},
                  {K::Sandbags, V(5, 0, 104), 0},
                  {K::Bollard, V(-1.5f, 0, 110), 0}};
    m[3].walkers = {{W::Gunman, {V(-4, 0, 126), V(-5, 0, 115), V(-3, 0, 105)}, false, 0, 4, true},
                    {W::Gunman, {V(7, 0, 130), V(7.5f, 0, 118), V(5, 0, 108)}, false, 0, 4, true}};
    m[3].cell = CellObjective{V(3, 0, 93.5f), 50.f, {V(-6, 0, 142), V(6, 0, 144)}, 7.f, 5};
    m[3].refillStation = V(-3, 0, 95);
    m[3].difficulty = level(9);

    // 10: the last stand on the south quay, at every range at once.
    m[4].playerPosition = V(0, 0, -8);
    m[4].playerHeading = 180;
    m[4].briefing = "The whole crew came back in by the south gate: five hold the lanes, two will "
                    "run for the containers, and one more is wearing a vest. Head shot for him. "
                    "A docker is still at work on the west side: keep him out of it.";
    m[4].targetKills = 8;
    m[4].soldiers = {{V(-3, 0, -26), 0, true, {}},
                     {V(2, 0, -30), 350, true, {V(2, 0, -30), V(5, 0, -30)}},
                     {V(-5, 0, -38), 10, true, {}},
                     {V(4, 0, -44), 0, true, {}},
                     {V(0, 0, -52), 0, true, {}}};
    m[4].cover = {{K::Barrier, V(3.5f, 0, -14), 0},
                  {K::Container, V(-6, 0, -19), 0, C{0.85f, 0.6f, 0.15f, 1}},
                  {K::Barrel, V(6.2f, 0, -22), 0}};
    m[4].walkers = {
        {W::Gunman, {V(6, 0, -40), V(5, 0, -30), V(-4, 0, -23)}, false, 0, 3, true},
        {W::Gunman, {V(-6, 0, -48), V(-6.5f, 0, -36), V(-3.5f, 0, -28)}, false, 0, 3, true},
        {W::Bomber,
         {V(6.6f, 0, -56), V(6.6f, 0, -32), V(2, 0, -14), V(1, 0, -10)},
         false,
         0,
         2,
         true},
        {W::Civilian, pavementLoop(-8.8f, -30, -14), true, 1, 3, true}};
    m[4].refillStation = V(-3, 0, -7);
    m[4].difficulty = level(10);
    return m;
}

ThemeContent make() {
    ThemeContent t;
    t.name = "Theme2";
    t.firstLevel = 6;
    // Dusk: the sun low in the west-south-west, orange, the sky fading from amber to violet.
    t.look.sunDirection = {0.82f, -0.3f, 0.48f};
    t.look.sunColor = {1.f, 0.62f, 0.36f, 1};
    t.look.sunIntensity = 1.0f;
    t.look.ambient = {0.34f, 0.3f, 0.42f, 1};
    t.look.sky = {0.86f, 0.52f, 0.42f, 1};
    t.look.fogColor = {0.72f, 0.5f, 0.48f, 1};
    t.look.fogStart = 35;
    t.look.fogEnd = 190;

    StreetGround& g = t.ground;
    g.road = {{0.78f, 0.76f, 0.74f, 1}, "concrete", 0.25f};
    g.dashes = false;
    g.edgeLine = {{0.95f, 0.78f, 0.15f, 1}, "white", 0};
    g.pavement = {{0.75f, 0.62f, 0.48f, 1}, "wood", 0.5f};
    g.kerb = {{0.55f, 0.55f, 0.56f, 1}, "concrete", 1.f};
    g.endWall = {{0.6f, 0.62f, 0.64f, 1}, "corrugated", 0.4f};
    g.field = {{0.9f, 0.8f, 0.85f, 1}, "water", 0.06f};
    // Past the end walls, more of the docks: sheds and warehouses.
    g.skyline.blocks = 8;
    g.skyline.minHeight = 8;
    g.skyline.maxHeight = 22;
    g.skyline.minWidth = 12;
    g.skyline.maxWidth = 24;
    g.skyline.wall = {{1, 1, 1, 1}, "corrugated", 0.4f};
    g.skyline.palette = {{0.6f, 0.62f, 0.64f, 1},
                         {0.55f, 0.35f, 0.3f, 1},
                         {0.4f, 0.5f, 0.58f, 1},
                         {0.7f, 0.66f, 0.58f, 1}};
    g.fieldScroll = 0.03f;

    // Warehouses on the west side: corrugated sheds in faded paint, no shop fronts.
    BuildingRow sheds;
    sheds.side = -1;
    sheds.namePrefix = "Warehouse";
    sheds.facades = facadeCycle(g.end - g.start, {22, 18, 26, 20, 24}, {11, 9, 14, 10, 12}, 5, 4);
    sheds.palette = {{0.55f, 0.62f, 0.66f, 1},
                     {0.72f, 0.4f, 0.3f, 1},
                     {0.45f, 0.55f, 0.48f, 1},
                     {0.8f, 0.76f, 0.66f, 1},
                     {0.4f, 0.45f, 0.58f, 1}};
    sheds.wall = {{1, 1, 1, 1}, "corrugated", 0};
    sheds.bayWidth = 4.f;
    sheds.storeyHeight = 4.f;
    sheds.alternate = {{0.82f, 0.8f, 0.76f, 1}, "brick", 0.33f};
    sheds.base = {{0.4f, 0.4f, 0.42f, 1}, "concrete", 0.3f};
    sheds.baseHeight = 1.2f;
    sheds.roof = {{0.42f, 0.42f, 0.44f, 1}, "corrugated", 0.3f};
    sheds.shopfronts = true; // loading doors
    t.buildings = {sheds};

    // The east side is the water: a quay wall with bollards, moored ships, cranes over it all.
    t.rows = {{K::Bollard, 11.4f, kKerb, -55, 148, 9}, {K::Lamp, -7.8f, kKerb, -52, 146, 22}};
    t.props = {
        {K::Wall, V(12.5f, kKerb, 45), 90, C{0.58f, 0.58f, 0.6f, 1}, false, 210},
        {K::Hull, V(19, -1.5f, -30), 0, C{0.18f, 0.22f, 0.3f, 1}, false, 1.f},
        {K::Hull, V(19, -1.5f, 30), 0, C{0.45f, 0.12f, 0.1f, 1}, false, 1.1f},
        {K::Hull, V(19, -1.5f, 100), 0, C{0.2f, 0.35f, 0.3f, 1}, false, 1.2f},
        {K::Crane, V(0, 0, 10), 180, C{0.92f, 0.55f, 0.12f, 1}},
        {K::Crane, V(0, 0, 66), 180, C{0.3f, 0.5f, 0.75f, 1}},
        {K::Crane, V(0, 0, 122), 180, C{0.92f, 0.55f, 0.12f, 1}},
        // Containers stacked along the warehouse fronts, leaving aisles between the stacks.
        {K::Container, V(-10.3f, kKerb, -40), 0, {}, true},
        {K::Container, V(-10.3f, kKerb, -10), 0, {}, false},
        {K::Container, V(-10.3f, kKerb, 24), 0, {}, true},
        {K::Container, V(-10.3f, kKerb, 58), 0, {}, true},
        {K::Container, V(-10.3f, kKerb, 96), 0, {}, false},
        {K::Container, V(-10.3f, kKerb, 130), 0, {}, true},
    };
    t.ambientSound = std::string(sound::harbourAmbient);
    t.cameraPosition = {10, 12, -40};
    t.cameraLookAt = {-2, 1, 10};
    t.radio = {"Command here. The quay is theirs until you say otherwise.",
               "Dockers are still on shift: leave them out of it.",
               "The light is going. Make every shot count."};
    t.missions = missions();
    return t;
}
} // namespace

const ThemeContent& theme2Content() {
    static const ThemeContent content = make();
    return content;
}

} // namespace scenes
