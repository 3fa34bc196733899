#include "Textures.h"

#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/World.h"

#include "engine/Concurrent.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace dev {

namespace {

struct Rgba {
    float r, g, b, a = 1.f;
};

Rgba rgb(float r, float g, float b) {
    return {r, g, b, 1.f};
}
Rgba mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}
Rgba scale(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
Rgba add(Rgba c, float k) {
    return {c.r + k, c.g + k, c.b + k, c.a};
}

float clamp01(float x) {
    return std::clamp(x, 0.f, 1.f);
}
float smooth(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
float fract(float x) {
    return x - std::floor(x);
}

std::uint32_t hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float rnd(int x, int y, std::uint32_t seed) {
    return static_cast<float>(hash(x, y, seed) & 0xffffffu) / static_cast<float>(0x1000000);
}
int wrap(int i, int period) {
    return ((i % period) + period) % period;
}

// Value noise on a lattice that repeats every (px, py) cells, so patterns tile.
float noise(float x, float y, int px, int py, std::uint32_t seed) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) { return rnd(wrap(i, px), wrap(j, py), seed); };
    float a = at(xi, yi), b = at(xi + 1, yi), c = at(xi, yi + 1), d = at(xi + 1, yi + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Fractal noise over a tile (u, v in 0..1), 0..1; `cells` is the coarsest lattice per tile.
float fbm(float u, float v, int cellsU, int cellsV, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        int pu = cellsU << o, pv = cellsV << o;
        sum += amp * noise(u * static_cast<float>(pu), v * static_cast<float>(pv), pu, pv,
                           seed + static_cast<std::uint32_t>(o) * 101u);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Per-pixel grain that is the same at a given pixel whatever the pattern.
float grain(int x, int y, std::uint32_t seed) {
    return rnd(x, y, seed) - 0.5f;
}

using Pattern = Rgba (*)(float u, float v, int x, int y, int size);

Rgba asphalt(float u, float v, int x, int y, int) {
    Rgba c = rgb(0.27f, 0.27f, 0.28f);
    c = add(c, (fbm(u, v, 4, 4, 5, 11) - 0.5f) * 0.07f);
    float stone = rnd(x, y, 12);
    if (stone > 0.9f)
        c = add(c, 0.05f + (stone - 0.9f) * 1.2f);
    else if (stone < 0.06f)
        c = add(c, -0.05f);
    float patch = fbm(u, v, 3, 3, 3, 13);
    c = mix(c, rgb(0.21f, 0.21f, 0.22f), smooth(0.6f, 0.7f, patch) * 0.45f);
    return add(c, grain(x, y, 14) * 0.03f);
}

Rgba concrete(float u, float v, int x, int y, int size) {
    Rgba c = rgb(0.61f, 0.6f, 0.57f);
    c = add(c, (fbm(u, v, 3, 3, 5, 21) - 0.5f) * 0.16f);
    c = add(c, grain(x, y, 22) * 0.05f);
    if (rnd(x, y, 23) > 0.985f) c = scale(c, 0.75f);
    // Slab joints along the tile's border.
    float px = std::min(u, 1 - u) * static_cast<float>(size);
    float py = std::min(v, 1 - v) * static_cast<float>(size);
    float joint = 1 - smooth(0.8f, 2.2f, std::min(px, py));
    return scale(c, 1 - 0.35f * joint);
}

Rgba brick(float u, float v, int x, int y, int size) {
    const int rows = 12, cols = 4;
    int row = static_cast<int>(std::floor(v * rows));
    float bu = u * cols + ((row & 1) ? 0.5f : 0.f);
    int col = wrap(static_cast<int>(std::floor(bu)), cols);
    float fu = fract(bu), fv = fract(v * rows);
    float s = static_cast<float>(size);
    // Distance to the mortar in pixels.
    float du = std::min(fu, 1 - fu) * s / cols, dv = std::min(fv, 1 - fv) * s / rows;
    float inBrick = smooth(0.9f, 2.0f, std::min(du, dv));
    float tone = 0.8f + 0.34f * rnd(col, row, 31);
    float warm = rnd(col, row, 32);
    Rgba b = rgb(0.56f + 0.08f * warm, 0.25f + 0.03f * warm, 0.17f);
    b = scale(b, tone);
    b = add(b, (noise(u * 64, v * 64, 64, 64, 33) - 0.5f) * 0.07f + grain(x, y, 34) * 0.04f);
    // A little bevel: lit along the top edge, shaded along the bottom.
    b = scale(b, 1 + 0.08f * smooth(0.75f, 0.95f, fv) - 0.12f * (1 - smooth(0.0f, 0.18f, fv)));
    Rgba m = add(rgb(0.64f, 0.61f, 0.56f), grain(x, y, 35) * 0.08f);
    Rgba c = mix(m, b, inBrick);
    float grime = fbm(u, v, 2, 2, 4, 36);
    return scale(c, 0.88f + 0.22f * grime);
}

Rgba plaster(float u, float v, int x, int y, int) {
    Rgba c = rgb(0.87f, 0.83f, 0.75f);
    c = add(c, (fbm(u, v, 3, 3, 5, 41) - 0.5f) * 0.08f);
    return add(c, grain(x, y, 42) * 0.025f);
}

Rgba window(float u, float v, int x, int y, int) {
    Rgba wall = add(rgb(0.80f, 0.77f, 0.70f),
                    (fbm(u, v, 2, 2, 4, 51) - 0.5f) * 0.06f + grain(x, y, 52) * 0.02f);
    const float x0 = 0.2f, x1 = 0.8f, y0 = 0.24f, y1 = 0.86f, frame = 0.035f;
    // Sill below the opening.
    if (v >= y0 - 0.04f && v < y0 && u > x0 - 0.04f && u < x1 + 0.04f)
        return scale(rgb(0.9f, 0.89f, 0.86f), v > y0 - 0.012f ? 1.05f : 0.85f);
    if (u < x0 || u > x1 || v < y0 || v > y1) {
        // Soft shade on the wall just under the sill.
        float under = (u > x0 - 0.04f && u < x1 + 0.04f && v < y0 - 0.04f)
                          ? 1 - smooth(0.f, 0.04f, (y0 - 0.04f) - v)
                          : 0;
        return scale(wall, 1 - 0.25f * under);
    }
    Rgba frameColor = rgb(0.93f, 0.93f, 0.9f);
    bool onFrame = u < x0 + frame || u > x1 - frame || v < y0 + frame || v > y1 - frame;
    bool onMullion = std::abs(u - 0.5f) < frame * 0.45f || std::abs(v - 0.66f) < frame * 0.45f;
    if (onFrame || onMullion) return scale(frameColor, 0.9f + 0.1f * v);
    // Glass: dark inside, sky reflected at the top, a diagonal glint.
    float t = (v - y0) / (y1 - y0);
    Rgba glass = mix(rgb(0.10f, 0.13f, 0.18f), rgb(0.42f, 0.54f, 0.66f), t * t);
    float streak = std::exp(-std::pow((u + v * 0.7f - 0.95f) * 9.f, 2.f));
    glass = add(glass, 0.22f * streak);
    // Shadow of the recess along the top and left of the pane.
    float recess = std::max(1 - smooth(0.f, 0.05f, (y1 - frame) - v),
                            1 - smooth(0.f, 0.04f, u - (x0 + frame)));
    return scale(glass, 1 - 0.4f * recess);
}

Rgba grass(float u, float v, int x, int y, int) {
    float f = fbm(u, v, 4, 4, 5, 61);
    Rgba c = mix(rgb(0.22f, 0.37f, 0.13f), rgb(0.36f, 0.52f, 0.2f), f);
    float blades = noise(u * 128, v * 32, 128, 32, 62);
    c = scale(c, 0.8f + 0.4f * blades);
    float dry = fbm(u, v, 3, 3, 3, 63);
    c = mix(c, rgb(0.52f, 0.5f, 0.26f), smooth(0.6f, 0.75f, dry) * 0.6f);
    return add(c, grain(x, y, 64) * 0.05f);
}

Rgba wood(float u, float v, int x, int y, int size) {
    const int planks = 4;
    int plank = static_cast<int>(std::floor(v * planks));
    float fv = fract(v * planks);
    float s = static_cast<float>(size);
    float tone = 0.85f + 0.3f * rnd(plank, 0, 71);
    float warp = fbm(u, v, 2, 8, 4, 72);
    float rings = fract(v * planks * 5 + warp * 3 + rnd(plank, 1, 73) * 10);
    Rgba c = mix(rgb(0.56f, 0.39f, 0.23f), rgb(0.40f, 0.26f, 0.15f), smooth(0.55f, 0.95f, rings));
    c = scale(c, tone);
    c = add(c, (noise(u * 128, v * 8, 128, 8, 74) - 0.5f) * 0.06f + grain(x, y, 75) * 0.03f);
    // Seams between planks and one butt joint per plank.
    float seamV = std::min(fv, 1 - fv) * s / planks;
    float joint = rnd(plank, 2, 76);
    float seamU = std::abs(fract(u - joint + 0.5f) - 0.5f) * s;
    float seam = 1 - smooth(0.6f, 1.6f, std::min(seamV, seamU));
    return scale(c, 1 - 0.55f * seam);
}

Rgba metal(float u, float v, int x, int y, int size) {
    Rgba c = rgb(0.74f, 0.76f, 0.79f);
    c = add(c, (noise(u * 4, v * 128, 4, 128, 81) - 0.5f) * 0.1f);
    c = add(c, (fbm(u, v, 2, 2, 4, 82) - 0.5f) * 0.08f + grain(x, y, 83) * 0.02f);
    float s = static_cast<float>(size);
    float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v)) * s;
    if (edge < 1.5f)
        c = scale(c, 0.55f);
    else if (edge < 3.f)
        c = scale(c, 1.15f);
    // Rivets near the corners.
    for (float cx : {0.07f, 0.93f})
        for (float cy : {0.07f, 0.93f}) {
            float d = std::hypot(u - cx, v - cy) * s;
            float r = s * 0.018f;
            if (d < r) c = scale(c, 0.9f + 0.35f * clamp01((v - cy) * s / r + 0.5f));
        }
    return c;
}

Rgba camo(float u, float v, int x, int y, int) {
    float f1 = fbm(u, v, 3, 3, 4, 91), f2 = fbm(u, v, 4, 4, 4, 92);
    Rgba c = rgb(0.33f, 0.37f, 0.22f); // green
    if (f1 > 0.58f)
        c = rgb(0.28f, 0.22f, 0.15f); // brown
    else if (f2 > 0.62f)
        c = rgb(0.11f, 0.11f, 0.1f); // black
    else if (f1 < 0.40f)
        c = rgb(0.50f, 0.45f, 0.32f); // tan
    return add(c, grain(x, y, 93) * 0.04f);
}

Rgba fabric(float u, float v, int x, int y, int) {
    const float threads = 64;
    float tu = u * threads, tv = v * threads;
    bool over = ((static_cast<int>(tu) + static_cast<int>(tv)) & 1) != 0;
    float k = over ? std::sin(3.14159f * fract(tu)) : std::sin(3.14159f * fract(tv));
    float b =
        0.8f + 0.12f * k + (fbm(u, v, 4, 4, 3, 101) - 0.5f) * 0.08f + grain(x, y, 102) * 0.03f;
    return rgb(b, b, b);
}

// Surfaces of the harbour, desert and mountain themes.

Rgba sand(float u, float v, int x, int y, int) {
    Rgba c = rgb(0.84f, 0.72f, 0.52f);
    c = add(c, (fbm(u, v, 3, 3, 5, 111) - 0.5f) * 0.12f);
    // Ripples the wind leaves, wavering across the tile.
    float ripple = std::sin((v * 14 + fbm(u, v, 2, 2, 3, 112) * 3) * 6.28318f);
    c = scale(c, 1 + 0.05f * ripple);
    return add(c, grain(x, y, 113) * 0.06f);
}

Rgba snow(float u, float v, int x, int y, int) {
    float f = fbm(u, v, 3, 3, 5, 121);
    Rgba c = mix(rgb(0.8f, 0.85f, 0.92f), rgb(0.97f, 0.98f, 1.f), f);
    // Sparkle: a few bright crystals.
    if (rnd(x, y, 122) > 0.993f) c = add(c, 0.08f);
    return add(c, grain(x, y, 123) * 0.025f);
}

Rgba water(float u, float v, int x, int y, int) {
    float w1 = fbm(u, v, 4, 2, 4, 131), w2 = fbm(u, v, 8, 3, 3, 132);
    Rgba c = mix(rgb(0.08f, 0.2f, 0.26f), rgb(0.2f, 0.36f, 0.42f), w1);
    // Crests catch the light.
    c = add(c, smooth(0.62f, 0.8f, w2) * 0.22f);
    return add(c, grain(x, y, 133) * 0.02f);
}

Rgba stucco(float u, float v, int x, int y, int) {
    Rgba c = rgb(0.9f, 0.82f, 0.66f);
    c = add(c, (fbm(u, v, 4, 4, 5, 141) - 0.5f) * 0.1f);
    c = scale(c, 0.94f + 0.12f * noise(u * 48, v * 48, 48, 48, 142));
    float stain = fbm(u, v, 2, 2, 3, 143);
    c = mix(c, rgb(0.72f, 0.6f, 0.45f), smooth(0.62f, 0.8f, stain) * 0.35f);
    return add(c, grain(x, y, 144) * 0.04f);
}

Rgba corrugated(float u, float v, int x, int y, int) {
    // Ribs running up the sheet, lit on one flank and shaded on the other.
    float rib = std::sin(u * 16 * 6.28318f);
    float b = 0.8f + 0.16f * rib;
    b += (fbm(u, v, 2, 4, 4, 151) - 0.5f) * 0.12f + grain(x, y, 152) * 0.03f;
    float rust = fbm(u, v, 3, 3, 4, 153);
    Rgba c = rgb(b, b, b);
    return mix(c, rgb(0.45f, 0.28f, 0.18f), smooth(0.64f, 0.82f, rust) * 0.5f);
}

Rgba rock(float u, float v, int x, int y, int) {
    float f = fbm(u, v, 3, 3, 6, 161);
    Rgba c = mix(rgb(0.33f, 0.33f, 0.35f), rgb(0.6f, 0.59f, 0.57f), f);
    // Cracks where the noise folds.
    float crack = std::abs(fbm(u, v, 4, 4, 3, 162) - 0.5f);
    c = scale(c, 0.7f + 0.3f * smooth(0.0f, 0.04f, crack));
    return add(c, grain(x, y, 163) * 0.05f);
}

Rgba mud(float u, float v, int x, int y, int) {
    float f = fbm(u, v, 4, 4, 5, 171);
    Rgba c = mix(rgb(0.3f, 0.22f, 0.14f), rgb(0.46f, 0.36f, 0.24f), f);
    // Tyre ruts along the track and standing water in the low places.
    float rut = std::abs(std::sin((u + 0.04f * fbm(u, v, 2, 2, 2, 172)) * 2 * 6.28318f));
    c = scale(c, 0.85f + 0.15f * rut);
    float pool = fbm(u, v, 3, 3, 3, 173);
    c = mix(c, rgb(0.22f, 0.25f, 0.24f), smooth(0.64f, 0.7f, pool) * 0.7f);
    return add(c, grain(x, y, 174) * 0.05f);
}

Rgba leaves(float u, float v, int x, int y, int) {
    // Overlapping broad leaves: cells of noise, each a leaf lit by its own tilt.
    float f = fbm(u, v, 6, 6, 4, 181);
    float leaf = noise(u * 24, v * 24, 24, 24, 182);
    Rgba c = mix(rgb(0.1f, 0.24f, 0.08f), rgb(0.3f, 0.5f, 0.18f), leaf);
    c = scale(c, 0.75f + 0.5f * f);
    // Veins: thin darker lines where the leaf noise folds.
    float vein = std::abs(noise(u * 48, v * 48, 48, 48, 183) - 0.5f);
    c = scale(c, 0.85f + 0.15f * smooth(0.0f, 0.06f, vein));
    return add(c, grain(x, y, 184) * 0.04f);
}

Rgba wet(float u, float v, int x, int y, int) {
    // Dark wet asphalt, puddles holding the sky's sheen, a fine sparkle of wet stone.
    Rgba c = rgb(0.13f, 0.13f, 0.15f);
    c = add(c, (fbm(u, v, 4, 4, 5, 191) - 0.5f) * 0.05f);
    float puddle = fbm(u, v, 3, 3, 4, 192);
    float sheen = smooth(0.58f, 0.66f, puddle);
    c = mix(c, rgb(0.3f, 0.32f, 0.4f), sheen * 0.8f);
    if (rnd(x, y, 193) > 0.97f) c = add(c, 0.12f);
    return add(c, grain(x, y, 194) * 0.02f);
}

// Towers at night seen from afar: four by four windows a tile on a dark wall, some lit warm,
// a few cool, the rest dark, each window its own.
Rgba nightWindows(float u, float v, int x, int y, int) {
    constexpr int kAcross = 4;
    const float cu = u * kAcross, cv = v * kAcross;
    const int col = static_cast<int>(cu), row = static_cast<int>(cv);
    const float fu = cu - static_cast<float>(col), fv = cv - static_cast<float>(row);
    Rgba wall = add(rgb(0.07f, 0.07f, 0.09f), grain(x, y, 201) * 0.015f);
    if (fu < 0.2f || fu > 0.8f || fv < 0.22f || fv > 0.82f) return wall;
    const float pick = rnd(col, row, 202);
    if (pick < 0.5f) return add(rgb(0.11f, 0.12f, 0.16f), grain(x, y, 203) * 0.02f);
    // Lit: brighter toward the top of the pane, where a ceiling lamp shines.
    const float glow = 0.85f + 0.15f * (fv - 0.22f) / 0.6f;
    const Rgba light =
        pick > 0.9f ? rgb(0.72f, 0.84f, 1.f) : rgb(1.f, 0.8f + 0.1f * rnd(col, row, 204), 0.52f);
    return scale(light, glow * (0.75f + 0.25f * rnd(col, row, 205)));
}

Rgba checker(float u, float v, int, int, int) {
    bool dark = ((static_cast<int>(u * 8) + static_cast<int>(v * 8)) & 1) != 0;
    float b = dark ? 0.38f : 0.88f;
    return rgb(b, b, b);
}

Rgba white(float, float, int, int, int) {
    return rgb(1, 1, 1);
}

// Interface pictures: white shapes whose alpha is the coverage, tinted by the widget color.
Rgba coverage(float a) {
    return {1, 1, 1, clamp01(a)};
}

Rgba circle(float u, float v, int, int, int size) {
    float s = static_cast<float>(size);
    float d = std::hypot(u - 0.5f, v - 0.5f) * s;
    return coverage(0.5f * s - 1 - d + 0.5f);
}

Rgba ring(float u, float v, int, int, int size) {
    float s = static_cast<float>(size);
    float d = std::hypot(u - 0.5f, v - 0.5f) * s;
    float outer = 0.5f * s - 1, inner = 0.37f * s;
    return coverage(std::min(outer - d, d - inner) + 0.5f);
}

// A scope's mask: solid outside the inscribed circle, clear inside, so one square of it and
// plain bands beside it hide everything but the view through the scope.
Rgba scope(float u, float v, int, int, int size) {
    float s = static_cast<float>(size);
    float d = std::hypot(u - 0.5f, v - 0.5f) * s;
    return coverage(d - (0.5f * s - 2) + 0.5f);
}

Rgba rounded(float u, float v, int, int, int size) {
    float s = static_cast<float>(size);
    float r = 0.22f * s, half = 0.5f * s - 1;
    float qx = std::abs(u - 0.5f) * s - (half - r), qy = std::abs(v - 0.5f) * s - (half - r);
    float outside =
        std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
    return coverage(0.5f - outside);
}

bool insideArrow(float u, float v) {
    // Points up: a head over a shaft.
    if (v >= 0.5f && v <= 0.94f) {
        float halfWidth = 0.42f * (0.94f - v) / 0.44f;
        return std::abs(u - 0.5f) <= halfWidth;
    }
    return v >= 0.06f && v < 0.5f && std::abs(u - 0.5f) <= 0.13f;
}

Rgba arrow(float u, float v, int x, int y, int size) {
    // 4x4 samples per pixel for smooth edges.
    float s = static_cast<float>(size), inside = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            inside += insideArrow((static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / 4) / s,
                                  (static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / 4) / s);
    (void)u;
    (void)v;
    return coverage(inside / 16);
}

Rgba gradient(float, float v, int, int, int) {
    return {1, 1, 1, v};
}
Rgba shade(float, float v, int, int, int) {
    float b = 0.62f + 0.38f * v;
    return rgb(b, b, b);
}

// Clear in the middle, thickening toward the rim: the edge of the view a wound tints.
Rgba vignette(float u, float v, int, int, int) {
    float d = std::hypot(u - 0.5f, v - 0.5f) * 2.f; // 0 at the centre, 1 at the sides' middle
    float t = std::clamp((d - 0.45f) / 0.75f, 0.f, 1.f);
    return {1, 1, 1, t * t * (3 - 2 * t)};
}

// A soft round blob, dense in the middle and fading to nothing at the rim: the shape of one
// particle of smoke, fire, dust or blood.
Rgba puff(float u, float v, int, int, int) {
    float d = std::hypot(u - 0.5f, v - 0.5f) * 2.f;
    float t = clamp01(1.f - d);
    return {1, 1, 1, t * t * (3 - 2 * t)};
}

// A raindrop's streak: a thin soft line down the middle, fading at both ends.
Rgba streak(float u, float v, int, int, int) {
    float across = std::abs(u - 0.5f) * 16.f;
    float line = clamp01(1.f - across);
    float ends = smooth(0.f, 0.25f, v) * smooth(0.f, 0.25f, 1.f - v);
    return {1, 1, 1, line * ends};
}

struct Entry {
    const char* name;
    Pattern pattern;
    bool picture;
    float slice;
};

// One entry a line: the table reads as a list of names.
// clang-format off
const std::array<Entry, 32>& table() {
    static const std::array<Entry, 32> t = {{
        {"white", white, false, 0},
        {"asphalt", asphalt, false, 0},
        {"concrete", concrete, false, 0},
        {"brick", brick, false, 0},
        {"plaster", plaster, false, 0},
        {"window", window, false, 0},
        {"grass", grass, false, 0},
        {"wood", wood, false, 0},
        {"metal", metal, false, 0},
        {"camo", camo, false, 0},
        {"fabric", fabric, false, 0},
        {"checker", checker, false, 0},
        {"sand", sand, false, 0},
        {"snow", snow, false, 0},
        {"water", water, false, 0},
        {"stucco", stucco, false, 0},
        {"corrugated", corrugated, false, 0},
        {"rock", rock, false, 0},
        {"mud", mud, false, 0},
        {"leaves", leaves, false, 0},
        {"wet", wet, false, 0},
        {"nightwindows", nightWindows, false, 0},
        {"circle", circle, true, 0},
        {"ring", ring, true, 0},
        {"rounded", rounded, true, 0.25f},
        {"arrow", arrow, true, 0},
        {"gradient", gradient, true, 0},
        {"shade", shade, true, 0},
        {"scope", scope, true, 0},
        {"vignette", vignette, true, 0},
        {"puff", puff, true, 0},
        {"streak", streak, true, 0},
    }};
    return t;
}
// clang-format on

const Entry* find(std::string_view name) {
    for (const auto& e : table())
        if (name == e.name) return &e;
    return nullptr;
}

std::uint8_t byte(float x) {
    return static_cast<std::uint8_t>(clamp01(x) * 255.f + 0.5f); // rounds as lround does here
}

} // namespace

