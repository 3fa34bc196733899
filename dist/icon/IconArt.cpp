// The icon's shapes, in a unit square with y down; render() tests 4x4 points a pixel against
// them, which keeps the edges smooth at 16 pixels as at 512.
#include "IconArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace icon {

namespace {

// Channels run from 0 to 1; hex() and render() scale them by 255, so a larger value would overflow
// a byte.
struct Color {
    float r, g, b;
};

// The tile: a rounded square with a vertical gradient.
constexpr float kMargin = 0.04f, kCorner = 0.19f;
// The gradient's ends lie at y = 0 and y = 1 of the whole square, not at the tile's edges.
constexpr Color kTileTop{0.20f, 0.25f, 0.32f}, kTileBottom{0.07f, 0.09f, 0.12f};
// The sight: a ring, four cross hairs that leave the middle open, and the aim point.
constexpr float kRingRadius = 0.31f, kRingWidth = 0.05f;
// Measured from the centre: the hairs start clear of the dot's 0.06 and end beyond the ring's
// outer edge at 0.335.
constexpr float kHairInner = 0.12f, kHairOuter = 0.39f, kHairWidth = 0.042f;
constexpr float kDotRadius = 0.06f;
constexpr Color kSight{0.93f, 0.91f, 0.86f}, kDot{0.88f, 0.22f, 0.15f};

// dx and dy tell how far the point lies outside the inner span 0.23 to 0.77, and are 0 within it,
// so the radius test rounds just the corners. At (0.05, 0.05) both are 0.18 and their squares add
// up to 0.0648, above 0.0361: outside. At (0.05, 0.5) the sum is 0.0324: inside.
bool inTile(float x, float y) {
    const float lo = kMargin + kCorner, hi = 1.f - kMargin - kCorner;
    const float dx = std::max({lo - x, 0.f, x - hi}), dy = std::max({lo - y, 0.f, y - hi});
    return x >= kMargin && x <= 1.f - kMargin && y >= kMargin && y <= 1.f - kMargin &&
           dx * dx + dy * dy <= kCorner * kCorner;
}

// The band is centred on the radius, 0.285 to 0.335, as an SVG stroke straddles its circle, so
// both drawings agree.
bool inRing(float x, float y) {
    const float d = std::hypot(x - 0.5f, y - 0.5f);
    return std::abs(d - kRingRadius) <= kRingWidth / 2;
}

// Folding the point about the centre lets one bar test serve two opposite arms: the first call
// covers left and right, the second, with the axes swapped, top and bottom.
bool inHairs(float x, float y) {
    const float ax = std::abs(x - 0.5f), ay = std::abs(y - 0.5f);
    const auto bar = [](float along, float across) {
        return along >= kHairInner && along <= kHairOuter && across <= kHairWidth / 2;
    };
    return bar(ax, ay) || bar(ay, ax);
}

bool inDot(float x, float y) {
    return std::hypot(x - 0.5f, y - 0.5f) <= kDotRadius;
}

std::string hex(Color c) {
    // Exactly room for the hash sign, six digits and the terminator.
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", int(std::lround(c.r * 255)),
                  int(std::lround(c.g * 255)), int(std::lround(c.b * 255)));
    return out;
}

} // namespace

