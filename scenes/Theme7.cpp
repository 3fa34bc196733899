// "Theme7": an airfield. A wide runway with its painted marks, hangars with their doors open
// along the west apron, aircraft and fuel trucks parked as cover, the control tower over the
// east side; long, open sight lines under a bright overcast sky, wind and engines running up.
#include "Theme7.h"

#include "Sounds.h"
#include "ThemeKit.h"

#include <cmath>

namespace scenes {

namespace {
using V = eng::Vec3;
using C = eng::Color;
using K = PropKind;
using W = WalkerPlacement::Kind;

constexpr float kKerb = 0.18f;

// The airfield is open: its hostiles see and shoot the furthest of any set.
Difficulty level(int n) {
    return difficultyInSet({8.8f, 0.905f, 0.51f, 1.91f, 165.f, 150.f}, n - 31, 5.f);
}

std::vector<MissionContent> missions() {
    std::vector<MissionContent> m(5);

    // 31: the threshold: guards spread wide across the runway at long range.
    m[0].playerPosition = V(0, 0, -52);
    m[0].briefing = "The south end of the runway. Six guards are spread across the tarmac, the "
                    "furthest a long way off, and there is nowhere for them to hide. A mechanic "
                    "works on the apron: he is not your target.";
    m[0].targetKills = 6;
    m[0].soldiers = {
        {V(6, 0, -20), 185, true, {}}, {V(-8, 0, -14), 175, true, {V(-8, 0, -14), V(-3, 0, -14)}},
        {V(10, 0, -6), 195, true, {}}, {V(-4, 0, 2), 175, true, {}},
        {V(3, 0, 10), 180, true, {}},  {V(-11, 0, 16), 165, true, {}}};
    m[0].cover = {{K::FuelTruck, V(-7, 0, -38), 20}, {K::Barrier, V(6, 0, -40), 0}};
    m[0].walkers = {{W::Civilian, pavementLoop(14.8f, -48, -28), true, 1, 3, true}};
    m[0].difficulty = level(31);

    // 32: the pilot makes for his aircraft at the far end of the apron.
    m[1].playerPosition = V(-4, 0, 2);
    m[1].playerHeading = 5;
    m[1].briefing = "Their pilot is crossing the runway to his aircraft with five guards. At "
                    "the first shot he runs for it: stop him before he reaches it, then the "
                    "guards.";
    m[1].targetKills = 6;
    m[1].soldiers = {{V(5, 0, 30), 190, true, {}},
                     {V(-6, 0, 36), 170, true, {V(-6, 0, 36), V(-1, 0, 36)}},
                     {V(9, 0, 42), 200, true, {}},
                     {V(2, 0, 50), 180, true, {}},
                     {V(-9, 0, 56), 165, true, {}}};
    m[1].cover = {{K::FuelTruck, V(8, 0, 14), 0}, {K::Crate, V(-9, 0, 18), 10}};
    m[1].walkers = {
        {W::Fleeing, {V(1, 0, 26), V(3, 0, 36), V(1, 0, 50), V(2, 0, 68)}, false, 0, 3, true},
        {W::Civilian, pavementLoop(-14.8f, 8, 28), true, 1, 3, true}};
    m[1].refillStation = V(-6.5f, 0, 4);
    m[1].difficulty = level(32);

    // 33: the bomber crosses the apron; guards by the parked aircraft.
    m[2].playerPosition = V(2, 0, 44);
    m[2].playerHeading = -5;
    m[2].briefing = "The apron. Five guards hold the ground round the parked aircraft, and a "
                    "man in a ground crew's jacket is walking up behind you. His vest takes "
                    "body shots: only a head shot stops him.";
    m[2].targetKills = 6;
    m[2].soldiers = {{V(-3, 0, 64), 180, true, {V(-3, 0, 64), V(2, 0, 64)}},
                     {V(7, 0, 72), 200, true, {}},
                     {V(-6, 0, 80), 175, true, {}},
                     {V(4, 0, 90), 190, true, {}},
                     {V(-1, 0, 100), 180, true, {}}};
    m[2].cover = {{K::FuelTruck, V(-7, 0, 54), 90}, {K::Barrel, V(8, 0, 56), 0}};
    m[2].walkers = {
        {W::Bomber, {V(-9, 0, 16), V(-8, 0, 32), V(-2, 0, 40), V(1, 0, 42.5f)}, false, 0, 2, true}};
    m[2].refillStation = V(4.5f, 0, 47.5f);
    m[2].difficulty = level(33);

    // 34: the tower's power cell.
    m[3].playerPosition = V(0, 0, 92);
    m[3].briefing = "Below the control tower. Six guards and two runners hold the north end of "
                    "the runway, wide open. Bring eight down, or charge the power cell beside "
                    "you and hold out in the open until you can collect it.";
    m[3].targetKills = 8;
    m[3].soldiers = {
        {V(-6, 0, 116), 170, true, {}}, {V(4, 0, 120), 185, true, {V(4, 0, 120), V(8, 0, 120)}},
        {V(9, 0, 128), 200, true, {}},  {V(-9, 0, 130), 165, true, {}},
        {V(-2, 0, 136), 180, true, {}}, {V(3, 0, 144), 180, true, {}}};
    m[3].cover = {{K::FuelTruck, V(-9, 0, 102), 0}, {K::Barrier, V(7, 0, 104), 0}};
    m[3].walkers = {{W::Gunman, {V(-4, 0, 126), V(-6, 0, 115), V(-4, 0, 109)}, false, 0, 4, true},
                    {W::Gunman, {V(8, 0, 132), V(9, 0, 118), V(7, 0, 109)}, false, 0, 4, true}};
    m[3].cell = CellObjective{V(3, 0, 93.5f), 60.f, {V(-8, 0, 146), V(8, 0, 146)}, 5.f, 9};
    m[3].refillStation = V(-3, 0, 95);
    m[3].difficulty = level(34);

    // 35: the runway fight: everything they have left, from the south end.
    m[4].playerPosition = V(0, 0, -6);
    m[4].playerHeading = 180;
    m[4].briefing =
        "Everything they have left is coming up the runway from the south: eight "
        "guards and two runners, a bomber is coming round behind you, and a mechanic is still on "
        "the apron. Eleven must fall.";
    m[4].targetKills = 11;
    m[4].soldiers = {
        {V(-4, 0, -24), 0, true, {}},   {V(3, 0, -30), 350, true, {V(3, 0, -30), V(7, 0, -30)}},
        {V(-7, 0, -38), 10, true, {}},  {V(6, 0, -44), 0, true, {}},
        {V(10, 0, -36), 340, true, {}}, {V(0, 0, -52), 0, true, {}},
        {V(-3, 0, -46), 0, true, {}},   {V(-10, 0, -30), 20, true, {}}};
    m[4].cover = {{K::Barrier, V(4.5f, 0, -14), 0}, {K::FuelTruck, V(-9, 0, -18), 0}};
    m[4].walkers = {
        {W::Gunman, {V(8, 0, -40), V(6, 0, -30), V(-4, 0, -22)}, false, 0, 3, true},
        {W::Gunman, {V(-8, 0, -48), V(-8.5f, 0, -36), V(-4.5f, 0, -27)}, false, 0, 3, true},
        {W::Bomber, {V(8, 0, 22), V(8, 0, 6), V(2, 0, -2), V(1, 0, -4.5f)}, false, 0, 2, true},
        {W::Civilian, pavementLoop(-14.8f, -30, -12), true, 1, 3, true}};
    m[4].refillStation = V(-3, 0, -5);
    m[4].difficulty = level(35);
    return m;
}

ThemeContent make() {
    ThemeContent t;
    t.name = "Theme7";
    t.firstLevel = 31;
    // Bright overcast: a strong, white, nearly overhead light with soft shadows, a pale sky
    // and only a little haze, so the far end of the runway stays in sight.
    t.look.sunDirection = {-0.25f, -0.92f, 0.3f};
    t.look.sunColor = {0.96f, 0.97f, 1.f, 1};
    t.look.sunIntensity = 0.9f;
    t.look.ambient = {0.58f, 0.6f, 0.64f, 1};
    t.look.sky = {0.82f, 0.84f, 0.87f, 1};
    t.look.fogColor = {0.8f, 0.82f, 0.85f, 1};
    t.look.fogStart = 70;
    t.look.fogEnd = 320;

    StreetGround& g = t.ground;
    g.roadWidth = 30;
    g.edgeLineX = 14;
    g.kerbX = 15.2f;
    g.pavementX = 17.7f;
    g.pavementWidth = 5;
    g.road = {{0.42f, 0.43f, 0.45f, 1}, "asphalt", 0.25f};
    g.dash = {{0.95f, 0.95f, 0.92f, 1}, "white", 0};
    g.edgeLine = {{0.95f, 0.95f, 0.92f, 1}, "white", 0};
    g.pavement = {{0.66f, 0.66f, 0.64f, 1}, "concrete", 0.25f};
    g.kerb = {{0.5f, 0.5f, 0.5f, 1}, "concrete", 1.f};
    g.endWall = {{0.55f, 0.57f, 0.6f, 1}, "corrugated", 0.4f};
    g.field = {{0.52f, 0.6f, 0.4f, 1}, "grass", 0.1f};
    // Beyond the airfield's end fences: low hangars and sheds, and the hills far behind.
    g.skyline.blocks = 9;
    g.skyline.minHeight = 6;
    g.skyline.maxHeight = 26;
    g.skyline.minWidth = 16;
    g.skyline.maxWidth = 40;
    g.skyline.depth = 110;
    g.skyline.domeShare = 0.4f;
    g.skyline.wall = {{1, 1, 1, 1}, "corrugated", 0.25f};
    g.skyline.palette = {
        {0.58f, 0.6f, 0.62f, 1}, {0.5f, 0.58f, 0.44f, 1}, {0.66f, 0.66f, 0.64f, 1}};
    g.fieldSize = 600;

    // The runway's marks: threshold bars at both ends, touchdown blocks, the runway number.
    for (float z : {-56.f, 144.f})
        for (float x = -12.f; x <= 12.f; x += 2.f)
            if (std::abs(x) > 1.f) t.props.push_back({K::Stripe, V(x, 0, z), 0, {}, false, 8});
    for (float z : {-30.f, 120.f})
        for (float x : {-7.f, -5.8f, 5.8f, 7.f})
            t.props.push_back({K::Stripe, V(x, 0, z), 0, {}, false, 14});
    for (float x : {-2.2f, -1.f, 1.2f, 2.4f})
        t.props.push_back({K::Stripe, V(x, 0, -44), 0, {}, false, 4});
    // Hangars along the west apron with aircraft before them, trucks and the tower to the east.
    for (float z : {-30.f, 20.f, 70.f, 120.f})
        t.props.push_back({K::Hangar, V(-50, 0, z), 90, {}, false, 40});
    for (float z : {-40.f, 45.f, 100.f})
        t.props.push_back({K::Aircraft, V(-27, 0, z), 60});
    t.props.push_back({K::Aircraft, V(27, 0, 5), -120, C{0.3f, 0.36f, 0.3f, 1}});
    for (float z : {-15.f, 75.f, 130.f})
        t.props.push_back({K::FuelTruck, V(22, kKerb, z), 180});
    t.props.push_back({K::ControlTower, V(34, 0, 60), -90});
    t.rows = {{K::Lamp, 15.8f, kKerb, -52, 146, 30}, {K::Lamp, -15.8f, kKerb, -37, 146, 30}};
    t.weather = {};
    t.ambientSound = std::string(sound::airfieldAmbient);
    t.cameraPosition = {12, 10, -52};
    t.cameraLookAt = {-2, 1, -5};
    t.radio = {"Command here. It's wide open out there: they will see you coming.",
               "Take them at range and keep behind the trucks.",
               "Ground crew are unarmed: leave them be."};
    t.missions = missions();
    return t;
}
} // namespace

const ThemeContent& theme7Content() {
    static const ThemeContent content = make();
    return content;
}

} // namespace scenes
