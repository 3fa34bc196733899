// A headless display and renderer for device tests, and pixel reading helpers. Every test
// gets a fresh world; the display is opened once per test program.
#pragma once

#include "device/Display.h"
#include "device/Renderer.h"

#include "engine/Camera.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace devtest {

// Channels run from 0 to 255 and are kept as signed ints, so the differences in distanceTo may go
// below zero before they are squared. Black to white is the longest distance, about 442.
struct Pixel {
    int r = 0, g = 0, b = 0;
    // A plain mean without weights for the eye: pure red, green and blue each give 85.
    float brightness() const { return (r + g + b) / 3.f; }
    float distanceTo(const Pixel& o) const {
        return std::sqrt(static_cast<float>((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) +
                                            (b - o.b) * (b - o.b)));
    }
};

// Rounds to the nearest step, so 0.5 becomes 128. Nothing is clamped; channels are expected within
// 0 to 1.
inline Pixel fromColor(const eng::Color& c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

class Frame {
public:
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // x from the left, y from the bottom.
    Pixel at(int x, int y) const {
        // A point outside the frame reads the nearest edge pixel. The frame must not be empty, or
        // the clamp's upper bound falls below its lower one.
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        // Four bytes a pixel, row after row from the bottom: in a frame 320 wide, (2, 1) starts at
        // byte (320 + 2) * 4 = 1288.
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Pixel at(eng::Vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
    // Mean over a small square, to step over texture grain.
    Pixel mean(eng::Vec2 c, int half = 2) const {
        // A half of 2 takes 5 by 5 = 25 samples. Near a border the clamped edge pixels count more
        // than once.
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = -half; y <= half; ++y)
            for (int x = -half; x <= half; ++x) {
                Pixel p = at(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y);
                r += p.r, g += p.g, b += p.b, ++n;
            }
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }
};

class DeviceTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 180;

    static void SetUpTestSuite() {
        std::string error;
        dev::DisplayOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.headless = true;
        display_ = dev::Display::open(o, error);
        ASSERT_TRUE(display_) << error;
    }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        // Without a display the test stops here, before the pointer is dereferenced below.
        ASSERT_TRUE(display_);
        world_ = std::make_unique<eng::World>(eng::WorldOptions{1, kWidth, kHeight});
        renderer_ = std::make_unique<dev::Renderer>(*display_);
        std::string error;
        ASSERT_TRUE(renderer_->init(error)) << error;
    }
    void TearDown() override {
        // The renderer goes first, while the display it was built on is still open.
        renderer_.reset();
        world_.reset();
    }

    Frame render() {
        renderer_->render(*world_);
        Frame f;
        EXPECT_TRUE(renderer_->readFrame(f.rgba, f.width, f.height));
        // To look at what a test saw: LASTSHOT_TEST_SHOTS=/some/folder.
        if (const char* dir = std::getenv("LASTSHOT_TEST_SHOTS")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            // GoogleTest makes a new fixture object for each test, so shots_ starts at 0 and
            // numbers the frames within one test.
            std::string path = std::string(dir) + "/" + info->test_suite_name() + "." +
                               info->name() + "." + std::to_string(shots_++) + ".png";
            std::string error;
            EXPECT_TRUE(renderer_->screenshot(path, error)) << error;
        }
        return f;
    }

    // Where a world point lands on screen (pixels, y up) through a camera.
    static eng::Vec2 project(const eng::Camera& cam, eng::Vec3 p) {
        // Clip space is divided by w to give -1 to 1, then stretched to pixels: (0, 0) lands at
        // (160, 90). The result is meaningful only for points in front of the camera. The cast
        // keeps 320 / 180 from being cut to 1.
        eng::Vec4 c = cam.projectionMatrix(static_cast<float>(kWidth) / kHeight) *
                      cam.viewMatrix() * eng::Vec4(p, 1);
        eng::Vec2 ndc(c.x / c.w, c.y / c.w);
        return {(ndc.x * 0.5f + 0.5f) * kWidth, (ndc.y * 0.5f + 0.5f) * kHeight};
    }

    eng::World& world() { return *world_; }
    dev::Renderer& renderer() { return *renderer_; }

    static inline std::unique_ptr<dev::Display> display_;
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<dev::Renderer> renderer_;
    int shots_ = 0;
};

} // namespace devtest