bool Textures::known(std::string_view name) {
    return find(name) != nullptr;
}

bool Textures::isPicture(std::string_view name) {
    const Entry* e = find(name);
    return e && e->picture;
}

float Textures::sliceBorder(std::string_view name) {
    const Entry* e = find(name);
    return e ? e->slice : 0.f;
}

const std::vector<std::string>& Textures::names() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> out;
        for (const auto& e : table())
            out.emplace_back(e.name);
        return out;
    }();
    return n;
}

Textures::Image Textures::generate(std::string_view name, int size) {
    Image img;
    const Entry* e = find(name);
    if (!e) return img;
    size = std::clamp(size, 4, 2048);
    if (name == "white") size = 4;
    img.width = img.height = size;
    img.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            Rgba c = e->pattern(u, v, x, y, size);
            std::uint8_t* p = img.at(x, y);
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = byte(c.a);
        }
    return img;
}

Textures::~Textures() {
    destroy();
}

void Textures::destroy() {
    for (auto& [name, f] : preparing_)
        if (f.valid()) f.wait();
    preparing_.clear();
    for (auto& [name, id] : gl_)
        glDeleteTextures(1, &id);
    gl_.clear();
    if (atlas_) glDeleteTextures(1, &atlas_);
    atlas_ = 0;
    pictures_.clear();
}

