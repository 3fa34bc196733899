// Tests of the generated textures: deterministic, seamless where they repeat, distinct, and
// interface pictures with the coverage their names promise.
#include "device/Textures.h"

#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/ModelPicture.h"
#include "engine/ParticleSystem.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

using dev::Textures;

namespace {

// Mean absolute difference between two columns (or rows) of an image, over r, g, b.
double lineDifference(const Textures::Image& img, int a, int b, bool columns) {
    double sum = 0;
    for (int i = 0; i < img.width; ++i)
        for (int k = 0; k < 3; ++k) {
            const auto* p = columns ? img.at(a, i) : img.at(i, a);
            const auto* q = columns ? img.at(b, i) : img.at(i, b);
            sum += std::abs(static_cast<int>(p[k]) - static_cast<int>(q[k]));
        }
    return sum / (img.width * 3.0);
}

TEST(Textures, MipLevelsHalveDownToOneTexelAndKeepTheMean) {
    // Sizes of the chain, including odd and one-texel-wide sides.
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> chain;
    };
    const Case cases[] = {
        {4, 4, {{2, 2}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 8, {{1, 4}, {1, 2}, {1, 1}}},
        {1088,
         544,
         {{544, 272},
          {272, 136},
          {136, 68},
          {68, 34},
          {34, 17},
          {17, 8},
          {8, 4},
          {4, 2},
          {2, 1},
          {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Textures::Image img;
        img.width = c.w;
        img.height = c.h;
        img.rgba.assign(static_cast<std::size_t>(c.w) * c.h * 4, 200);
        for (auto [w, h] : c.chain) {
            img = Textures::halve(img);
            ASSERT_EQ(img.width, w);
            ASSERT_EQ(img.height, h);
            ASSERT_EQ(img.rgba.size(), static_cast<std::size_t>(w) * h * 4);
            EXPECT_EQ(img.rgba.front(), 200) << "a flat picture stays flat";
        }
    }
    // Each texel is the rounded mean of the four under it.
    Textures::Image q;
    q.width = q.height = 2;
    q.rgba = {0, 10, 255, 255, 1, 20, 255, 0, 2, 30, 0, 255, 4, 41, 0, 0};
    Textures::Image m = Textures::halve(q);
    EXPECT_EQ(m.rgba, (std::vector<std::uint8_t>{2, 25, 128, 128}));
}

TEST(Textures, EveryNameIsDeterministicAndSurfacesTileWithoutASeam) {
    for (const auto& name : Textures::names()) {
        SCOPED_TRACE(name);
        Textures::Image a = Textures::generate(name, 128);
        Textures::Image b = Textures::generate(name, 128);
        ASSERT_GT(a.width, 0);
        EXPECT_EQ(a.rgba, b.rgba);
        // The checker's squares meet at the wrap by design: an edge, not a seam.
        if (Textures::isPicture(name) || name == "white" || name == "checker") continue;
        // Across the wrap, neighbouring pixels differ no more than neighbours inside do.
        const int n = a.width;
        double inside = 0;
        for (int x = 1; x < n; ++x)
            inside += lineDifference(a, x - 1, x, true);
        inside /= n - 1;
        EXPECT_LE(lineDifference(a, n - 1, 0, true), inside * 2.5 + 2) << "left/right seam";
        double insideRows = 0;
        for (int y = 1; y < n; ++y)
            insideRows += lineDifference(a, y - 1, y, false);
        insideRows /= n - 1;
        EXPECT_LE(lineDifference(a, n - 1, 0, false), insideRows * 2.5 + 2) << "top/bottom seam";
    }
}

TEST(Textures, SurfacesHaveDetailAndDifferFromOneAnother) {
    std::set<std::vector<std::uint8_t>> seen;
    for (const auto& name : Textures::names()) {
        SCOPED_TRACE(name);
        Textures::Image img = Textures::generate(name, 64);
        EXPECT_TRUE(seen.insert(img.rgba).second) << "same pixels as another name";
        if (name == "white" || Textures::isPicture(name)) continue;
        double mean = 0, var = 0;
        const std::size_t n = img.rgba.size() / 4;
        for (std::size_t i = 0; i < n; ++i)
            mean += img.rgba[i * 4 + 1];
        mean /= n;
        for (std::size_t i = 0; i < n; ++i)
            var += std::pow(img.rgba[i * 4 + 1] - mean, 2);
        EXPECT_GT(std::sqrt(var / n), 2.0) << "a flat color";
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(img.rgba[i * 4 + 3], 255) << "surfaces are opaque";
    }
    EXPECT_EQ(Textures::generate("marble").width, 0);
    EXPECT_FALSE(Textures::known("marble"));
}

TEST(Textures, PicturesCoverWhatTheirNamesSay) {
    const int s = 128;
    auto alpha = [&](const Textures::Image& img, float u, float v) {
        return static_cast<int>(
            img.at(static_cast<int>(u * (s - 1)), static_cast<int>(v * (s - 1)))[3]);
    };
    struct Case {
        const char* name;
        float u, v;
        bool covered;
    };
    const Case cases[] = {
        {"circle", 0.5f, 0.5f, true},    {"circle", 0.02f, 0.02f, false},
        {"circle", 0.5f, 0.03f, true},   {"ring", 0.5f, 0.5f, false},
        {"ring", 0.5f, 0.06f, true},     {"ring", 0.02f, 0.02f, false},
        {"rounded", 0.5f, 0.5f, true},   {"rounded", 0.01f, 0.01f, false},
        {"rounded", 0.5f, 0.01f, true},  {"arrow", 0.5f, 0.85f, true},
        {"arrow", 0.1f, 0.2f, false},    {"arrow", 0.5f, 0.2f, true},
        {"gradient", 0.5f, 0.99f, true}, {"gradient", 0.5f, 0.0f, false},
        {"scope", 0.5f, 0.5f, false},    {"scope", 0.02f, 0.02f, true},
        {"scope", 0.5f, 0.1f, false},    {"scope", 0.9f, 0.9f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.u) + "," +
                     std::to_string(c.v));
        Textures::Image img = Textures::generate(c.name, s);
        if (c.covered) {
            EXPECT_GT(alpha(img, c.u, c.v), 240);
        } else {
            EXPECT_LT(alpha(img, c.u, c.v), 15);
        }
    }
    EXPECT_GT(Textures::sliceBorder("rounded"), 0.f);
    EXPECT_EQ(Textures::sliceBorder("circle"), 0.f);
}

} // namespace

TEST(Textures, TheAtlasIsMadeOffTheGlThreadWithEveryPictureApart) {
    // Made on a thread of its own, with no GL context anywhere in this program.
    Textures::Atlas atlas;
    std::thread([&] { atlas = Textures::makeAtlas(); }).join();

    ASSERT_FALSE(atlas.levels.empty());
    EXPECT_EQ(atlas.levels.back().width, 1);
    EXPECT_EQ(atlas.levels.back().height, 1);
    for (std::size_t i = 1; i < atlas.levels.size(); ++i)
        EXPECT_EQ(atlas.levels[i].width, std::max(1, atlas.levels[i - 1].width / 2));

    const auto& full = atlas.levels.front();
    std::vector<std::string> expected{"white"};
    for (const auto& n : Textures::names())
        if (Textures::isPicture(n)) expected.push_back(n);
    ASSERT_EQ(atlas.pictures.size(), expected.size());
    for (const auto& name : expected) {
        SCOPED_TRACE(name);
        auto it = atlas.pictures.find(name);
        ASSERT_NE(it, atlas.pictures.end());
        const auto& p = it->second;
        EXPECT_EQ(p.texture, 0u) << "no GL texture before the atlas is uploaded";
        EXPECT_GE(p.u0, 0.f);
        EXPECT_LE(p.u1, 1.f);
        EXPECT_GE(p.v0, 0.f);
        EXPECT_LE(p.v1, 1.f);
        for (const auto& [other, q] : atlas.pictures) {
            if (other == name) continue;
            EXPECT_TRUE(p.u1 <= q.u0 || q.u1 <= p.u0 || p.v1 <= q.v0 || q.v1 <= p.v0)
                << "overlaps " << other;
        }
    }
    // The circle's middle is covered and its corner is not, where the atlas says it lies.
    const auto& c = atlas.pictures.at("circle");
    auto alphaAt = [&](float u, float v) {
        const int x = static_cast<int>(u * static_cast<float>(full.width));
        const int y = static_cast<int>(v * static_cast<float>(full.height));
        return full.at(x, y)[3];
    };
    EXPECT_EQ(alphaAt(0.5f * (c.u0 + c.u1), 0.5f * (c.v0 + c.v1)), 255);
    EXPECT_EQ(alphaAt(c.u0 + 0.01f * (c.u1 - c.u0), c.v0 + 0.01f * (c.v1 - c.v0)), 0);
}

TEST(Textures, PicturesMadeElsewhereJoinTheAtlasWhole) {
    // Two icons side by side on a shelf below the generated pictures, and ones that cannot go
    // in (no pixels, a short pixel list, wider than the atlas) left out.
    auto solid = [](std::string name, int w, int h, std::uint8_t r) {
        eng::PictureImage img{std::move(name), w, h, {}};
        for (int i = 0; i < w * h; ++i)
            img.rgba.insert(img.rgba.end(), {r, 7, 9, 255});
        return img;
    };
    std::vector<eng::PictureImage> more{solid("icon a", 256, 96, 200), solid("icon b", 256, 96, 60),
                                        solid("empty", 0, 0, 0), solid("huge", 4000, 4, 1)};
    more.push_back(solid("short", 8, 8, 1));
    more.back().rgba.resize(10);
    Textures::Atlas atlas = Textures::makeAtlas(more);
    EXPECT_EQ(atlas.pictures.count("empty") + atlas.pictures.count("huge") +
                  atlas.pictures.count("short"),
              0u);
    EXPECT_EQ(atlas.more.size(), more.size()) << "kept for a lost context";
    const auto& full = atlas.levels.front();
    for (auto [name, red] : {std::pair{"icon a", 200}, std::pair{"icon b", 60}}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(atlas.pictures.count(name), 1u);
        const auto& p = atlas.pictures.at(name);
        EXPECT_NEAR((p.u1 - p.u0) * static_cast<float>(full.width), 256.f, 0.01f);
        EXPECT_NEAR((p.v1 - p.v0) * static_cast<float>(full.height), 96.f, 0.01f);
        EXPECT_GE(p.v0, atlas.pictures.at("circle").v0) << "below the generated pictures";
        for (float u : {0.02f, 0.5f, 0.98f})
            for (float v : {0.02f, 0.5f, 0.98f}) {
                const int x = static_cast<int>((p.u0 + u * (p.u1 - p.u0)) * full.width);
                const int y = static_cast<int>((p.v0 + v * (p.v1 - p.v0)) * full.height);
                EXPECT_EQ(full.at(x, y)[0], red);
            }
    }
    const auto &a = atlas.pictures.at("icon a"), &b = atlas.pictures.at("icon b");
    EXPECT_TRUE(a.u1 <= b.u0 || b.u1 <= a.u0 || a.v1 <= b.v0 || b.v1 <= a.v0);
}

// The small first atlas: the two panels with the very pixels the whole atlas gives them, and a
// clear cell for every other picture until the whole one comes.
TEST(Textures, APanelsOnlyAtlasHoldsThePanelsAsTheWholeOneDoesAndTheRestClear) {
    eng::PictureImage icon{"icon", 64, 24, {}};
    icon.rgba.assign(64 * 24 * 4, 200);
    const Textures::Atlas whole = Textures::makeAtlas({icon});
    const Textures::Atlas panels = Textures::makeAtlas({icon}, Textures::AtlasPictures::PanelsOnly);
    EXPECT_TRUE(panels.more.empty()) << "the pictures it stands in for are not kept";
    const auto& a = panels.levels.front();
    const auto& b = whole.levels.front();
    auto texel = [](const Textures::Image& img, const Textures::Picture& p, int x, int y) {
        const float u = p.u0 + (static_cast<float>(x) + 0.5f) / 256.f * (p.u1 - p.u0);
        const float v = p.v0 + (static_cast<float>(y) + 0.5f) / 256.f * (p.v1 - p.v0);
        return img.at(static_cast<int>(u * static_cast<float>(img.width)),
                      static_cast<int>(v * static_cast<float>(img.height)));
    };
    for (const char* name : {"white", "rounded"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(panels.pictures.count(name), 1u);
        const auto &p = panels.pictures.at(name), &q = whole.pictures.at(name);
        int differing = 0;
        for (int y = 0; y < 256; y += 5)
            for (int x = 0; x < 256; x += 5)
                differing += std::memcmp(texel(a, p, x, y), texel(b, q, x, y), 4) != 0;
        EXPECT_EQ(differing, 0);
    }
    // Every other picture, generated or made elsewhere, is drawn from a clear cell until the
    // whole atlas comes, at each of the levels a minified picture samples.
    EXPECT_EQ(panels.pictures.size(), 2u) << "the panels alone";
    ASSERT_TRUE(panels.standIn.has_value());
    EXPECT_FALSE(whole.standIn.has_value());
    const Textures::Picture& clear = *panels.standIn;
    for (int y : {0, 128, 255})
        for (int x : {0, 128, 255})
            EXPECT_EQ(texel(a, clear, x, y)[3], 0) << x << "," << y;
    for (std::size_t level : {2u, 3u}) {
        const auto& img = panels.levels.at(level);
        EXPECT_EQ(
            img.at(static_cast<int>(0.5f * (clear.u0 + clear.u1) * img.width), img.height / 2)[3],
            0)
            << "level " << level;
    }
}

// A scene has only the surface patterns it draws made ahead: the names come from every
// renderer and particle system under its roots, the inactive ones too (a person switched on
// later would otherwise make its pattern in the frame it first shows).
TEST(Textures, TheNamesAScenePreparesAreThoseItsRenderersAndParticlesDrawWith) {
    eng::World world(eng::WorldOptions{1, 320, 180});
    auto& street = world.create("Street");
    world.create("Road", &street).add<eng::MeshRenderer>(eng::Mesh::box(), eng::Color{}, "asphalt");
    auto& hidden = world.create("Hidden", &street);
    world.create("Guard", &hidden).add<eng::MeshRenderer>(eng::Mesh::box(), eng::Color{}, "camo");
    hidden.setActive(false);
    world.create("Dust", &street).add<eng::ParticleSystem>().emitter.texture = "puff";
    auto& other = world.create("Other");
    other.add<eng::MeshRenderer>(eng::Mesh::box(), eng::Color{}, "snow");

    using Names = std::set<std::string, std::less<>>;
    EXPECT_EQ(Textures::namesUnder({&street}), (Names{"asphalt", "camo", "puff"}));
    EXPECT_EQ(Textures::namesIn(world), (Names{"asphalt", "camo", "puff", "snow"}));
    EXPECT_TRUE(Textures::namesUnder({}).empty());
}
