// "Theme8": the city centre at night, the last set. A wet avenue between tall blocks whose
// shop windows and signs are lit, street lamps whose light lies in streaks on the wet road,
// flat roofs to fight across, and rain. The last mission brings everything at once.
#include "Theme8.h"

#include "Sounds.h"
#include "ThemeKit.h"

#include <utility>

namespace scenes {

namespace {
using V = eng::Vec3;
using C = eng::Color;
using K = PropKind;
using W = WalkerPlacement::Kind;

constexpr float kKerb = 0.18f;
constexpr float kStreetStart = -60;

Difficulty level(int n) {
    return difficultyInSet({9.2f, 0.88f, 0.46f, 1.83f, 175.f, 160.f}, n - 36, 5.f);
}

// The blocks on each side, from the street's start: width and height. Fixed, so the roofs a
// mission fights across are where its table says.
const std::vector<std::pair<float, float>>& blocks(float side) {
    static const std::vector<std::pair<float, float>> west = {
        {18, 12.4f}, {14, 9},     {20, 15.8f}, {16, 12.4f}, {22, 9},     {14, 19.2f},
        {18, 12.4f}, {20, 15.8f}, {16, 9},     {18, 12.4f}, {24, 15.8f}, {16, 9}};
    static const std::vector<std::pair<float, float>> east = {
        {16, 9}, {20, 12.4f}, {14, 15.8f}, {18, 9}, {16, 12.4f}, {22, 15.8f},
        {14, 9}, {20, 12.4f}, {18, 15.8f}, {16, 9}, {20, 12.4f}, {22, 9}};
    return side < 0 ? west : east;
}

// The height of the roof of the block that stands at `z` on one side.
float roof(float side, float z) {
    float at = kStreetStart;
    for (const auto& [width, height] : blocks(side)) {
        if (z < at + width) return height;
        at += width;
    }
    return 9;
}

// Someone standing on the east roofs, at the edge, where he sees the street and is seen.
V eastRoof(float z) {
    return V(12.6f, roof(1, z), z);
}

std::vector<MissionContent> missions() {
    std::vector<MissionContent> m(5);

    // 36: the avenue at night: gunmen along the shop fronts, people out in the rain.
    m[0].playerPosition = V(0, 0, -50);
    m[0].briefing = "The south end of the avenue. Seven gunmen are spread along the lit shop "
                    "fronts and one is up on a roof. People are still out in the rain on both "
                    "pavements: pick your shots.";
    m[0].targetKills = 7;
    m[0].soldiers = {
        {V(3, 0, -18), 185, true, {}},   {V(-4, 0, -12), 175, true, {V(-4, 0, -12), V(0, 0, -12)}},
        {V(5.5f, 0, -6), 195, true, {}}, {V(-5, 0, 0), 170, true, {}},
        {V(1, 0, 4), 180, true, {}},     {V(-2, 0, -24), 180, true, {V(-2, 0, -24), V(2, 0, -24)}},
        {eastRoof(-16), 250, true, {}}};
    m[0].cover = {{K::Car, V(-5, 0, -36), 0, C{0.2f, 0.22f, 0.3f, 1}},
                  {K::Barrier, V(5, 0, -40), 0},
                  {K::Bin, V(6.5f, 0, -30), 0}};
    m[0].walkers = {{W::Civilian, pavementLoop(8.8f, -46, -28), true, 1, 3, true},
                    {W::Civilian, pavementLoop(-8.8f, -40, -20), true, 1, 3, true}};
    m[0].difficulty = level(36);

    // 37: across the rooftops: the player on a west roof, gunmen on the east roofs and below.
    m[1].playerPosition = V(-13.4f, roof(-1, 14), 14);
    m[1].playerHeading = 60;
    m[1].briefing = "You are on the roof of the department store. Their spotters hold the roofs "
                    "across the avenue and more are down on the street. Seven must fall before "
                    "they pin you down.";
    m[1].targetKills = 7;
    m[1].soldiers = {
        {eastRoof(14), 270, true, {}}, {eastRoof(30), 250, true, {}},
        {eastRoof(38), 240, true, {}}, {eastRoof(52), 230, true, {}},
        {V(3, 0, 30), 200, true, {}},  {V(-3, 0, 42), 190, true, {V(-3, 0, 42), V(2, 0, 42)}},
        {V(5, 0, 50), 200, true, {}}};
    m[1].cover = {{K::Car, V(5.5f, 0, 36), 180, C{0.6f, 0.1f, 0.1f, 1}},
                  {K::Car, V(-5.5f, 0, 24), 0, C{0.8f, 0.8f, 0.8f, 1}}};
    m[1].walkers = {{W::Civilian, pavementLoop(8.8f, 26, 46), true, 1, 3, true}};
    m[1].refillStation = V(-15.f, roof(-1, 14), 17.f);
    m[1].difficulty = level(37);

    // 38: the banker runs through the crowd at the crossing.
    m[2].playerPosition = V(2, 0, 44);
    m[2].playerHeading = -5;
    m[2].briefing = "The crossing. Their paymaster is getting out of a car with five guards. "
                    "He runs for the metro at the first shot, past people on both pavements: "
                    "stop him, then the guards.";
    m[2].targetKills = 6;
    m[2].soldiers = {{V(-2, 0, 64), 180, true, {V(-2, 0, 64), V(2, 0, 64)}},
                     {V(4, 0, 70), 200, true, {}},
                     {V(-4, 0, 78), 175, true, {}},
                     {V(5, 0, 84), 195, true, {}},
                     {eastRoof(90), 240, true, {}}};
    m[2].cover = {{K::Car, V(-5.5f, 0, 56), 0, C{0.15f, 0.15f, 0.17f, 1}},
                  {K::Bin, V(6.5f, 0, 56), 0}};
    m[2].walkers = {
        {W::Fleeing, {V(1, 0, 62), V(2, 0, 72), V(0, 0, 84), V(1, 0, 98)}, false, 0, 3, true},
        {W::Civilian, pavementLoop(8.8f, 58, 76), true, 1, 3, true},
        {W::Civilian, pavementLoop(-8.8f, 66, 86), true, 1, 3, true}};
    m[2].refillStation = V(3.5f, 0, 47.5f);
    m[2].difficulty = level(38);

    // 39: their last gunmen up the avenue, a bomber round behind, a power cell to hold.
    m[3].playerPosition = V(0, 0, -6);
    m[3].playerHeading = 180;
    m[3].briefing = "Seven gunmen and two runners are coming up the avenue, and a bomber is "
                    "coming round behind you: only a head shot stops him. Nine must fall, or "
                    "charge the power cell and hold out.";
    m[3].targetKills = 9;
    m[3].soldiers = {
        {V(-3, 0, -24), 0, true, {}},  {V(2, 0, -30), 350, true, {V(2, 0, -30), V(5, 0, -30)}},
        {V(-5, 0, -38), 10, true, {}}, {V(4, 0, -44), 0, true, {}},
        {V(6, 0, -36), 340, true, {}}, {V(0, 0, -52), 0, true, {}},
        {eastRoof(-30), 300, true, {}}};
    m[3].cover = {{K::Barrier, V(3.5f, 0, -14), 0},
                  {K::Car, V(-6, 0, -18), 180, C{0.25f, 0.3f, 0.45f, 1}}};
    m[3].walkers = {
        {W::Gunman, {V(6, 0, -40), V(5, 0, -30), V(-4, 0, -22)}, false, 0, 3, true},
        {W::Gunman, {V(-6, 0, -48), V(-6.5f, 0, -36), V(-3.5f, 0, -27)}, false, 0, 3, true},
        {W::Bomber,
         {V(6.6f, 0, 22), V(6.6f, 0, 6), V(2, 0, -2), V(1, 0, -4.5f)},
         false,
         0,
         2,
         true}};
    m[3].cell = CellObjective{V(2.5f, 0, -7.5f), 60.f, {V(-6, 0, -54), V(6, 0, -54)}, 5.f, 9};
    m[3].refillStation = V(-3, 0, -5);
    m[3].difficulty = level(39);

    // 40: the last stand: the most of them at once, their leader running among the crowd,
    // a bomber, and a power cell to hold while they come in waves.
    m[4].playerPosition = V(0, 0, 92);
    m[4].briefing = "This is where it ends. Ten gunmen and two runners guard their leader, "
                    "who runs through the crowd at the first shot: stop him. A bomber comes "
                    "from behind. Thirteen must fall, or hold the power cell.";
    m[4].targetKills = 13;
    m[4].soldiers = {{V(-4, 0, 116), 170, true, {}},
                     {V(3, 0, 120), 185, true, {V(3, 0, 120), V(6, 0, 120)}},
                     // The rear and the roofs hold their fire until they are fired on.
                     {V(6, 0, 128), 200, false, {}},
                     {V(-6, 0, 124), 165, false, {}},
                     {V(-2, 0, 134), 180, false, {}},
                     {V(2, 0, 142), 180, false, {}},
                     {V(5, 0, 138), 190, false, {}},
                     {V(-5, 0, 140), 170, false, {}},
                     {eastRoof(112), 240, false, {}},
                     {eastRoof(126), 250, false, {}}};
    m[4].cover = {{K::Car, V(-7, 0, 102), 0, C{0.7f, 0.6f, 0.1f, 1}},
                  {K::Barrier, V(5, 0, 104), 0},
                  {K::Bin, V(-6.5f, 0, 110), 0}};
    m[4].walkers = {
        {W::Fleeing, {V(1, 0, 112), V(2, 0, 120), V(0, 0, 128), V(1, 0, 137)}, false, 0, 4, true},
        {W::Gunman, {V(-4, 0, 128), V(-5, 0, 115), V(-3, 0, 108)}, false, 0, 4, true},
        {W::Gunman, {V(7, 0, 132), V(7.5f, 0, 118), V(5, 0, 109)}, false, 0, 4, true},
        {W::Bomber,
         {V(-6.6f, 0, 60), V(-6.6f, 0, 78), V(-2, 0, 88), V(1, 0, 90.5f)},
         false,
         0,
         2,
         true},
        {W::Civilian, pavementLoop(8.8f, 108, 128), true, 1, 3, true},
        {W::Civilian, pavementLoop(-8.8f, 114, 134), true, 1, 3, true},
        {W::Civilian, pavementLoop(8.8f, 130, 144), true, 1, 3, true}};
    m[4].cell = CellObjective{V(3, 0, 93.5f), 70.f, {V(-6, 0, 146), V(6, 0, 146)}, 4.5f, 12};
    m[4].refillStation = V(-3, 0, 95);
    m[4].difficulty = level(40);
    return m;
}

BuildingRow block(float side) {
    BuildingRow r;
    r.side = side;
    r.namePrefix = "Block";
    for (std::size_t i = 0; i < blocks(side).size(); ++i) {
        const auto& [width, height] = blocks(side)[i];
        r.facades.push_back({width, height, i % 4 == 2, static_cast<int>(i % 4)});
    }
    // Dark stone and glass at night, the upper windows a dim blue from the sky.
    r.palette = {{0.38f, 0.4f, 0.48f, 1},
                 {0.45f, 0.4f, 0.38f, 1},
                 {0.32f, 0.35f, 0.42f, 1},
                 {0.5f, 0.47f, 0.44f, 1}};
    r.wall = {{1, 1, 1, 1}, "window", 0};
    r.alternate = {{0.45f, 0.38f, 0.34f, 1}, "brick", 0.33f};
    r.base = {{0.25f, 0.25f, 0.27f, 1}, "concrete", 0.3f};
    r.roof = {{0.3f, 0.3f, 0.32f, 1}, "concrete", 0.2f};
    r.shopfrontLight = C{1.f, 0.85f, 0.6f, 1};
    r.awnings = {{0.5f, 0.1f, 0.12f, 1}, {0.1f, 0.3f, 0.35f, 1}, {0.45f, 0.35f, 0.1f, 1}};
    return r;
}

ThemeContent make() {
    ThemeContent t;
    t.name = "Theme8";
    t.firstLevel = 36;
    // Night in the city: the street lamps' warm wash from high up, cold blue everywhere it
    // does not reach, a starless sky with the city's glow low in the haze.
    t.look.sunDirection = {-0.4f, -0.8f, 0.45f};
    t.look.sunColor = {1.f, 0.78f, 0.5f, 1};
    t.look.sunIntensity = 0.6f;
    t.look.ambient = {0.2f, 0.22f, 0.32f, 1};
    t.look.sky = {0.05f, 0.05f, 0.1f, 1};
    t.look.fogColor = {0.12f, 0.1f, 0.16f, 1};
    t.look.fogStart = 30;
    t.look.fogEnd = 170;

    StreetGround& g = t.ground;
    // Wet asphalt: darker and with the sky's sheen in its puddles.
    g.road = {{0.55f, 0.56f, 0.62f, 1}, "wet", 0.12f};
    g.dash = {{0.85f, 0.85f, 0.8f, 1}, "white", 0};
    g.edgeLine = {{0.85f, 0.8f, 0.5f, 1}, "white", 0};
    g.pavement = {{0.5f, 0.5f, 0.55f, 1}, "wet", 0.3f};
    g.kerb = {{0.45f, 0.45f, 0.48f, 1}, "concrete", 1.f};
    g.endWall = {{0.3f, 0.3f, 0.34f, 1}, "brick", 0.33f};
    g.field = {{0.2f, 0.2f, 0.22f, 1}, "asphalt", 0.1f};
    // Beyond the avenue's end walls the centre goes on: towers whose windows are lit.
    g.skyline.blocks = 10;
    g.skyline.minHeight = 20;
    g.skyline.maxHeight = 64;
    g.skyline.glowing = true;
    // Unlit, the sun does not darken them: the pattern's dark walls and lit windows are what the
    // night shows, a window a bay and a storey (four by four a tile).
    g.skyline.wall = {{1, 1, 1, 1}, "nightwindows", 1 / 12.8f};
    g.skyline.palette = {{0.95f, 0.95f, 1, 1}, {1, 0.95f, 0.88f, 1}, {0.85f, 0.88f, 0.95f, 1}};

    t.buildings = {block(-1), block(1)};
    t.rows = {{K::Lamp, -7.8f, kKerb, -52, 146, 20}, {K::Lamp, 7.8f, kKerb, -42, 146, 20}};
    // The lamps' light lies in streaks on the wet road under each bulb.
    for (float z = -52; z < 146; z += 20)
        t.props.push_back({K::Glare, V(-6.85f, 0, z + 2.5f), 0, {}, false, 6});
    for (float z = -42; z < 146; z += 20)
        t.props.push_back({K::Glare, V(6.85f, 0, z + 2.5f), 0, {}, false, 6});
    // Signs along the fronts in red, blue, green and amber, their glow on the pavement.
    const C signs[] = {
        {1.f, 0.2f, 0.35f, 1}, {0.25f, 0.55f, 1.f, 1}, {0.3f, 1.f, 0.5f, 1}, {1.f, 0.7f, 0.2f, 1}};
    int k = 0;
    for (float z = -50; z < 146; z += 13, ++k) {
        const float side = k % 2 ? 1.f : -1.f;
        const C c = signs[k % 4];
        t.props.push_back({K::Sign, V(side * 11.95f, 4.6f, z), 0, c, false, 3.5f});
        t.props.push_back({K::Glare, V(side * 10.4f, kKerb, z), 0, c, false, 3});
    }
    for (float z : {-20.f, 58.f, 120.f})
        t.props.push_back({K::Marquee, V(-10.9f, 5.8f, z), 0, C{1.f, 0.5f, 0.85f, 1}});
    for (float z : {20.f, 96.f})
        t.props.push_back({K::Marquee, V(10.9f, 5.8f, z), 0, C{0.4f, 0.9f, 1.f, 1}});
    t.weather.kind = Weather::Kind::Rain;
    t.weather.flakes = 160;
    t.weather.fallSpeed = 15.f;
    t.weather.color = {0.7f, 0.75f, 0.9f, 0.5f};
    t.ambientSound = std::string(sound::cityAmbient);
    t.cameraPosition = {-9, 15, -54};
    t.cameraLookAt = {1, 2, -5};
    t.radio = {"Command here. This is the last of them. Finish it.",
               "They are on the roofs as well as the street: look up.",
               "The streets are full of people: no mistakes now."};
    t.missions = missions();
    return t;
}
} // namespace

const ThemeContent& theme8Content() {
    static const ThemeContent content = make();
    return content;
}

} // namespace scenes
