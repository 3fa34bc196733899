// Renders the whole street scene at the game's default size, in both qualities, and keeps the
// picture: LASTSHOT_DEMO_DIR=/some/folder writes street-high.png and street-low.png there.
#include "StreetScene.h"

#include "DeviceFixture.h"

#include <cstdlib>
#include <set>

namespace {

// Builds one street and renders it twice, changing only the quality setting in between, then
// checks the renderer's counts and the pixels read back. The display is opened once for the suite
// and shared through a static pointer, while world and renderer belong to the test.
class StreetSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        dev::DisplayOptions o;
        o.headless = true; // 1280x720
        display_ = dev::Display::open(o, error);
        ASSERT_TRUE(display_) << error;
    }
    static void TearDownTestSuite() { display_.reset(); }
    static inline std::unique_ptr<dev::Display> display_;
};

TEST_F(StreetSceneTest, RendersAFullStreetInFewDrawsInBothQualities) {
    // A failed ASSERT in SetUpTestSuite only leaves that function, so the pointer is checked again
    // before it is used.
    ASSERT_TRUE(display_);
    eng::World world;
    dev::Renderer renderer(*display_);
    std::string error;
    ASSERT_TRUE(renderer.init(error)) << error;
    devtest::Street street = devtest::StreetBuilder(world).build();
    const char* dir = std::getenv("LASTSHOT_DEMO_DIR");

    for (bool high : {true, false}) {
        SCOPED_TRACE(high ? "high quality" : "low quality");
        world.renderSettings().highQuality = high;
        renderer.render(world);
        auto s = renderer.stats();
        std::printf(
            "street, %s quality: %d renderers in the scene, %d drawn, %d widgets, %d draw calls\n",
            high ? "high" : "low", street.renderers, s.objects, s.widgets, s.drawCalls);
        EXPECT_GT(s.objects, 200);
        EXPECT_LT(s.objects, street.renderers) << "what is behind the camera is culled";
        EXPECT_GE(s.widgets, 15);
        // More than 200 objects in at most 80 calls is possible only when many are drawn together.
        EXPECT_LE(s.drawCalls, 80);

        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer.readFrame(px, w, h));
        EXPECT_EQ(w, 1280);
        EXPECT_EQ(h, 720);
        // A real picture: many different colors, not a cleared screen.
        std::set<int> colors;
        // Looks at one pixel in 97, about 9500 of them, and keeps 5 bits per channel so that tiny
        // differences do not count as new colours.
        for (std::size_t i = 0; i < px.size(); i += 4 * 97)
            colors.insert((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
        EXPECT_GT(colors.size(), 300u);
        if (dir) {
            std::string path = std::string(dir) + (high ? "/street-high.png" : "/street-low.png");
            EXPECT_TRUE(renderer.screenshot(path, error)) << error;
        }
    }
}

} // namespace