std::size_t Textures::dropSurfacesExcept(const std::set<GLuint>& keep) {
    std::size_t dropped = 0;
    for (auto it = gl_.begin(); it != gl_.end();) {
        if (keep.count(it->second)) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second);
        it = gl_.erase(it);
        ++dropped;
    }
    return dropped;
}

Textures::Atlas Textures::makeAtlas(std::vector<eng::PictureImage> more, AtlasPictures which) {
    const bool panelsOnly = which == AtlasPictures::PanelsOnly;
    auto isPanel = [](std::string_view name) { return name == "white" || name == "rounded"; };
    std::vector<const Entry*> pics;
    for (const auto& e : table())
        if (panelsOnly ? isPanel(e.name) : e.picture || std::string_view(e.name) == "white")
            pics.push_back(&e);
    const int cell = kPictureSize + 2 * kPictureGutter;
    // With the panels alone, one more cell stays clear: every other picture draws from it.
    const std::size_t cells = pics.size() + (panelsOnly ? 1 : 0);
    const int cols = panelsOnly ? static_cast<int>(cells) : 4;
    const int rows = static_cast<int>((cells + cols - 1) / cols);
    Atlas result;
    Image atlas;
    atlas.width = cols * cell;
    if (panelsOnly) {
        const auto x = static_cast<float>(pics.size() * cell);
        const auto w = static_cast<float>(atlas.width), c = static_cast<float>(cell);
        result.standIn = Picture{0, (x + kPictureGutter) / w, kPictureGutter / c,
                                 (x + c - kPictureGutter) / w, (c - kPictureGutter) / c};
        more.clear();
    }
    // The pictures made elsewhere go on shelves below, left to right; one that has no pixels,
    // that is not whole or that is wider than the atlas is left out.
    struct Place {
        const eng::PictureImage* image;
        int x, y;
    };
    std::vector<Place> places;
    int shelfX = 0, shelfY = rows * cell, shelfHeight = 0;
    for (const auto& m : more) {
        const int w = m.width + 2 * kPictureGutter, h = m.height + 2 * kPictureGutter;
        if (m.width <= 0 || m.height <= 0 || w > atlas.width ||
            m.rgba.size() != static_cast<std::size_t>(m.width) * m.height * 4)
            continue;
        if (shelfX + w > atlas.width) {
            shelfX = 0;
            shelfY += shelfHeight;
            shelfHeight = 0;
        }
        places.push_back({&m, shelfX, shelfY});
        shelfX += w;
        shelfHeight = std::max(shelfHeight, h);
    }
    atlas.height = shelfY + shelfHeight;
    atlas.rgba.assign(static_cast<std::size_t>(atlas.width) * atlas.height * 4, 0);
    for (const Place& pl : places) {
        const eng::PictureImage& m = *pl.image;
        const int w = m.width + 2 * kPictureGutter, h = m.height + 2 * kPictureGutter;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sx = std::clamp(x - kPictureGutter, 0, m.width - 1);
                const int sy = std::clamp(y - kPictureGutter, 0, m.height - 1);
                const std::uint8_t* src = m.at(sx, sy);
                std::uint8_t* dst = atlas.at(pl.x + x, pl.y + y);
                for (int k = 0; k < 4; ++k)
                    dst[k] = src[k];
            }
        const float aw = static_cast<float>(atlas.width), ah = static_cast<float>(atlas.height);
        Picture p;
        p.u0 = static_cast<float>(pl.x + kPictureGutter) / aw;
        p.u1 = static_cast<float>(pl.x + kPictureGutter + m.width) / aw;
        p.v0 = static_cast<float>(pl.y + kPictureGutter) / ah;
        p.v1 = static_cast<float>(pl.y + kPictureGutter + m.height) / ah;
        result.pictures.emplace(m.name, p);
    }
    // Each picture is made on its own, so a few are made at once; they are placed in order.
    std::vector<Image> made(pics.size());
    eng::forEachConcurrently(
        pics.size(), [&](std::size_t i) { made[i] = generate(pics[i]->name, kPictureSize); });
    for (std::size_t i = 0; i < pics.size(); ++i) {
        const Image& img = made[i];
        int ox = static_cast<int>(i % cols) * cell, oy = static_cast<int>(i / cols) * cell;
        // The picture with its edge pixels carried into the gutter, so filtering and the
        // smaller mip levels never pick up a neighbour.
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                int sx =
                    std::clamp((x - kPictureGutter) * img.width / kPictureSize, 0, img.width - 1);
                int sy =
                    std::clamp((y - kPictureGutter) * img.height / kPictureSize, 0, img.height - 1);
                const std::uint8_t* src = img.at(sx, sy);
                std::uint8_t* dst = atlas.at(ox + x, oy + y);
                for (int k = 0; k < 4; ++k)
                    dst[k] = src[k];
            }
        const float w = static_cast<float>(atlas.width), h = static_cast<float>(atlas.height);
        Picture p;
        p.u0 = static_cast<float>(ox + kPictureGutter) / w;
        p.u1 = static_cast<float>(ox + kPictureGutter + kPictureSize) / w;
        p.v0 = static_cast<float>(oy + kPictureGutter) / h;
        p.v1 = static_cast<float>(oy + kPictureGutter + kPictureSize) / h;
        result.pictures.emplace(pics[i]->name, p);
    }
    result.levels = mipChain(std::move(atlas));
    result.more = std::move(more);
    return result;
}

