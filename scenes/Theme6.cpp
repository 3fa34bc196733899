// "Theme6": a jungle camp by a river. A muddy track through dense trees, huts on stilts along
// the west bank, undergrowth thick enough to hide a man, a creek crossing the track under a
// plank bridge and the river beyond the east bank. Rain falls through a green, misty light;
// rain and insects in the air.
#include "Theme6.h"

#include "Sounds.h"
#include "ThemeKit.h"

namespace scenes {

namespace {
using V = eng::Vec3;
using C = eng::Color;
using K = PropKind;
using W = WalkerPlacement::Kind;

constexpr float kKerb = 0.18f;

Difficulty level(int n) {
    return difficultyInSet({8.4f, 0.93f, 0.56f, 1.99f, 145.f, 140.f}, n - 26, 5.f);
}

// Undergrowth round a hostile's spot, so he is seen only once he moves or fires.
PropPlacement thicket(V at, float size = 1.f) {
    return {K::Bush, at, 0, {}, false, size};
}

std::vector<MissionContent> missions() {
    std::vector<MissionContent> m(5);

    // 26: the track into the camp: sentries in the undergrowth, a villager carrying water.
    m[0].playerPosition = V(0, 0, -50);
    m[0].briefing = "The track into the camp. Six sentries wait in the undergrowth ahead, and "
                    "the bush hides them until they move. A villager carries water along the "
                    "east bank: he is not your target.";
    m[0].targetKills = 6;
    m[0].soldiers = {
        {V(3, 0, -18), 185, true, {}},   {V(-4, 0, -12), 175, true, {V(-4, 0, -12), V(0, 0, -12)}},
        {V(5.5f, 0, -8), 195, true, {}}, {V(-6, 0, -2), 165, true, {}},
        {V(1, 0, 2), 180, true, {}},     {V(-2, 0, -24), 180, true, {V(-2, 0, -24), V(2, 0, -24)}}};
    m[0].cover = {thicket(V(3.8f, 0, -17.2f)),
                  thicket(V(6.3f, 0, -7.2f), 1.1f),
                  thicket(V(-6.8f, 0, -1.2f)),
                  {K::Crate, V(-5.5f, 0, -36), 0},
                  thicket(V(5.5f, 0, -38), 1.2f)};
    m[0].walkers = {{W::Civilian, pavementLoop(8.8f, -46, -26), true, 1, 3, true}};
    m[0].difficulty = level(26);

    // 27: the quartermaster runs for the boats with his guards.
    m[1].playerPosition = V(-3, 0, 4);
    m[1].playerHeading = 5;
    m[1].briefing = "The camp's quartermaster is counting crates on the track with five guards "
                    "round him. At the first shot he runs for the boats at the north landing: "
                    "stop him before he gets there, then the guards.";
    m[1].targetKills = 6;
    m[1].soldiers = {{V(4, 0, 28), 190, true, {}},
                     {V(-4, 0, 34), 170, true, {V(-4, 0, 34), V(-1, 0, 34)}},
                     {V(6, 0, 38), 200, true, {}},
                     {V(2, 0, 44), 180, true, {}},
                     {V(-5, 0, 48), 170, true, {}}};
    m[1].cover = {thicket(V(6.8f, 0, 38.6f)),
                  {K::Crate, V(5.5f, 0, 14), 0},
                  {K::Barrel, V(-6, 0, 20), 0},
                  thicket(V(-5.8f, 0, 48.8f))};
    m[1].walkers = {
        {W::Fleeing, {V(1, 0, 24), V(2, 0, 32), V(0, 0, 44), V(1, 0, 60)}, false, 0, 3, true},
        {W::Civilian, pavementLoop(-8.8f, 10, 26), true, 1, 3, true}};
    m[1].refillStation = V(-5.5f, 0, 5);
    m[1].difficulty = level(27);

    // 28: the huts: a bomber comes out of the trees, guards in the huts' shade.
    m[2].playerPosition = V(2, 0, 44);
    m[2].playerHeading = -5;
    m[2].briefing =
        "The huts. Five guards hold the clearing under the stilts, and a man with a "
        "loaded vest is coming up the track behind you through the rain. Only a head shot "
        "stops him.";
    m[2].targetKills = 6;
    m[2].soldiers = {{V(-2, 0, 62), 180, true, {V(-2, 0, 62), V(2, 0, 62)}},
                     {V(4, 0, 70), 200, true, {}},
                     {V(-3, 0, 78), 175, true, {}},
                     {V(5, 0, 84), 195, true, {}},
                     {V(1, 0, 92), 180, true, {}}};
    m[2].cover = {{K::Crate, V(-5, 0, 54), 90},
                  {K::Barrel, V(6, 0, 56), 0},
                  thicket(V(5.8f, 0, 84.8f)),
                  thicket(V(-3.9f, 0, 78.8f), 0.9f)};
    m[2].walkers = {{W::Bomber,
                     {V(-6.6f, 0, 18), V(-6.6f, 0, 34), V(-2, 0, 40), V(1, 0, 42.5f)},
                     false,
                     0,
                     2,
                     true}};
    m[2].refillStation = V(3.5f, 0, 47.5f);
    m[2].difficulty = level(28);

    // 29: the radio mast's power cell at the landing.
    m[3].playerPosition = V(0, 0, 92);
    m[3].briefing = "The landing by the radio hut. Six guards and two runners hold it, most of "
                    "them in the bush. Bring eight down, or charge the power cell beside you "
                    "and hold the landing until you can collect it.";
    m[3].targetKills = 8;
    m[3].soldiers = {
        {V(-4, 0, 116), 170, true, {}}, {V(3, 0, 120), 185, true, {V(3, 0, 120), V(6, 0, 120)}},
        {V(6, 0, 128), 200, true, {}},  {V(-6, 0, 130), 165, true, {}},
        {V(-2, 0, 134), 180, true, {}}, {V(2, 0, 142), 180, true, {}}};
    m[3].cover = {thicket(V(-7.5f, 0, 102)),
                  {K::Crate, V(5.5f, 0, 100), 0},
                  thicket(V(6.8f, 0, 128.8f)),
                  thicket(V(-6.8f, 0, 130.8f))};
    m[3].walkers = {{W::Gunman, {V(-4, 0, 126), V(-5, 0, 115), V(-3, 0, 110)}, false, 0, 4, true},
                    {W::Gunman, {V(7, 0, 130), V(7.5f, 0, 118), V(5, 0, 111)}, false, 0, 4, true}};
    m[3].cell = CellObjective{V(3, 0, 93.5f), 60.f, {V(-6, 0, 144), V(6, 0, 146)}, 5.f, 9};
    m[3].refillStation = V(-3, 0, 95);
    m[3].difficulty = level(29);

    // 30: the camp rises: everyone from the south track at once.
    m[4].playerPosition = V(0, 0, -6);
    m[4].playerHeading = 180;
    m[4].briefing =
        "The whole camp is coming up the south track: seven men in the bush, two "
        "runners, and a bomber coming round behind you. A villager is still on the west bank. "
        "Ten must fall.";
    m[4].targetKills = 10;
    m[4].soldiers = {
        {V(-3, 0, -24), 0, true, {}},  {V(2, 0, -30), 350, true, {V(2, 0, -30), V(5, 0, -30)}},
        {V(-5, 0, -38), 10, true, {}}, {V(4, 0, -44), 0, true, {}},
        {V(6, 0, -36), 340, true, {}}, {V(0, 0, -52), 0, true, {}},
        {V(-2, 0, -46), 0, true, {}}};
    m[4].cover = {{K::Crate, V(3.5f, 0, -14), 0},
                  thicket(V(6.8f, 0, -36.8f)),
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
        {W::Civilian, pavementLoop(-8.8f, -30, -12), true, 1, 3, true}};
    m[4].refillStation = V(-3, 0, -5);
    m[4].difficulty = level(30);
    return m;
}

ThemeContent make() {
    ThemeContent t;
    t.name = "Theme6";
    t.firstLevel = 26;
    // Under the canopy in the rain: a weak, green-filtered light, soft shadows, a milky sky
    // and a mist that swallows the far end of the track.
    t.look.sunDirection = {-0.2f, -0.9f, 0.35f};
    t.look.sunColor = {0.78f, 0.92f, 0.7f, 1};
    t.look.sunIntensity = 0.55f;
    t.look.ambient = {0.36f, 0.46f, 0.36f, 1};
    t.look.sky = {0.55f, 0.63f, 0.56f, 1};
    t.look.fogColor = {0.5f, 0.6f, 0.52f, 1};
    t.look.fogStart = 14;
    t.look.fogEnd = 95;

    StreetGround& g = t.ground;
    g.road = {{0.48f, 0.38f, 0.28f, 1}, "mud", 0.2f};
    g.dashes = false;
    g.edgeLines = false;
    g.pavement = {{0.42f, 0.55f, 0.3f, 1}, "leaves", 0.4f};
    g.kerb = {{0.36f, 0.3f, 0.22f, 1}, "mud", 0.5f};
    g.endWall = {{0.3f, 0.4f, 0.25f, 1}, "leaves", 0.3f};
    g.field = {{0.32f, 0.44f, 0.26f, 1}, "leaves", 0.08f};
    // Beyond the camp's end walls the jungle rolls on: a few broad wooded hills, the far ones
    // higher, half lost in the mist.
    g.skyline.blocks = 6;
    g.skyline.minHeight = 10;
    g.skyline.maxHeight = 30;
    g.skyline.minWidth = 28;
    g.skyline.maxWidth = 54;
    g.skyline.domeShare = 1;
    g.skyline.wall = {{1, 1, 1, 1}, "leaves", 0.15f};
    g.skyline.palette = {
        {0.3f, 0.42f, 0.24f, 1}, {0.24f, 0.36f, 0.2f, 1}, {0.36f, 0.46f, 0.28f, 1}};

    // The river along the east bank, its creek across the track under the planks.
    t.props = {{K::Water, V(36, 0, 45), 0, {}, false, 260},
               {K::Water, V(0, 0.1f, 106), 0, {}, false, 5},
               {K::Planks, V(0, kKerb, 106), 0, {}, false, 8}};
    // Huts on stilts along the west bank, palms and broad trees in between: a tree every 14 m
    // on each bank, the two rows out of step, so that down the track their crowns close
    // overhead.
    for (float z = -44; z < 150; z += 21)
        t.props.push_back({K::StiltHut, V(-13.5f, kKerb, z), 90,
                           C{0.5f + 0.05f * float(int(z) % 3), 0.42f, 0.28f, 1}});
    for (float z = -54; z < 150; z += 14.f) {
        t.props.push_back({K::JungleTree,
                           V(-21 - float(int(z) % 4), 0, z),
                           0,
                           {},
                           false,
                           1.1f + 0.1f * float(int(z) % 3)});
        t.props.push_back({K::JungleTree,
                           V(13.5f + float(int(z) % 3), 0, z + 5),
                           0,
                           {},
                           false,
                           1.f + 0.1f * float(int(z) % 4)});
    }
    // Undergrowth along both edges of the track: a bush every 9 m, broad enough to leave only
    // narrow gaps onto the banks.
    for (float z = -56; z < 150; z += 9) {
        t.props.push_back({K::Bush, V(-10.5f, kKerb, z + 3), 0, {}, false, 1.35f});
        t.props.push_back({K::Bush, V(10.8f, kKerb, z), 0, {}, false, 1.45f});
    }
    for (float z = -35; z < 150; z += 45)
        t.props.push_back({K::Palm, V(-9.5f, kKerb, z), 0});
    t.weather.kind = Weather::Kind::Rain;
    t.weather.flakes = 160;
    t.weather.fallSpeed = 14.f;
    t.weather.color = {0.75f, 0.82f, 0.85f, 0.55f};
    t.ambientSound = std::string(sound::jungleAmbient);
    t.cameraPosition = {8, 9, -46};
    t.cameraLookAt = {-1, 1, -5};
    t.radio = {"Command here. The rain covers you, and them.",
               "Anything in the bush could be a man. Watch for the muzzle flash.",
               "Villagers are unarmed: leave them be."};
    t.missions = missions();
    return t;
}
} // namespace

const ThemeContent& theme6Content() {
    static const ThemeContent content = make();
    return content;
}

} // namespace scenes
