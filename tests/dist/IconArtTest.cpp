// The icon drawing: the same picture at every size, transparent outside its tile, the red aim
// point in the middle, smooth edges, and an SVG of the same shapes and colors.
#include "icon/IconArt.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba at(const std::vector<std::uint8_t>& px, int size, float fx, float fy) {
    const int x = static_cast<int>(fx * static_cast<float>(size));
    const int y = static_cast<int>(fy * static_cast<float>(size));
    const auto* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(IconArt, EverySizeShowsTheSamePicture) {
    for (int size : icon::themeSizes()) {
        SCOPED_TRACE(size);
        const auto px = icon::render(size);
        ASSERT_EQ(px.size(), std::size_t(size) * size * 4);
        const Rgba corner = at(px, size, 0.f, 0.f);
        EXPECT_EQ(corner.a, 0) << "the rounded corner is see-through";
        const Rgba middle = at(px, size, 0.5f, 0.5f);
        EXPECT_EQ(middle.a, 255);
        EXPECT_GT(middle.r, 180) << "the aim point is red";
        EXPECT_LT(middle.g, 100);
        const Rgba tile = at(px, size, 0.4f, 0.4f); // inside the ring, between the hairs
        EXPECT_EQ(tile.a, 255);
        EXPECT_LT(tile.r + tile.g + tile.b, 3 * 90) << "the tile is dark";
        if (size >= 32) {
            const Rgba ring = at(px, size, 0.5f, 0.5f - 0.31f); // top of the ring
            EXPECT_GT(ring.r + ring.g + ring.b, 3 * 180) << "the ring is light";
        }
    }
}

TEST(IconArt, EdgesAreSmoothNotStepped) {
    const int size = 64;
    const auto px = icon::render(size);
    int partial = 0;
    for (std::size_t i = 3; i < px.size(); i += 4)
        if (px[i] > 0 && px[i] < 255) ++partial;
    EXPECT_GT(partial, 8) << "the tile's corners blend into the background";
}

TEST(IconArt, TheSvgDrawsTheSameShapesInTheSameColors) {
    const std::string svg = icon::svg();
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    for (const char* part : {"<rect", "rx=", "<circle", "stroke=", "<linearGradient", "</svg>"})
        EXPECT_NE(svg.find(part), std::string::npos) << part;
    // The aim point's color as the raster draws it.
    const auto px = icon::render(256);
    const Rgba middle = at(px, 256, 0.5f, 0.5f);
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", middle.r, middle.g, middle.b);
    EXPECT_NE(svg.find(hex), std::string::npos) << hex;
}

} // namespace