void Textures::adoptAtlas(Atlas atlas) {
    if (atlas_) glDeleteTextures(1, &atlas_);
    atlas_ = upload(atlas.levels, true);
    pictures_ = std::move(atlas.pictures);
    standIn_ = atlas.standIn;
    if (standIn_) standIn_->texture = atlas_;
    if (makeMore_)
        more_.clear();
    else
        more_ = std::move(atlas.more);
    for (auto& [name, p] : pictures_)
        p.texture = atlas_;
}

Textures::Picture Textures::picture(std::string_view name, bool* isKnown) {
    if (!atlas_) adoptAtlas(makeAtlas(more_));
    if (auto it = pictures_.find(name); it != pictures_.end()) {
        if (isKnown) *isKnown = true;
        return it->second;
    }
    // A partial atlas has every picture it lacks drawn clear until the whole one replaces it;
    // a surface pattern still comes whole.
    if (const Entry* e = find(name); standIn_ && !(e && !e->picture)) {
        if (isKnown) *isKnown = true;
        return *standIn_;
    }
    Picture whole;
    whole.texture = get(name, isKnown);
    return whole;
}

namespace {

// Anisotropic filtering keeps the road and the pavement sharp toward the horizon; most GL ES
// drivers have it as an extension.
float maxAnisotropy() {
    static const float value = [] {
        GLint n = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &n);
        for (GLint i = 0; i < n; ++i) {
            auto ext =
                reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            if (ext && std::string_view(ext) == "GL_EXT_texture_filter_anisotropic") {
                GLfloat m = 1;
                glGetFloatv(0x84FF /* GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT */, &m);
                return std::min(m, 8.f);
            }
        }
        return 1.f;
    }();
    return value;
}

} // namespace

