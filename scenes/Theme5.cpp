// "Theme5": an industrial plant at night. A concrete yard between tall process halls, pipe
// racks along the west side with a catwalk over them, storage tanks behind a lower catwalk on
// the east; sodium floodlights throw hard orange pools into the dark and steam rises from the
// vents. The plant hums.
#include "Theme5.h"

#include "Sounds.h"
#include "ThemeKit.h"

namespace scenes {

namespace {
using V = eng::Vec3;
using C = eng::Color;
using K = PropKind;
using W = WalkerPlacement::Kind;

constexpr float kKerb = 0.18f;
// The feet of someone on the east catwalk (deck at 3 m) and on the west one (6 m).
constexpr float kLow = 3.06f, kHigh = 6.06f;
constexpr float kLowX = 10.6f, kHighX = -10.6f;

Difficulty level(int n) {
    return difficultyInSet({8.f, 0.955f, 0.61f, 2.07f, 125.f, 130.f}, n - 21, 5.f);
}

std::vector<MissionContent> missions() {
    std::vector<MissionContent> m(5);

    // 21: the gate yard: guards on the ground and on both catwalks, a night-shift fitter.
    m[0].playerPosition = V(0, 0, -50);
    m[0].briefing = "The plant's south yard. Five guards hold it, two of them up on the "
                    "catwalks where the floodlights do not reach. A fitter on the night shift "
                    "walks his round by the tanks: he is not your target.";
    m[0].targetKills = 5;
    m[0].soldiers = {{V(3, 0, -16), 185, true, {}},
                     {V(-4, 0, -10), 175, true, {V(-4, 0, -10), V(0, 0, -10)}},
                     {V(kLowX, kLow, -22), 200, true, {V(kLowX, kLow, -22), V(kLowX, kLow, -4)}},
                     {V(kHighX, kHigh, -6), 160, true, {}},
                     {V(1, 0, 2), 180, true, {}}};
    m[0].cover = {{K::Barrel, V(-5.5f, 0, -34), 0},
                  {K::Crate, V(5, 0, -38), 10},
                  {K::Barrier, V(5.5f, 0, -26), 0}};
    m[0].walkers = {{W::Civilian, pavementLoop(8.8f, -46, -28), true, 1, 3, true}};
    m[0].difficulty = level(21);

    // 22: the plant manager runs for the loading bay with his escort.
    m[1].playerPosition = V(-3, 0, 4);
    m[1].playerHeading = 5;
    m[1].briefing = "The plant manager is walking the yard with four guards. At the first shot "
                    "he runs for the loading bay at the north end: stop him before he gets "
                    "there, then deal with the escort.";
    m[1].targetKills = 5;
    m[1].soldiers = {{V(4, 0, 28), 190, true, {}},
                     {V(-4, 0, 34), 170, true, {V(-4, 0, 34), V(-1, 0, 34)}},
                     {V(kLowX, kLow, 40), 200, true, {}},
                     {V(2, 0, 46), 180, true, {}}};
    m[1].cover = {{K::Barrel, V(5.5f, 0, 14), 0},
                  {K::Crate, V(-6, 0, 20), 90},
                  {K::Barrier, V(-5.5f, 0, 44), 0}};
    m[1].walkers = {
        {W::Fleeing, {V(1, 0, 24), V(2, 0, 32), V(0, 0, 44), V(1, 0, 60)}, false, 0, 3, true},
        {W::Civilian, pavementLoop(-8.8f, 10, 26), true, 1, 3, true}};
    m[1].refillStation = V(-5.5f, 0, 5);
    m[1].difficulty = level(22);

    // 23: the boiler house: a bomber comes through the steam, guards high and low.
    m[2].playerPosition = V(2, 0, 44);
    m[2].playerHeading = -5;
    m[2].briefing =
        "The boiler house. Five guards hold the yard between the tanks, one on each "
        "catwalk, and a man in overalls is coming up behind you through the steam. His vest takes "
        "body shots: only a head shot stops him.";
    m[2].targetKills = 6;
    m[2].soldiers = {{V(-2, 0, 62), 180, true, {V(-2, 0, 62), V(2, 0, 62)}},
                     {V(4, 0, 70), 200, true, {}},
                     {V(kHighX, kHigh, 74), 165, true, {}},
                     {V(-3, 0, 80), 175, true, {}},
                     {V(kLowX, kLow, 86), 195, true, {}}};
    m[2].cover = {{K::Barrel, V(-5, 0, 54), 0},
                  {K::SteamVent, V(6, 0, 56), 0},
                  {K::Crate, V(5.5f, 0, 82), 0}};
    m[2].walkers = {{W::Bomber,
                     {V(-6.6f, 0, 18), V(-6.6f, 0, 34), V(-2, 0, 40), V(1, 0, 42.5f)},
                     false,
                     0,
                     2,
                     true}};
    m[2].refillStation = V(3.5f, 0, 47.5f);
    m[2].difficulty = level(23);

    // 24: the control room's power cell: charge and hold it, or bring down eight.
    m[3].playerPosition = V(0, 0, 92);
    m[3].briefing = "The control room's yard. Six guards and two runners stand between you and "
                    "the halls. Bring eight down, or charge the power cell beside you and hold "
                    "the yard until you can collect it.";
    m[3].targetKills = 8;
    m[3].soldiers = {{V(-4, 0, 116), 170, true, {}},
                     {V(3, 0, 120), 185, true, {V(3, 0, 120), V(6, 0, 120)}},
                     {V(kLowX, kLow, 124), 200, true, {}},
                     {V(6, 0, 128), 200, true, {}},
                     // The two at the back hold their fire until they are fired on.
                     {V(-2, 0, 134), 180, false, {}},
                     {V(2, 0, 142), 180, false, {}}};
    m[3].cover = {{K::Crate, V(-7.5f, 0, 103), 0},
                  {K::Barrel, V(5, 0, 104), 0},
                  {K::Barrier, V(-1.5f, 0, 110), 0}};
    m[3].walkers = {{W::Gunman, {V(-4, 0, 126), V(-5, 0, 115), V(-3, 0, 108)}, false, 0, 4, true},
                    {W::Gunman, {V(7, 0, 130), V(7.5f, 0, 118), V(5, 0, 109)}, false, 0, 4, true}};
    m[3].cell = CellObjective{V(3, 0, 93.5f), 60.f, {V(-6, 0, 144), V(6, 0, 146)}, 5.5f, 8};
    m[3].refillStation = V(-3, 0, 95);
    m[3].difficulty = level(24);

    // 25: the night shift's last stand at the south gate.
    m[4].playerPosition = V(0, 0, -6);
    m[4].playerHeading = 180;
    m[4].briefing =
        "The whole guard is coming up from the south gate: seven men, two runners "
        "and a bomber working round behind you, and the fitter is still out by the tanks. Ten "
        "must fall.";
    m[4].targetKills = 10;
    m[4].soldiers = {{V(-3, 0, -24), 0, true, {}},
                     {V(2, 0, -30), 350, true, {V(2, 0, -30), V(5, 0, -30)}},
                     {V(kLowX, kLow, -34), 340, true, {}},
                     {V(-5, 0, -38), 10, true, {}},
                     {V(4, 0, -44), 0, true, {}},
                     {V(0, 0, -52), 0, true, {}},
                     {V(-2, 0, -46), 0, true, {}}};
    m[4].cover = {{K::Barrier, V(3.5f, 0, -14), 0},
                  {K::Crate, V(-6, 0, -17), 0},
                  {K::Barrel, V(-7.8f, 0, -21), 0}};
    m[4].walkers = {
        {W::Gunman, {V(6, 0, -40), V(5, 0, -30), V(-4, 0, -22)}, false, 0, 3, true},
        {W::Gunman, {V(-6, 0, -48), V(-6.5f, 0, -36), V(-3.5f, 0, -27)}, false, 0, 3, true},
        {W::Bomber,
         {V(6.6f, 0, 22), V(6.6f, 0, 6), V(2, 0, -2), V(1, 0, -4.5f)},
         false,
         0,
         2,
         true},
        {W::Civilian, pavementLoop(8.8f, -30, -12), true, 1, 3, true}};
    m[4].refillStation = V(-3, 0, -5);
    m[4].difficulty = level(25);
    return m;
}

BuildingRow halls(float side) {
    BuildingRow r;
    r.side = side;
    r.namePrefix = "Hall";
    r.facades = side < 0 ? facadeCycle(210, {28, 20, 34, 24}, {16, 12, 20, 14}, 3, 3)
                         : facadeCycle(210, {24, 30, 20, 26}, {14, 18, 12, 16}, 3, 4);
    r.palette = {{0.5f, 0.52f, 0.55f, 1}, {0.42f, 0.46f, 0.44f, 1}, {0.55f, 0.5f, 0.45f, 1}};
    r.wall = {{1, 1, 1, 1}, "corrugated", 0};
    r.bayWidth = 6.f;
    r.storeyHeight = 6.f;
    r.alternate = {{0.6f, 0.56f, 0.52f, 1}, "brick", 0.33f};
    r.base = {{0.4f, 0.4f, 0.42f, 1}, "concrete", 0.3f};
    r.baseHeight = 1.5f;
    r.roof = {{0.3f, 0.3f, 0.32f, 1}, "corrugated", 0.3f};
    r.depth = 18;
    r.setback = side < 0 ? 14.f : 18.f; // room for the racks and the tanks
    r.shopfronts = true;                // roller doors, lit inside
    r.shopfrontLight = C{1.f, 0.78f, 0.45f, 1};
    return r;
}

ThemeContent make() {
    ThemeContent t;
    t.name = "Theme5";
    t.firstLevel = 21;
    // Night: the "sun" is the floodlights' sodium wash from high in the south-west, hard and
    // orange; what it does not reach falls into deep blue shadow under a black sky.
    t.look.sunDirection = {0.5f, -0.7f, 0.5f};
    t.look.sunColor = {1.f, 0.66f, 0.34f, 1};
    t.look.sunIntensity = 0.75f;
    t.look.ambient = {0.16f, 0.18f, 0.27f, 1};
    t.look.sky = {0.03f, 0.035f, 0.07f, 1};
    t.look.fogColor = {0.06f, 0.06f, 0.09f, 1};
    t.look.fogStart = 35;
    t.look.fogEnd = 150;

    StreetGround& g = t.ground;
    g.road = {{0.5f, 0.5f, 0.52f, 1}, "concrete", 0.25f};
    g.dashes = false;
    g.edgeLine = {{0.95f, 0.78f, 0.1f, 1}, "white", 0};
    g.pavement = {{0.45f, 0.46f, 0.48f, 1}, "checker", 1.f};
    g.kerb = {{0.85f, 0.7f, 0.1f, 1}, "concrete", 1.f};
    g.endWall = {{0.45f, 0.46f, 0.5f, 1}, "corrugated", 0.4f};
    g.field = {{0.35f, 0.35f, 0.36f, 1}, "asphalt", 0.1f};
    // Beyond the plant's end walls more of the works: stacks, tanks and sheds in the dark.
    g.skyline.blocks = 9;
    g.skyline.minHeight = 10;
    g.skyline.maxHeight = 40;
    g.skyline.minWidth = 6;
    g.skyline.maxWidth = 18;
    g.skyline.roundShare = 0.55f;
    g.skyline.wall = {{1, 1, 1, 1}, "corrugated", 0.3f};
    g.skyline.palette = {{0.4f, 0.41f, 0.45f, 1}, {0.52f, 0.5f, 0.46f, 1}, {0.34f, 0.36f, 0.4f, 1}};

    t.buildings = {halls(-1), halls(1)};
    // Racks 30 m long, one every 34 m, with the upper catwalk over them along the west; the
    // lower catwalk runs along the east in front of the tanks.
    for (float z = -42; z < 150; z += 34)
        t.props.push_back({K::PipeRack, V(-11, kKerb, z), 0, {}, false, 30});
    t.props.push_back({K::Catwalk, V(kHighX, kKerb, 45), 0, {}, true, 205});
    t.props.push_back({K::Catwalk, V(kLowX, kKerb, 45), 0, {}, false, 205});
    for (float z = -40; z < 150; z += 26) {
        t.props.push_back({K::Tank, V(24, kKerb, z), 0, {}, false, 1.1f});
        t.props.push_back(
            {K::Floodlight, V(8.3f, kKerb, z + 13), -90, C{1.f, 0.62f, 0.22f, 1}, false, 7.f});
    }
    for (float z = -30; z < 150; z += 40)
        t.props.push_back(
            {K::Floodlight, V(-8.3f, kKerb, z), 90, C{0.85f, 0.92f, 1.f, 1}, false, 6.f});
    for (float z : {-44.f, 12.f, 66.f, 118.f})
        t.props.push_back({K::SteamVent, V(-8.6f, kKerb, z), 0});
    t.ambientSound = std::string(sound::plantAmbient);
    t.cameraPosition = {-8, 12, -46};
    t.cameraLookAt = {1, 1, 0};
    t.radio = {"Command here. The plant runs all night: so do they.",
               "Watch the catwalks. They like the high ground.",
               "Night shift workers are unarmed: leave them be."};
    t.missions = missions();
    return t;
}
} // namespace

const ThemeContent& theme5Content() {
    static const ThemeContent content = make();
    return content;
}

} // namespace scenes
