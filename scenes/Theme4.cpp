// "Theme4": a mountain base in snow. A ploughed track between rows of barracks with snow on
// their roofs, fenced in, watched from towers, bunkers and rock faces along it and pines on
// the slopes. Snow falls through cold blue light under a grey sky; wind and machinery far off.
#include "Theme4.h"

#include "Sounds.h"
#include "ThemeKit.h"

namespace scenes {

namespace {
using V = eng::Vec3;
using C = eng::Color;
using K = PropKind;
using W = WalkerPlacement::Kind;

// Height of the raised walks. Scenery standing on them starts here, while the track, the soldiers
// on it and the pines and rock faces far out are placed at 0.
constexpr float kKerb = 0.18f;

// Turns a campaign mission number into its place within this theme's set of five: 16 gives 0 and
// 20 gives 4. The 16 has to stay equal to firstLevel in make(), and each caller passes 16 plus its
// index in the mission list.
Difficulty level(int n) {
    return difficultyInSet({7.6f, 0.98f, 0.66f, 2.15f, 105.f, 120.f}, n - 16, 5.f);
}

// The five entries exist from the start and are filled by index, so a field left unset keeps its
// default, such as the refill station in the first mission. The index is the order of play. A
// sixth mission needs the size raised first, since m[5] would be out of range.
std::vector<MissionContent> missions() {
    std::vector<MissionContent> m(5);

    // 16: the gate: sentries at long range by the bunkers, a mechanic at work.
    m[0].playerPosition = V(0, 0, -50);
    m[0].briefing = "The gate of the base. Three sentries stand between the bunkers far up the "
                    "track and a fourth walks his round. A mechanic is at work by the fence: "
                    "he is not your target.";
    // In each mission of this theme the count equals the hostiles placed, runners and bombers
    // included and civilians left out. Here that is the four soldiers; the next mission reaches
    // four with three soldiers and the fleeing officer. Adding or removing a hostile means
    // changing this too.
    m[0].targetKills = 4;
    // Headings are in degrees: 0 looks north along +z and 180 looks south, back at the player. The
    // few degrees either side turn a man in towards the middle, so x = 3 gets 185 and x = -4 gets
    // 175. A patrol list begins with the soldier's own position, so he starts on his round.
    m[0].soldiers = {{V(3, 0, -14), 185, true, {}},
                     {V(-4, 0, -8), 175, true, {}},
                     {V(1, 0, 0), 180, true, {}},
                     {V(-2, 0, -20), 180, true, {V(-2, 0, -20), V(2, 0, -20)}}};
    m[0].cover = {{K::Bunker, V(-5.5f, 0, -32), 0},
                  {K::Drift, V(5, 0, -38), 0, {}, false, 1.2f},
                  {K::Rock, V(6, 0, -24), 30, {}, false, 1.2f}};
    m[0].walkers = {{W::Civilian, pavementLoop(8.8f, -46, -26), true, 1, 3, true}};
    m[0].difficulty = level(16);

    // 17: the officer runs for the helicopter pad; guards in the watch tower's sight line.
    m[1].playerPosition = V(-3, 0, 4);
    // The player starts 3 m west of the middle, and the small positive heading turns him back
    // towards it. The third mission mirrors this with x = 2 and -5.
    m[1].playerHeading = 5;
    m[1].briefing = "The base officer is on the track with his escort. At the first shot he runs "
                    "for the helicopter pad at the north end: stop him before he gets there, "
                    "then the escort.";
    m[1].targetKills = 4;
    m[1].soldiers = {{V(4, 0, 28), 190, true, {}},
                     {V(-4, 0, 34), 170, true, {V(-4, 0, 34), V(-1, 0, 34)}},
                     {V(2, 0, 44), 180, true, {}}};
    m[1].cover = {{K::Drift, V(5.5f, 0, 14), 0, {}, false, 1.f},
                  {K::Bunker, V(-6, 0, 20), 90},
                  {K::Rock, V(-6, 0, 44), 0, {}, false, 1.f}};
    // The officer starts at z = 24, about 20 m from the player, and his route ends at z = 60, past
    // the whole escort, whose last man stands at z = 44.
    m[1].walkers = {
        {W::Fleeing, {V(1, 0, 24), V(2, 0, 32), V(0, 0, 44), V(1, 0, 60)}, false, 0, 3, true},
        {W::Civilian, pavementLoop(-8.8f, 10, 26), true, 1, 3, true}};
    m[1].refillStation = V(-5.5f, 0, 5);
    m[1].difficulty = level(17);

    // 18: the barracks: a bomber comes out of the snow, guards close and far.
    m[2].playerPosition = V(2, 0, 44);
    m[2].playerHeading = -5;
    m[2].briefing = "The barracks. Four guards hold the yard between the huts, and a man in a "
                    "padded coat is coming through the snow. His vest takes body shots: only a "
                    "head shot stops him.";
    m[2].targetKills = 5;
    m[2].soldiers = {{V(-2, 0, 62), 180, true, {V(-2, 0, 62), V(2, 0, 62)}},
                     {V(4, 0, 70), 200, true, {}},
                     {V(-3, 0, 78), 175, true, {}},
                     {V(1, 0, 90), 180, true, {}}};
    m[2].cover = {{K::Bunker, V(-5, 0, 54), 90},
                  {K::Barrel, V(6, 0, 56), 0},
                  {K::Drift, V(5.5f, 0, 82), 0, {}, false, 1.3f}};
    // The bomber starts at z = 100, behind the last guard at 90, keeps to the west edge until z =
    // 74 and then cuts in. His last point, (0, 48), is about 4.5 m from the player's start at (2,
    // 44), so moving that start means moving the end of this route.
    m[2].walkers = {{W::Bomber,
                     {V(-6.6f, 0, 100), V(-6.6f, 0, 74), V(-3, 0, 54), V(0, 0, 48)},
                     false,
                     0,
                     2,
                     true}};
    m[2].refillStation = V(3.5f, 0, 47.5f);
    m[2].difficulty = level(18);

    // 19: the generator: charge the power cell and hold it, or bring down eight.
    m[3].playerPosition = V(0, 0, 92);
    m[3].briefing = "The generator yard. Five guards and two runners will not let you near it. "
                    "Bring seven down, or charge the power cell beside you and hold the yard "
                    "until you can collect it.";
    m[3].targetKills = 7;
    m[3].soldiers = {{V(-4, 0, 116), 170, true, {}},
                     {V(3, 0, 120), 185, true, {V(3, 0, 120), V(6, 0, 120)}},
                     {V(6, 0, 128), 200, true, {}},
                     {V(-2, 0, 134), 180, true, {}},
                     {V(2, 0, 142), 180, true, {}}};
    m[3].cover = {{K::Bunker, V(-7.5f, 0, 103), 0},
                  {K::Drift, V(5, 0, 104), 0, {}, false, 1.f},
                  {K::Barrier, V(-1.5f, 0, 110), 0}};
    m[3].walkers = {{W::Gunman, {V(-4, 0, 126), V(-5, 0, 115), V(-3, 0, 108)}, false, 0, 4, true},
                    {W::Gunman, {V(7, 0, 130), V(7.5f, 0, 118), V(5, 0, 109)}, false, 0, 4, true}};
    // The cell stands at (3, 93.5), a little over 3 m from the player's start at (0, 92). The two
    // points at z = 144 and 146 lie just beyond the rearmost guard at 142.
    m[3].cell = CellObjective{V(3, 0, 93.5f), 60.f, {V(-6, 0, 144), V(6, 0, 146)}, 6.f, 7};
    m[3].refillStation = V(-3, 0, 95);
    m[3].difficulty = level(19);

    // 20: the last stand at the south gate.
    m[4].playerPosition = V(0, 0, -6);
    // This mission is fought southwards, so the player is turned round and the guards' headings
    // lie near 0 instead of 180.
    m[4].playerHeading = 180;
    m[4].briefing = "The whole garrison is coming up from the south gate: six guards, two runners "
                    "and a bomber behind them. The cook is still at the huts on the west side. "
                    "Nine must fall.";
    m[4].targetKills = 9;
    m[4].soldiers = {
        {V(-3, 0, -24), 0, true, {}},  {V(2, 0, -30), 350, true, {V(2, 0, -30), V(5, 0, -30)}},
        {V(-5, 0, -38), 10, true, {}}, {V(4, 0, -44), 0, true, {}},
        {V(0, 0, -52), 0, true, {}},   {V(-2, 0, -46), 0, true, {}}};
    m[4].cover = {{K::Barrier, V(3.5f, 0, -14), 0},
                  {K::Drift, V(-6, 0, -17), 0, {}, false, 1.f},
                  {K::Barrel, V(-7.8f, 0, -21), 0}};
    // The bomber again starts behind the last guard, z = -56 against -52, and ends about 3 m from
    // the player. The civilian's stretch, z = -30 to -12, runs beside the runners' routes, so he
    // is close to the line of fire.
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
    m[4].difficulty = level(20);
    return m;
}

BuildingRow barracks(float side) {
    BuildingRow r;
    r.side = side;
    r.namePrefix = "Barracks";
    // The two sides get different cycles, so the rows do not mirror each other across the track.
    r.facades = side < 0 ? facadeCycle(210, {18, 14, 22, 16}, {4.5f, 5.5f, 4.5f, 7}, 4, 3)
                         : facadeCycle(210, {16, 20, 14, 18}, {5, 4.5f, 6.5f, 5}, 4, 4);
    r.palette = {{0.45f, 0.52f, 0.44f, 1},
                 {0.55f, 0.58f, 0.6f, 1},
                 {0.4f, 0.45f, 0.5f, 1},
                 {0.62f, 0.6f, 0.52f, 1}};
    r.wall = {{1, 1, 1, 1}, "corrugated", 0};
    r.bayWidth = 3.f;
    r.storeyHeight = 5.f;
    r.alternate = {{0.7f, 0.72f, 0.72f, 1}, "concrete", 0.3f};
    r.base = {{0.5f, 0.5f, 0.52f, 1}, "concrete", 0.3f};
    r.baseHeight = 0.9f;
    r.roof = {{0.95f, 0.97f, 1.f, 1}, "snow", 0.2f};
    r.depth = 10;
    r.setback = 13.f;
    r.shopfronts = true; // the huts' doors
    return r;
}

ThemeContent make() {
    ThemeContent t;
    t.name = "Theme4";
    t.firstLevel = 16;
    // Cold light through cloud: a pale blue-white sun, blue shadows, a flat grey sky.
    t.look.sunDirection = {-0.35f, -0.62f, -0.5f};
    t.look.sunColor = {0.84f, 0.9f, 1.f, 1};
    t.look.sunIntensity = 0.8f;
    t.look.ambient = {0.46f, 0.52f, 0.64f, 1};
    t.look.sky = {0.6f, 0.63f, 0.68f, 1};
    t.look.fogColor = {0.74f, 0.77f, 0.82f, 1};
    // Fog begins nearer than the closest sentry of the first mission, who is about 30 m from the
    // player.
    t.look.fogStart = 25;
    t.look.fogEnd = 160;

    // This must stay a reference: the settings below are written straight into t, and a copy would
    // lose them.
    StreetGround& g = t.ground;
    g.road = {{0.88f, 0.9f, 0.95f, 1}, "snow", 0.15f};
    g.dashes = false;
    g.edgeLines = false;
    g.pavement = {{0.95f, 0.96f, 1.f, 1}, "snow", 0.3f};
    g.kerb = {{0.6f, 0.6f, 0.64f, 1}, "rock", 0.5f};
    g.endWall = {{0.7f, 0.7f, 0.74f, 1}, "rock", 0.25f};
    g.field = {{0.95f, 0.97f, 1.f, 1}, "snow", 0.08f};
    // Beyond the base's end walls the mountain side: crags of rock rising behind.
    g.skyline.blocks = 9;
    g.skyline.minHeight = 12;
    g.skyline.maxHeight = 42;
    g.skyline.minWidth = 14;
    g.skyline.maxWidth = 30;
    g.skyline.wall = {{1, 1, 1, 1}, "rock", 0.1f};
    g.skyline.palette = {
        {0.62f, 0.62f, 0.66f, 1}, {0.72f, 0.72f, 0.76f, 1}, {0.55f, 0.56f, 0.6f, 1}};

    t.buildings = {barracks(-1), barracks(1)};
    // The fence along both walks, pines on the slopes behind the huts, lamps on the track.
    t.rows = {{K::Fence, -12.4f, kKerb, -50, 150, 12},
              {K::Fence, 12.4f, kKerb, -50, 150, 12},
              {K::Lamp, 7.8f, kKerb, -52, 146, 24}};
    // This assignment replaces the whole list, so it has to come before the loops below that
    // append to it.
    t.props = {
        {K::Tower, V(-9.5f, kKerb, -40), 0},
        {K::Tower, V(9.5f, kKerb, 30), 0},
        {K::Tower, V(-9.5f, kKerb, 100), 0},
        {K::Rock, V(-10, kKerb, 60), 20, {}, false, 1.5f},
        {K::Rock, V(10, kKerb, 128), -30, {}, false, 1.7f},
        {K::Drift, V(9.5f, kKerb, -20), 0, {}, false, 1.f},
        {K::Drift, V(-9.5f, kKerb, 140), 0, {}, false, 1.f},
    };
    // z runs from -50 to 137, giving twelve pines a side. The east row is shifted by 8, nearly
    // half the 17 m step, so the trees do not stand in pairs.
    for (float z = -50; z < 150; z += 17) {
        t.props.push_back({K::Pine, V(-34, 0, z), 0, {}, false, 2.2f});
        t.props.push_back({K::Pine, V(34, 0, z + 8), 0, {}, false, 2.5f});
    }
    // Rock faces rise behind the pines on both sides.
    for (float z = -40; z < 150; z += 38) {
        // Five faces a side, from z = -40 to 112; the next step lands on 150 and ends the loop. At
        // x = 48 they stand 14 m behind the pines.
        t.props.push_back({K::Rock, V(-48, 0, z), 15, {}, false, 7.f});
        t.props.push_back({K::Rock, V(48, 0, z + 18), -20, {}, false, 8.f});
    }
    // Only the number of flakes is set, so the kind of weather, its fall speed and its colour stay
    // at their defaults.
    t.weather.flakes = 120;
    t.ambientSound = std::string(sound::mountainAmbient);
    t.cameraPosition = {9, 11, -46};
    t.cameraLookAt = {-1, 1, 0};
    t.radio = {"Command here. Visibility is poor and getting worse.",
               "Base staff are unarmed: leave them be.",
               "They know the ground. Keep moving, keep low."};
    t.missions = missions();
    return t;
}
} // namespace

// The content is built on the first call and kept until the program ends, so callers may hold on
// to the reference. Later calls return the same object without building it again.
const ThemeContent& theme4Content() {
    static const ThemeContent content = make();
    return content;
}

} // namespace scenes
