// The eight theme cards. Each is painted back to front in card units (the centre at 0, y up,
// x from -700 to 700, y from -200 to 200): the sky, what stands against it, the ground, and
// the weather in front. The middle of the card is covered by the level buttons, so each
// painting keeps what tells the place apart (cranes, palms, peaks, stacks, the tower, the
// lit signs) above them, beside them and in the strip below.
#include "ThemeCards.h"

#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Shadow.h"
#include "engine/UiBuild.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace scenes {

namespace {

using eng::Anchors;
using eng::Color;
using eng::Vec2;

constexpr float kW = kThemeCardSize.x, kH = kThemeCardSize.y;
constexpr float kTop = kH / 2, kBottom = -kH / 2;

Color rgb(float r, float g, float b, float a = 1) {
    return {r, g, b, a};
}

// Lays flat pictures on the card; every shape is named after what it shows, numbered.
class Painter {
public:
    Painter(eng::World& w, eng::Object& card) : w_(w), card_(card) {}

    eng::Image& box(const char* what, float x, float y, float width, float height, Color c,
                    const char* picture = "white", float degrees = 0) {
        auto& img = eng::ui::image(w_, card_, std::string(what) + std::to_string(++n_),
                                   Anchors::center(), {x, y}, {width, height}, c, picture);
        img.setRaycastTarget(false);
        if (degrees != 0) img.object().setRotation(eng::quatFromEuler({0, 0, degrees}));
        return img;
    }
    // A box given by its edges, cut at the card's edges.
    eng::Image& span(const char* what, float x0, float y0, float x1, float y1, Color c,
                     const char* picture = "white") {
        x0 = std::clamp(x0, -kW / 2, kW / 2);
        x1 = std::clamp(x1, -kW / 2, kW / 2);
        y0 = std::clamp(y0, kBottom, kTop);
        y1 = std::clamp(y1, kBottom, kTop);
        return box(what, (x0 + x1) / 2, (y0 + y1) / 2, x1 - x0, y1 - y0, c, picture);
    }
    void disc(const char* what, float x, float y, float radius, Color c) {
        box(what, x, y, 2 * radius, 2 * radius, c, "circle");
    }
    // An oval, as a circle stretched.
    void oval(const char* what, float x, float y, float rx, float ry, Color c) {
        box(what, x, y, 2 * rx, 2 * ry, c, "circle");
    }
    // A peak with 45-degree sides: a square on its corner whose lower half the ground hides.
    void peak(const char* what, float x, float baseY, float height, Color c) {
        const float side = height * std::sqrt(2.f);
        box(what, x, baseY, side, side, c, "white", 45);
    }
    // The sky: the horizon's color below, fading into the top's.
    void sky(Color top, Color horizon) {
        box("Sky", 0, 0, kW, kH, horizon);
        box("SkyTop", 0, 0, kW, kH, top, "gradient");
    }
    // A glow that fades upward from `y0` to `y1`.
    void haze(float y0, float y1, Color c) {
        box("Haze", 0, (y0 + y1) / 2, kW, y1 - y0, c, "gradient", 180);
    }
    void ground(float topY, Color c) { span("Ground", -kW / 2, kBottom, kW / 2, topY, c); }
    // Slanted streaks of rain over the whole card, in a fixed scatter.
    void rain(int count, Color c) {
        for (int i = 0; i < count; ++i) {
            const float x = -680 + std::fmod(float(i) * 277.f, 1360.f);
            const float y = -180 + std::fmod(float(i) * 131.f, 360.f);
            box("Rain", x, y, 2.5f, 34, c, "white", -12);
        }
    }

private:
    eng::World& w_;
    eng::Object& card_;
    int n_ = 0;
};

// "Theme1": a city block at midday, brick and plaster fronts with rows of windows over a street.
void cityBlock(Painter& p) {
    p.sky(rgb(0.33f, 0.55f, 0.86f), rgb(0.78f, 0.87f, 0.96f));
    p.disc("SunGlow", -560, 130, 62, rgb(1, 1, 0.9f, 0.25f));
    p.disc("Sun", -560, 130, 32, rgb(1, 0.98f, 0.85f));
    const float widths[] = {120, 150, 100, 140, 110, 160, 130, 120, 150, 110};
    const float heights[] = {250, 190, 290, 220, 170, 260, 200, 280, 180, 240};
    const Color fronts[] = {rgb(0.64f, 0.36f, 0.28f), rgb(0.82f, 0.76f, 0.64f),
                            rgb(0.56f, 0.58f, 0.62f), rgb(0.72f, 0.52f, 0.4f),
                            rgb(0.46f, 0.5f, 0.58f)};
    float x = -700;
    for (int i = 0; x < 700; ++i) {
        const float wdt = widths[i % 10], h = heights[i % 10];
        const float base = -90;
        p.span("Building", x + 4, base, x + wdt - 4, base + h, fronts[i % 5]);
        p.span("Roof", x, base + h, x + wdt, base + h + 8, rgb(0.3f, 0.3f, 0.32f));
        for (float wy = base + 40; wy < base + h - 20; wy += 36)
            p.span("Windows", x + 16, wy, x + wdt - 16, wy + 16, rgb(0.55f, 0.7f, 0.85f));
        x += wdt;
    }
    p.ground(-90, rgb(0.27f, 0.28f, 0.3f));
    p.span("Pavement", -700, -100, 700, -88, rgb(0.62f, 0.6f, 0.57f));
    for (float dx = -660; dx < 700; dx += 120)
        p.span("Dash", dx, -152, dx + 60, -146, rgb(0.95f, 0.95f, 0.9f));
    for (float lx : {-620.f, -520.f, 520.f, 620.f}) {
        p.span("LampPole", lx - 3, -100, lx + 3, 30, rgb(0.2f, 0.22f, 0.25f));
        p.span("LampHead", lx - 3, 24, lx + 26, 32, rgb(0.2f, 0.22f, 0.25f));
    }
}

// "Theme2": the harbour at dusk, a low orange sun behind gantry cranes, containers stacked on
// the quay and a moored hull on moving water.
void harbour(Painter& p) {
    p.sky(rgb(0.3f, 0.2f, 0.42f), rgb(0.99f, 0.6f, 0.34f));
    p.disc("SunGlow", 480, 60, 120, rgb(1, 0.6f, 0.3f, 0.35f));
    p.disc("Sun", 480, 60, 58, rgb(1, 0.72f, 0.38f));
    // Water, and the sun's path on it.
    p.span("Water", -700, kBottom, 700, -40, rgb(0.26f, 0.2f, 0.36f));
    for (int i = 0; i < 7; ++i) {
        const float y = -52 - 20.f * float(i);
        const float half = 90 - 10.f * float(i);
        p.span("SunPath", 480 - half, y, 480 + half, y + 5, rgb(1, 0.65f, 0.35f, 0.7f));
    }
    for (float wx = -640; wx < 700; wx += 170)
        p.span("Wave", wx, -120 - std::fmod(wx, 60.f), wx + 70, -117 - std::fmod(wx, 60.f),
               rgb(0.55f, 0.45f, 0.6f, 0.6f));
    // The hull moored at the quay, with its bridge and funnel.
    const Color hull = rgb(0.12f, 0.1f, 0.16f);
    p.span("Hull", 60, -125, 660, -55, hull);
    p.span("Deck", 60, -60, 660, -52, rgb(0.5f, 0.14f, 0.1f));
    p.span("Bridge", 520, -52, 640, 20, hull);
    p.span("BridgeWindows", 530, 0, 630, 10, rgb(1, 0.8f, 0.5f));
    p.span("Funnel", 560, 20, 600, 70, rgb(0.55f, 0.16f, 0.12f));
    // The quay on the left, stacked with containers.
    p.span("Quay", -700, -70, 20, -40, rgb(0.36f, 0.3f, 0.32f));
    const Color boxes[] = {rgb(0.72f, 0.22f, 0.16f), rgb(0.16f, 0.36f, 0.6f),
                           rgb(0.85f, 0.58f, 0.15f), rgb(0.2f, 0.48f, 0.3f)};
    for (int col = 0; col < 6; ++col)
        for (int row = 0; row < 3 - col % 2; ++row) {
            const float x0 = -690 + 112.f * float(col);
            const float y0 = -40 + 44.f * float(row);
            p.span("Container", x0, y0, x0 + 104, y0 + 40, boxes[(col + row) % 4]);
            for (float rib = x0 + 12; rib < x0 + 100; rib += 18)
                p.span("Rib", rib, y0 + 4, rib + 3, y0 + 36, rgb(0, 0, 0, 0.18f));
        }
    // Gantry cranes: two legs, a beam across their tops and a boom out over the water.
    const Color crane = rgb(0.93f, 0.55f, 0.12f);
    for (float cx : {-560.f, 160.f}) {
        p.span("CraneLeg", cx - 70, -40, cx - 58, 176, crane);
        p.span("CraneLeg", cx + 58, -40, cx + 70, 176, crane);
        p.span("CraneBeam", cx - 90, 166, cx + 260, 182, crane);
        p.span("CraneCab", cx + 20, 142, cx + 60, 166, rgb(0.3f, 0.2f, 0.2f));
        p.span("Cable", cx + 198, 60, cx + 201, 166, rgb(0.15f, 0.12f, 0.15f));
        p.span("Hook", cx + 190, 52, cx + 209, 62, rgb(0.15f, 0.12f, 0.15f));
    }
    // Gulls.
    for (float gx : {-200.f, -150.f, 240.f}) {
        const float gy = 120 - std::fmod(gx + 300.f, 50.f);
        p.box("Gull", gx - 7, gy, 16, 3, rgb(0.15f, 0.12f, 0.18f), "white", 25);
        p.box("Gull", gx + 7, gy, 16, 3, rgb(0.15f, 0.12f, 0.18f), "white", -25);
    }
}

// "Theme3": the desert town at noon under a white sky, flat roofs and arches, palms and a
// market's striped awnings on the sand.
void desertTown(Painter& p) {
    p.sky(rgb(0.92f, 0.94f, 0.97f), rgb(0.99f, 0.92f, 0.78f));
    p.disc("SunGlow", 420, 150, 40, rgb(1, 1, 0.95f, 0.6f));
    p.disc("Sun", 420, 150, 20, rgb(1, 1, 0.97f));
    const Color walls[] = {rgb(0.87f, 0.73f, 0.52f), rgb(0.92f, 0.82f, 0.64f),
                           rgb(0.8f, 0.63f, 0.45f), rgb(0.9f, 0.77f, 0.58f)};
    const float widths[] = {150, 120, 170, 130, 160, 140, 120, 150, 160, 130};
    const float heights[] = {170, 220, 150, 240, 180, 160, 230, 170, 200, 150};
    float x = -700;
    for (int i = 0; x < 700; ++i) {
        const float wdt = widths[i % 10], h = heights[i % 10], base = -70;
        const Color wall = walls[i % 4];
        p.span("House", x + 3, base, x + wdt - 3, base + h, wall);
        p.span("Parapet", x, base + h, x + wdt, base + h + 8,
               rgb(wall.r * 0.9f, wall.g * 0.9f, wall.b * 0.9f));
        // A hard, short shadow under the parapet and an arch with a dark way through it.
        p.span("Shade", x + 3, base + h - 12, x + wdt - 3, base + h, rgb(0.45f, 0.3f, 0.2f, 0.25f));
        const float ax = x + wdt / 2;
        p.span("ArchWay", ax - 24, base, ax + 24, base + 60, rgb(0.32f, 0.22f, 0.16f));
        p.disc("ArchTop", ax, base + 60, 24, rgb(0.32f, 0.22f, 0.16f));
        p.span("Window", x + 20, base + h - 60, x + 40, base + h - 34, rgb(0.32f, 0.22f, 0.16f));
        x += wdt;
    }
    // A domed hall and its minaret over the roofs.
    p.disc("Dome", -330, 140, 52, rgb(0.86f, 0.74f, 0.55f));
    p.span("Hall", -390, -70, -270, 140, rgb(0.9f, 0.8f, 0.62f));
    p.span("Minaret", -250, -70, -222, 176, rgb(0.92f, 0.84f, 0.68f));
    p.disc("MinaretTop", -236, 180, 14, rgb(0.86f, 0.74f, 0.55f));
    p.haze(-80, 40, rgb(1, 0.97f, 0.9f, 0.45f));
    p.ground(-70, rgb(0.88f, 0.76f, 0.55f));
    p.span("Sand", -700, -130, 700, -126, rgb(0.8f, 0.66f, 0.46f));
    // Market awnings in stripes.
    for (float mx : {-600.f, 470.f}) {
        for (int s = 0; s < 6; ++s)
            p.span("Awning", mx + 22.f * float(s), -10, mx + 22.f * float(s + 1), 14,
                   s % 2 ? rgb(0.95f, 0.93f, 0.88f) : rgb(0.78f, 0.2f, 0.16f));
        p.span("AwningPost", mx, -70, mx + 4, -10, rgb(0.4f, 0.28f, 0.18f));
        p.span("AwningPost", mx + 128, -70, mx + 132, -10, rgb(0.4f, 0.28f, 0.18f));
    }
    // Palms: a leaning trunk and a crown of fronds.
    const Color frond = rgb(0.22f, 0.45f, 0.2f);
    for (float px : {-560.f, 500.f, 590.f}) {
        const float top = px > 550 ? 120.f : 150.f;
        p.box("Trunk", px + 6, (top - 80) / 2, 10, top + 80, rgb(0.5f, 0.36f, 0.22f), "white", -4);
        for (float a : {-150.f, -110.f, -70.f, -30.f, 10.f, 190.f})
            p.box("Frond", px + 12 + 40 * std::cos(a * 3.14159f / 180),
                  top + 14 * std::sin(a * 3.14159f / 180) + 6, 90, 14, frond, "rounded", -a - 10);
    }
}

// "Theme4": the mountain base in snow under a grey sky, peaks and pines, a bunker, a watch
// tower and a fence, snow falling.
void snowBase(Painter& p) {
    p.sky(rgb(0.6f, 0.64f, 0.7f), rgb(0.82f, 0.85f, 0.89f));
    const Color rock = rgb(0.46f, 0.5f, 0.58f);
    // Peaks stand on a band of foothills that hides their lower halves.
    for (float mx : {-520.f, -180.f, 200.f, 540.f}) {
        const float h = mx == -180.f || mx == 540.f ? 180.f : 150.f;
        p.peak("Peak", mx, -20, h, rock);
        p.peak("SnowCap", mx, -20 + h * 0.62f, h * 0.38f, rgb(0.95f, 0.96f, 0.98f));
    }
    p.span("Foothills", -700, -60, 700, -18, rgb(0.62f, 0.66f, 0.72f));
    p.haze(-80, 30, rgb(0.85f, 0.88f, 0.92f, 0.6f));
    p.ground(-60, rgb(0.9f, 0.93f, 0.97f));
    // The bunker and the barracks.
    const Color concrete = rgb(0.5f, 0.52f, 0.55f);
    p.span("Bunker", -680, -100, -500, -30, concrete);
    p.span("BunkerSnow", -685, -30, -495, -20, rgb(0.95f, 0.96f, 0.98f));
    p.span("FiringSlit", -650, -60, -530, -50, rgb(0.1f, 0.1f, 0.12f));
    p.span("Barracks", 480, -100, 700, -20, rgb(0.36f, 0.42f, 0.38f));
    p.span("BarracksRoof", 470, -20, 700, -8, rgb(0.95f, 0.96f, 0.98f));
    // The watch tower on its legs.
    const Color wood = rgb(0.32f, 0.26f, 0.22f);
    p.box("TowerLeg", -440, 0, 8, 200, wood, "white", 6);
    p.box("TowerLeg", -380, 0, 8, 200, wood, "white", -6);
    p.span("TowerCabin", -460, 90, -360, 140, wood);
    p.span("TowerWindow", -450, 110, -370, 130, rgb(0.95f, 0.85f, 0.5f));
    p.span("TowerRoof", -470, 140, -350, 152, rgb(0.95f, 0.96f, 0.98f));
    // Pines: three tiers each, the lowest widest.
    const Color pine = rgb(0.1f, 0.24f, 0.2f);
    for (float tx : {-600.f, -300.f, 420.f, 600.f}) {
        p.span("PineTrunk", tx - 5, -80, tx + 5, -40, wood);
        for (int t = 0; t < 3; ++t)
            p.peak("Pine", tx, -50 + 40.f * float(t), 60 - 14.f * float(t), pine);
        p.peak("PineSnow", tx, 60, 14, rgb(0.95f, 0.96f, 0.98f));
    }
    // A wire fence along the front.
    for (float fx = -690; fx < 700; fx += 90)
        p.span("FencePost", fx, -190, fx + 6, -120, rgb(0.3f, 0.3f, 0.32f));
    for (float fy : {-135.f, -155.f, -175.f})
        p.span("FenceWire", -700, fy, 700, fy + 2, rgb(0.3f, 0.3f, 0.32f, 0.8f));
    for (int i = 0; i < 40; ++i)
        p.disc("Flake", -690 + std::fmod(float(i) * 211.f, 1380.f),
               -190 + std::fmod(float(i) * 97.f, 380.f), 3 + float(i % 3), rgb(1, 1, 1, 0.9f));
}

// "Theme5": the industrial plant at night, tanks and stacks in sodium light, pipe racks on two
// levels and steam from the vents.
void plant(Painter& p) {
    p.sky(rgb(0.02f, 0.03f, 0.08f), rgb(0.14f, 0.1f, 0.14f));
    p.haze(-60, 60, rgb(0.95f, 0.55f, 0.2f, 0.3f));
    const Color steel = rgb(0.2f, 0.22f, 0.26f);
    const Color lit = rgb(0.62f, 0.42f, 0.22f);
    // Stacks with their warning lights, and the tanks.
    for (float sx : {-330.f, 300.f}) {
        p.span("Stack", sx - 16, -60, sx + 16, 190, steel);
        p.span("StackBand", sx - 16, 150, sx + 16, 160, rgb(0.7f, 0.2f, 0.15f));
        p.disc("WarningLight", sx, 194, 6, rgb(1, 0.2f, 0.15f));
    }
    for (float tx : {-580.f, 560.f}) {
        p.span("Tank", tx - 110, -60, tx + 110, 90, steel);
        p.oval("TankTop", tx, 90, 110, 30, steel);
        p.span("TankLight", tx - 110, -60, tx - 90, 90, lit);
    }
    // Pipe racks and catwalks on two levels.
    for (float py : {30.f, 100.f}) {
        p.span("Pipe", -700, py, 700, py + 8, rgb(0.34f, 0.32f, 0.3f));
        p.span("Pipe", -700, py + 12, 700, py + 18, rgb(0.45f, 0.36f, 0.26f));
        p.span("Catwalk", -700, py - 8, 700, py - 4, rgb(0.5f, 0.45f, 0.2f));
    }
    for (float rx = -640; rx < 700; rx += 160)
        p.span("RackPost", rx, -60, rx + 8, 118, steel);
    // Sodium lamps and a flood light, each with its glow.
    for (float lx : {-460.f, -100.f, 160.f, 440.f}) {
        p.disc("LampGlow", lx, 120, 46, rgb(1, 0.6f, 0.2f, 0.28f));
        p.disc("Lamp", lx, 120, 8, rgb(1, 0.78f, 0.4f));
    }
    p.disc("FloodGlow", 620, 140, 56, rgb(0.9f, 0.95f, 1, 0.3f));
    p.disc("Flood", 620, 140, 12, rgb(0.95f, 0.98f, 1));
    // Steam from the vents.
    for (int i = 0; i < 5; ++i)
        p.disc("Steam", -250 + 18.f * float(i), 110 + 14.f * float(i), 16 + 4.f * float(i),
               rgb(0.8f, 0.8f, 0.85f, 0.25f));
    p.ground(-60, rgb(0.07f, 0.07f, 0.09f));
    for (float lx : {-460.f, 160.f})
        p.oval("LightPool", lx, -130, 140, 30, rgb(1, 0.6f, 0.25f, 0.2f));
}

// "Theme6": the jungle camp by a river, huts on stilts and a plank bridge in a green mist,
// rain coming down.
void jungle(Painter& p) {
    p.sky(rgb(0.42f, 0.55f, 0.48f), rgb(0.74f, 0.82f, 0.74f));
    for (int i = 0; i < 18; ++i)
        p.disc("FarTree", -630 + 74.f * float(i), -10 + std::fmod(float(i) * 37.f, 40.f),
               50 + std::fmod(float(i) * 23.f, 20.f), rgb(0.32f, 0.46f, 0.36f));
    p.haze(-60, 60, rgb(0.82f, 0.9f, 0.84f, 0.5f));
    // The river, and the bank.
    p.span("Bank", -700, -80, 700, -40, rgb(0.22f, 0.3f, 0.16f));
    p.span("River", -700, kBottom, 700, -80, rgb(0.26f, 0.4f, 0.38f));
    for (float rx = -620; rx < 700; rx += 150)
        p.span("Ripple", rx, -150 + std::fmod(rx + 700, 70.f), rx + 60,
               -147 + std::fmod(rx + 700, 70.f), rgb(0.6f, 0.75f, 0.7f, 0.5f));
    // Huts on stilts with thatched roofs.
    const Color timber = rgb(0.42f, 0.3f, 0.18f);
    const Color thatch = rgb(0.66f, 0.55f, 0.32f);
    for (float hx : {-500.f, 480.f}) {
        for (float sx : {-60.f, -20.f, 20.f, 60.f})
            p.span("Stilt", hx + sx - 3, -110, hx + sx + 3, -10, timber);
        p.span("Hut", hx - 80, -10, hx + 80, 70, timber);
        p.span("HutDoor", hx - 16, -10, hx + 16, 44, rgb(0.15f, 0.1f, 0.06f));
        p.peak("Roof", hx, 70, 80, thatch);
    }
    // The plank bridge over the river, its ropes and posts.
    p.span("Planks", -380, -100, 320, -90, timber);
    for (float bx = -380; bx <= 320; bx += 100)
        p.span("BridgePost", bx, -100, bx + 6, -55, timber);
    p.span("Rope", -380, -60, 326, -57, rgb(0.6f, 0.5f, 0.3f));
    // The jungle close in at both sides: trunks and dense dark crowns.
    const Color leaf = rgb(0.1f, 0.26f, 0.14f);
    for (float tx : {-620.f, -560.f, 560.f, 620.f}) {
        p.span("Trunk", tx - 8, -120, tx + 8, 140, rgb(0.25f, 0.2f, 0.14f));
        p.disc("Crown", tx, 130, 60, leaf);
        p.disc("Crown", tx - 40, 90, 48, leaf);
    }
    for (float ux = -664; ux < 680; ux += 60)
        p.disc("Undergrowth", ux, -50 - std::fmod(ux + 700, 25.f), 34, rgb(0.14f, 0.32f, 0.16f));
    p.rain(60, rgb(0.85f, 0.92f, 0.95f, 0.35f));
}

// "Theme7": the airfield under a bright overcast sky: hangars, the control tower, a parked
// aircraft and a fuel truck beside a marked runway.
void airfield(Painter& p) {
    p.sky(rgb(0.74f, 0.77f, 0.8f), rgb(0.9f, 0.91f, 0.92f));
    for (float cx : {-400.f, 100.f, 500.f})
        p.oval("Cloud", cx, 150, 180, 30, rgb(0.96f, 0.96f, 0.97f, 0.7f));
    // Hangars with round roofs and dark doors.
    const Color shed = rgb(0.48f, 0.53f, 0.5f);
    for (float hx : {-520.f, -220.f}) {
        p.oval("HangarRoof", hx, 40, 140, 70, shed);
        p.span("Hangar", hx - 140, -50, hx + 140, 40, shed);
        p.span("HangarDoor", hx - 100, -50, hx + 100, 30, rgb(0.16f, 0.18f, 0.2f));
    }
    // The control tower.
    const Color tower = rgb(0.82f, 0.82f, 0.8f);
    p.span("TowerShaft", 330, -50, 370, 130, tower);
    p.span("TowerCab", 300, 130, 400, 175, rgb(0.2f, 0.34f, 0.38f));
    p.span("TowerGlass", 300, 145, 400, 162, rgb(0.5f, 0.75f, 0.82f));
    p.span("TowerRoof", 294, 175, 406, 184, tower);
    p.span("Mast", 348, 184, 352, 200, rgb(0.3f, 0.3f, 0.3f));
    // The runway, its edge lines, centre line and threshold bars.
    p.ground(-50, rgb(0.46f, 0.56f, 0.36f));
    p.span("Runway", -700, -175, 700, -70, rgb(0.3f, 0.31f, 0.33f));
    p.span("RunwayEdge", -700, -172, 700, -168, rgb(0.95f, 0.95f, 0.95f));
    p.span("RunwayEdge", -700, -77, 700, -73, rgb(0.95f, 0.95f, 0.95f));
    for (float dx = -660; dx < 700; dx += 140)
        p.span("CentreLine", dx, -124, dx + 70, -120, rgb(0.95f, 0.95f, 0.95f));
    for (int i = 0; i < 6; ++i)
        p.span("Threshold", 560, -165 + 15.f * float(i), 660, -158 + 15.f * float(i),
               rgb(0.95f, 0.95f, 0.95f));
    // A parked aircraft: fuselage, wing, tail.
    const Color plane = rgb(0.9f, 0.9f, 0.92f);
    p.box("Fuselage", 560, 0, 240, 34, plane, "rounded");
    p.box("Wing", 560, -4, 200, 14, rgb(0.78f, 0.78f, 0.8f), "white", -8);
    p.box("Tail", 664, 34, 60, 14, plane, "white", 60);
    p.span("Cockpit", 450, 4, 474, 12, rgb(0.2f, 0.3f, 0.38f));
    // A fuel truck.
    p.span("TruckCab", -700, -50, -650, -10, rgb(0.85f, 0.2f, 0.15f));
    p.box("TruckTank", -590, -26, 120, 40, rgb(0.88f, 0.86f, 0.8f), "rounded");
    for (float wx : {-680.f, -620.f, -560.f})
        p.disc("Wheel", wx, -52, 10, rgb(0.1f, 0.1f, 0.1f));
    // The windsock.
    p.span("SockPole", 200, -50, 204, 60, rgb(0.4f, 0.4f, 0.4f));
    p.box("Windsock", 222, 54, 40, 12, rgb(1, 0.5f, 0.1f), "white", -6);
}

// "Theme8": the city centre at night in the rain, lit windows and signs over a wet street that
// mirrors them.
void cityAtNight(Painter& p) {
    p.sky(rgb(0.02f, 0.02f, 0.06f), rgb(0.14f, 0.08f, 0.2f));
    const float widths[] = {130, 170, 110, 150, 140, 180, 120, 160, 130, 150};
    const float heights[] = {240, 190, 260, 210, 250, 180, 255, 200, 230, 195};
    const Color windowLight[] = {rgb(1, 0.85f, 0.5f), rgb(0.7f, 0.85f, 1)};
    float x = -700;
    for (int i = 0; x < 700; ++i) {
        const float wdt = widths[i % 10], h = heights[i % 10], base = -70;
        p.span("Tower", x + 4, base, x + wdt - 4, base + h, rgb(0.07f, 0.08f, 0.12f));
        // A scatter of lit windows, the same every time.
        for (int k = 0; k < 6; ++k) {
            const float wx = x + 14 + std::fmod(float(i * 7 + k * 53), wdt - 40);
            const float wy = base + 40 + std::fmod(float(i * 31 + k * 71), h - 70);
            // None behind the set's title.
            if (std::abs(wx) < 320 && wy > 96) continue;
            p.span("LitWindow", wx, wy, wx + 14, wy + 18, windowLight[(i + k) % 2]);
        }
        x += wdt;
    }
    // Shop fronts and signs at street level.
    const Color signs[] = {rgb(1, 0.2f, 0.6f), rgb(0.2f, 0.9f, 1), rgb(1, 0.75f, 0.2f),
                           rgb(0.5f, 1, 0.4f)};
    const float shops[] = {-650, -290, 290, 650};
    for (int i = 0; i < 4; ++i) {
        const float sx = shops[i];
        p.span("ShopFront", sx - 44, -70, sx + 44, -20, rgb(1, 0.9f, 0.7f, 0.85f));
        p.span("Sign", sx - 40, -10, sx + 40, 12, signs[i]);
        p.disc("SignGlow", sx, 0, 50, rgb(signs[i].r, signs[i].g, signs[i].b, 0.18f));
    }
    p.span("VerticalSign", 478, 70, 496, 190, signs[0]);
    p.span("VerticalSign", -496, 60, -478, 180, signs[1]);
    // The wet street, and the lights drawn out in it.
    p.ground(-70, rgb(0.05f, 0.06f, 0.09f));
    for (int i = 0; i < 4; ++i)
        p.span("Reflection", shops[i] - 40, -190, shops[i] + 40, -74,
               rgb(signs[i].r, signs[i].g, signs[i].b, 0.28f), "gradient");
    for (float rx : {-487.f, 487.f})
        p.span("Reflection", rx - 9, -190, rx + 9, -74, rgb(1, 0.4f, 0.7f, 0.25f), "gradient");
    p.span("Kerb", -700, -80, 700, -72, rgb(0.18f, 0.18f, 0.22f));
    p.rain(70, rgb(0.75f, 0.8f, 0.95f, 0.35f));
}

} // namespace

