// "Theme1": a city street between two rows of buildings, with lamps, bins, parked cars, lit
// signs and wall fans, and its five missions (Missions.cpp). Everything is fixed in the table,
// so the street looks the same whatever the world's seed.
#include "Theme1.h"

#include "Missions.h"
#include "ThemeKit.h"

#include <memory>

namespace scenes {

namespace {
using V = eng::Vec3;
using C = eng::Color;
using K = PropKind;

// Makes the houses of one side: -1 is west, 1 is east, the sign of x there. The palette has six
// colors and the last number of each facade in make() runs from 0 to 5 to pick one, so 3 is the
// grey-green. Reordering the palette repaints houses, and shortening it leaves numbers with no
// color.
BuildingRow row(float side, std::vector<Facade> facades) {
    BuildingRow r;
    r.side = side;
    r.facades = std::move(facades);
    r.palette = {{0.93f, 0.85f, 0.72f, 1}, {0.8f, 0.82f, 0.84f, 1},  {0.88f, 0.64f, 0.52f, 1},
                 {0.74f, 0.79f, 0.71f, 1}, {0.96f, 0.94f, 0.89f, 1}, {0.86f, 0.76f, 0.62f, 1}};
    r.awnings = {{0.7f, 0.18f, 0.15f, 1}, {0.18f, 0.4f, 0.3f, 1}};
    return r;
}

ThemeContent make() {
    ThemeContent t;
    t.name = "Theme1";
    t.firstLevel = 1;
    // The way the light travels, not where the sun stands: negative x means it comes from the
    // east. With 0.85 down against 0.54 along the ground, the sun is about 58 degrees up.
    t.look.sunDirection = {-0.45f, -0.85f, 0.3f};
    t.look.sunColor = {1.f, 0.95f, 0.86f, 1};
    t.look.sunIntensity = 1.05f;
    t.look.ambient = {0.48f, 0.5f, 0.56f, 1};
    t.look.sky = {0.4f, 0.6f, 0.88f, 1};
    t.look.fogColor = {0.74f, 0.8f, 0.88f, 1};
    t.look.fogStart = 40;
    t.look.fogEnd = 200;

    StreetGround& g = t.ground;
    // The street is 210 long, from -60 to 150. The house widths of each row add up to the same
    // 210, so changing either end means changing the houses too.
    g.start = -60;
    g.end = 150;
    g.road = {{0.95f, 0.95f, 0.95f, 1}, "asphalt", 0.2f};
    g.dash = {{0.92f, 0.9f, 0.82f, 1}, "white", 0};
    g.edgeLine = {{0.9f, 0.78f, 0.3f, 1}, "white", 0};
    g.pavement = {{0.86f, 0.85f, 0.81f, 1}, "concrete", 0.5f};
    g.kerb = {{0.72f, 0.72f, 0.7f, 1}, "concrete", 1.f};
    g.endWall = {{0.78f, 0.74f, 0.68f, 1}, "brick", 0.33f};
    g.field = {{0.8f, 0.85f, 0.75f, 1}, "grass", 0.1f};
    // Beyond the end walls the city goes on: towers of windows, taller further off.
    g.skyline.blocks = 10;
    g.skyline.minHeight = 14;
    g.skyline.maxHeight = 48;
    g.skyline.palette = {{0.78f, 0.74f, 0.68f, 1},
                         {0.62f, 0.66f, 0.72f, 1},
                         {0.74f, 0.56f, 0.46f, 1},
                         {0.86f, 0.84f, 0.78f, 1},
                         {0.55f, 0.58f, 0.62f, 1}};

    // Width, height, brick-clad, color: house after house from the south end.
    t.buildings.push_back(row(-1, {{11.1836243f, 9.f, false, 3},
                                   {19.1902657f, 9.f, false, 3},
                                   {16.3649006f, 26.f, true, 4},
                                   {19.6922836f, 9.f, false, 2},
                                   {14.5683517f, 29.4000015f, false, 5},
                                   {19.9431038f, 22.6000004f, false, 2},
                                   {13.5855656f, 15.8000002f, false, 0},
                                   {11.7989225f, 26.f, false, 0},
                                   {15.1640034f, 15.8000002f, false, 5},
                                   {11.1391888f, 26.f, false, 1},
                                   {19.5948906f, 19.2000008f, false, 3},
                                   {16.6107464f, 12.3999996f, false, 4},
                                   {15.1136036f, 26.f, false, 4},
                                   {6.05055237f, 26.f, false, 1}}));
    // The first thirteen houses take 208.07 of the 210 and the last, only 1.93 wide, fills the
    // rest; in the west row the last one is 6.05 wide. Widening one house means narrowing another.
    t.buildings.push_back(row(1, {{15.1125593f, 22.6000004f, false, 5},
                                  {14.524436f, 29.4000015f, false, 0},
                                  {17.1666145f, 15.8000002f, false, 4},
                                  {18.1694984f, 12.3999996f, true, 2},
                                  {18.870945f, 26.f, false, 1},
                                  {14.5274963f, 29.4000015f, false, 2},
                                  {18.4914474f, 22.6000004f, false, 5},
                                  {16.6818581f, 29.4000015f, false, 4},
                                  {18.4276199f, 9.f, false, 3},
                                  {12.0107489f, 22.6000004f, false, 0},
                                  {13.4879608f, 26.f, false, 2},
                                  {12.618721f, 12.3999996f, false, 2},
                                  {17.9778519f, 26.f, true, 4},
                                  {1.93225098f, 19.2000008f, true, 5}}));

    for (float side : {-1.f, 1.f}) {
        // The side mirrors the row to x -7.8 and 7.8. The last three numbers are start, end and
        // spacing along z: -52, -36 and so on to 140, the last step that fits before 146.
        t.rows.push_back({K::Lamp, side * 7.8f, 0.18f, -52, 146, 16});
        // Steps of 24 from -46 give -46, -22, 2 and so on, which never fall on the z of a lamp.
        t.rows.push_back({K::Bin, side * 8.4f, 0.66f, -46, 146, 24});
    }
    // Parked cars that belong to every mission, then the things on the house fronts that keep
    // moving while the player waits.
    t.props = {
        {K::Car, V(5.3f, 0, -44), 0, C{0.72f, 0.12f, 0.1f, 1}},
        {K::Car, V(-5.3f, 0, 16), 180, C{0.85f, 0.85f, 0.82f, 1}},
        {K::Car, V(5.3f, 0, 80), 3, C{0.15f, 0.3f, 0.55f, 1}},
        {K::Car, V(-5.3f, 0, 140), 178, C{0.2f, 0.22f, 0.2f, 1}},
        {K::Marquee, V(10.7f, 6.3f, 28), 0, C{1.f, 0.72f, 0.2f, 1}},
        {K::Marquee, V(-10.7f, 6.3f, 40), 0, C{0.35f, 0.9f, 1.f, 1}},
        {K::Marquee, V(10.7f, 6.3f, 70), 0, C{1.f, 0.35f, 0.4f, 1}},
        {K::WallFan, V(-11.95f, 5.4f, 14), 0, {}, false},
        {K::WallFan, V(11.95f, 5.4f, 20), 0, {}, true},
        {K::WallFan, V(-11.95f, 5.4f, 50), 0, {}, true},
        {K::WallFan, V(11.95f, 5.4f, 46), 0, {}, false},
    };
    t.cameraPosition = {-9, 14, -20};
    t.cameraLookAt = {0, 1, 40};
    t.radio = {"Command here. Your targets are in the street ahead.",
               "Civilians walk there too: hit one and you are done.",
               "Take your shot when you are ready. Good luck."};
    // Has to come before the loop below, which writes into these missions.
    t.missions = theme1Missions();
    // Each mission's radio speaks of what is in its street: civilians only where they walk.
    const std::vector<std::string> radio[] = {
        {"Command here. Your target holds the crossing ahead.",
         "Civilians walk there too: hit one and you are done.",
         "Take your shot when you are ready. Good luck."},
        {"Command here. The runner bolts at the first shot: stop him first.",
         "A civilian walks the east pavement. Keep your fire off him."},
        {"Command here. Only hostiles ahead this time.", "Watch for the bomber. Go for his head."},
        {"Command here. Snipers at the far end, and gunmen who will move.",
         "There is a civilian on the west pavement. Mind your shots."},
        {"Command here. They are behind you at the barricade.",
         "Hold them off, or charge the cell and hold out."},
    };
    // Stops at the shorter of the two lists, so a sixth mission would keep the radio it came with.
    // Texts and missions are matched by position alone: radio[0] goes to mission 1, radio[4] to
    // mission 5. Reordering the missions means reordering the texts.
    for (std::size_t m = 0; m < t.missions.size() && m < std::size(radio); ++m)
        t.missions[m].radio = radio[m];
    return t;
}
} // namespace

// The table is made on the first call and the same one is returned after that; the language
// guarantees a single build even if threads arrive together. The reference stays valid until the
// program shuts down.
const ThemeContent& theme1Content() {
    static const ThemeContent content = make();
    return content;
}

// Copies the table into a shared object, so the build can keep it as long as it needs without
// relying on the static one.
void buildTheme1(eng::SceneBuild& build) {
    buildTheme(build, std::make_shared<const ThemeContent>(theme1Content()));
}

} // namespace scenes