std::vector<std::uint8_t> render(int size) {
    // Widened before multiplying so that the byte count does not overflow int; a size of zero or
    // below gives an empty picture.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(std::max(size, 0)) * size * 4, 0);
    constexpr int kSub = 4;
    for (int py = 0; py < size; ++py) {
        for (int pxl = 0; pxl < size; ++pxl) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    // Samples sit at the centres of the sub-cells: 0.125, 0.375, 0.625 and 0.875
                    // of a pixel.
                    const float x = (static_cast<float>(pxl) + (sx + 0.5f) / kSub) / size;
                    const float y = (static_cast<float>(py) + (sy + 0.5f) / kSub) / size;
                    if (!inTile(x, y)) continue;
                    Color c = inDot(x, y) ? kDot
                              : inRing(x, y) || inHairs(x, y)
                                  ? kSight
                                  : Color{kTileTop.r + (kTileBottom.r - kTileTop.r) * y,
                                          kTileTop.g + (kTileBottom.g - kTileTop.g) * y,
                                          kTileTop.b + (kTileBottom.b - kTileTop.b) * y};
                    // Colour is summed over covered samples alone and later divided by their
                    // count, not by 16, which gives straight alpha. An edge pixel with 8 samples
                    // inside keeps the full tile colour and gets alpha 128.
                    r += c.r, g += c.g, b += c.b, a += 1;
                }
            }
            auto* out = &px[(static_cast<std::size_t>(py) * size + pxl) * 4];
            // A pixel without covered samples stays zero; dividing by its count would be 0 / 0.
            if (a > 0) {
                out[0] = static_cast<std::uint8_t>(std::lround(r / a * 255));
                out[1] = static_cast<std::uint8_t>(std::lround(g / a * 255));
                out[2] = static_cast<std::uint8_t>(std::lround(b / a * 255));
            }
            out[3] = static_cast<std::uint8_t>(std::lround(a / (kSub * kSub) * 255));
        }
    }
    return px;
}

std::string svg() {
    // 256 units a side, the same numbers as render() scaled up.
    const auto u = [](float v) {
        char out[16];
        // Rounds to two decimals, and %g drops trailing zeros: 0.042 becomes 10.752, written as
        // 10.75.
        std::snprintf(out, sizeof out, "%g", std::round(v * 256 * 100) / 100);
        return std::string(out);
    };
    std::string s;
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
         "viewBox=\"0 0 256 256\">\n";
    // User space units run the gradient over 0 to 256, as render() does with y; the default would
    // stretch it over the tile's own box.
    s += "  <defs>\n    <linearGradient id=\"tile\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" "
         "y1=\"0\" x2=\"0\" y2=\"256\">\n";
    s += "      <stop offset=\"0\" stop-color=\"" + hex(kTileTop) + "\"/>\n";
    s += "      <stop offset=\"1\" stop-color=\"" + hex(kTileBottom) + "\"/>\n";
    s += "    </linearGradient>\n  </defs>\n";
    s += "  <rect x=\"" + u(kMargin) + "\" y=\"" + u(kMargin) + "\" width=\"" + u(1 - 2 * kMargin) +
         "\" height=\"" + u(1 - 2 * kMargin) + "\" rx=\"" + u(kCorner) +
         "\" fill=\"url(#tile)\"/>\n";
    s += "  <circle cx=\"128\" cy=\"128\" r=\"" + u(kRingRadius) + "\" fill=\"none\" stroke=\"" +
         hex(kSight) + "\" stroke-width=\"" + u(kRingWidth) + "\"/>\n";
    s += "  <g fill=\"" + hex(kSight) + "\">\n";
    const float len = kHairOuter - kHairInner, w = kHairWidth;
    const struct {
        float x, y, w, h;
    } bars[] = {{0.5f - kHairOuter, 0.5f - w / 2, len, w},
                {0.5f + kHairInner, 0.5f - w / 2, len, w},
                {0.5f - w / 2, 0.5f - kHairOuter, w, len},
                {0.5f - w / 2, 0.5f + kHairInner, w, len}};
    for (const auto& b : bars)
        s += "    <rect x=\"" + u(b.x) + "\" y=\"" + u(b.y) + "\" width=\"" + u(b.w) +
             "\" height=\"" + u(b.h) + "\"/>\n";
    s += "  </g>\n";
    s += "  <circle cx=\"128\" cy=\"128\" r=\"" + u(kDotRadius) + "\" fill=\"" + hex(kDot) +
         "\"/>\n";
    s += "</svg>\n";
    return s;
}

} // namespace icon