std::string themePlaceName(int theme) {
    switch (theme) {
    case 1:
        return "THE CITY BLOCK";
    case 2:
        return "THE HARBOUR AT DUSK";
    case 3:
        return "THE DESERT TOWN";
    case 4:
        return "THE MOUNTAIN BASE";
    case 5:
        return "THE PLANT AT NIGHT";
    case 6:
        return "THE JUNGLE CAMP";
    case 7:
        return "THE AIRFIELD";
    case 8:
        return "THE CITY CENTRE";
    default:
        return "";
    }
}

eng::Object& themeCard(eng::World& w, eng::Object& parent, int theme) {
    auto& card = eng::ui::element(w, parent, "Card", Anchors::center(), {0, 0}, kThemeCardSize);
    Painter p(w, card);
    switch (theme) {
    case 1:
        cityBlock(p);
        break;
    case 2:
        harbour(p);
        break;
    case 3:
        desertTown(p);
        break;
    case 4:
        snowBase(p);
        break;
    case 5:
        plant(p);
        break;
    case 6:
        jungle(p);
        break;
    case 7:
        airfield(p);
        break;
    case 8:
        cityAtNight(p);
        break;
    default:
        p.box("Plain", 0, 0, kW, kH, rgb(0.12f, 0.15f, 0.22f));
        break;
    }
    // A shade along the bottom for the caption, and a thin one along the top for the title.
    p.box("CaptionShade", 0, kBottom + 50, kW, 100, rgb(0, 0, 0, 0.55f), "gradient", 180);
    p.box("TitleShade", 0, kTop - 40, kW, 80, rgb(0, 0, 0, 0.45f), "gradient");
    const std::string place = themePlaceName(theme);
    if (!place.empty()) {
        auto& caption = eng::ui::label(w, card, "Place", Anchors::bottom(), {0, 40}, {900, 44},
                                       place, 32, rgb(1, 1, 1, 0.95f));
        caption.setBold(true);
        caption.object().add<eng::Shadow>(rgb(0, 0, 0, 0.8f), Vec2{0, -3});
    }
    return card;
}

} // namespace scenes