Textures::Image Textures::halve(const Image& img) {
    Image out;
    out.width = std::max(1, img.width / 2);
    out.height = std::max(1, img.height / 2);
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const int x0 = std::min(2 * x, img.width - 1), x1 = std::min(2 * x + 1, img.width - 1);
            const int y0 = std::min(2 * y, img.height - 1),
                      y1 = std::min(2 * y + 1, img.height - 1);
            const std::uint8_t *a = img.at(x0, y0), *b = img.at(x1, y0), *c = img.at(x0, y1),
                               *d = img.at(x1, y1);
            std::uint8_t* o = out.at(x, y);
            for (int k = 0; k < 4; ++k)
                o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    return out;
}

std::vector<Textures::Image> Textures::mipChain(Image img) {
    // The chain is box-filtered here rather than by glGenerateMipmap: a software GL compiles a
    // blit shader for that on first use, which cost a cold start ~150 ms, and the CPU filter is
    // a few milliseconds for every texture the game makes.
    std::vector<Image> levels;
    levels.push_back(std::move(img));
    while (levels.back().width > 1 || levels.back().height > 1)
        levels.push_back(halve(levels.back()));
    return levels;
}

GLuint Textures::upload(const std::vector<Image>& levels, bool picture) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Storage for the whole chain at once, then each level copied in: level by level
    // glTexImage2D has the driver reallocate and copy the chain as it grows.
    glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(levels.size()), GL_RGBA8,
                   levels.front().width, levels.front().height);
    for (std::size_t i = 0; i < levels.size(); ++i)
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), 0, 0, levels[i].width,
                        levels[i].height, GL_RGBA, GL_UNSIGNED_BYTE, levels[i].rgba.data());
    GLint wrapMode = picture ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    // A software rasteriser pays for every texture sample on the CPU: up to eight filtered
    // samples a fragment for anisotropic filtering were over half of a street frame's drawing,
    // and blending two mip levels doubles what is left. It samples the nearest level once.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    cheapFiltering_ && !picture ? GL_LINEAR_MIPMAP_NEAREST
                                                : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (!picture && !cheapFiltering_ && maxAnisotropy() > 1.f)
        glTexParameterf(GL_TEXTURE_2D, 0x84FE /* GL_TEXTURE_MAX_ANISOTROPY_EXT */, maxAnisotropy());
    return id;
}

void Textures::createAll() {
    if (!atlas_) adoptAtlas(makeAtlas(more_));
    for (const auto& e : table())
        get(e.name);
}

void Textures::prepareSurfaces() {
    for (const auto& e : table()) {
        if (e.picture || gl_.count(e.name) || preparing_.count(e.name)) continue;
        const char* name = e.name;
        preparing_.emplace(name, eng::startSoon([name] { return mipChain(generate(name)); }));
    }
}

void Textures::prepareSurfaces(const std::set<std::string, std::less<>>& names) {
    for (const auto& e : table()) {
        if (e.picture || !names.count(std::string_view(e.name)) || gl_.count(e.name) ||
            preparing_.count(e.name))
            continue;
        const char* name = e.name;
        preparing_.emplace(name, eng::startSoon([name] { return mipChain(generate(name)); }));
    }
}

namespace {

void addNames(const std::vector<eng::MeshRenderer*>& renderers,
              const std::vector<eng::ParticleSystem*>& systems,
              std::set<std::string, std::less<>>& out) {
    for (const eng::MeshRenderer* r : renderers)
        out.insert(r->material.texture);
    for (const eng::ParticleSystem* p : systems)
        out.insert(p->emitter.texture);
}

} // namespace

std::set<std::string, std::less<>> Textures::namesUnder(const std::vector<eng::Object*>& roots) {
    std::vector<eng::MeshRenderer*> renderers;
    std::vector<eng::ParticleSystem*> systems;
    for (const eng::Object* root : roots) {
        root->collectInChildren<eng::MeshRenderer>(renderers, true);
        root->collectInChildren<eng::ParticleSystem>(systems, true);
    }
    std::set<std::string, std::less<>> out;
    addNames(renderers, systems, out);
    return out;
}

std::set<std::string, std::less<>> Textures::namesIn(const eng::World& world) {
    std::set<std::string, std::less<>> out;
    addNames(world.findAll<eng::MeshRenderer>(true), world.findAll<eng::ParticleSystem>(true), out);
    return out;
}

void Textures::adoptPrepared() {
    for (auto it = preparing_.begin(); it != preparing_.end();) {
        if (!eng::resultAtHand(it->second)) {
            ++it;
            continue;
        }
        gl_.emplace(it->first, upload(it->second.get(), false));
        it = preparing_.erase(it);
    }
}

bool Textures::ready(std::string_view name) const {
    const auto it = preparing_.find(name);
    return it == preparing_.end() || eng::resultAtHand(it->second);
}

GLuint Textures::get(std::string_view name, bool* isKnown) {
    if (auto it = gl_.find(name); it != gl_.end()) {
        if (isKnown) *isKnown = true;
        return it->second;
    }
    const Entry* e = find(name);
    if (isKnown) *isKnown = e != nullptr;
    if (!e) return get("checker");
    if (auto it = preparing_.find(name); it != preparing_.end()) {
        GLuint id = upload(it->second.get(), e->picture);
        preparing_.erase(it);
        gl_.emplace(std::string(name), id);
        return id;
    }
    GLuint id = upload(mipChain(generate(name)), e->picture);
    gl_.emplace(std::string(name), id);
    return id;
}

} // namespace dev
