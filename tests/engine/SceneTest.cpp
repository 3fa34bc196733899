// The scene director: immediate, background and reloaded loads, survivors, requests.
#include "Recorder.h"

#include <gtest/gtest.h>

using namespace eng;
using enginetest::only;
using enginetest::Recorder;
using enginetest::Trace;

namespace {

// Registers three small scenes and one sliced scene whose objects write their steps to a shared
// trace, then checks what a load does to the open scene. A test queues loads, moves the world on
// with advance, and reads the outcome from the trace, from object lookups and from the scene name.
// The trace is declared before the world, so it is still there when the world's teardown writes
// its last lines.
struct Scenes : ::testing::Test {
    Trace trace;
    World w;
    int builds = 0;
    void SetUp() override {
        for (std::string name : {"Menu", "Theme1", "LevelComplete"}) {
            // The name is captured by value because the builder runs at load time, long after this
            // loop variable is gone.
            w.registerScene(name, [this, name](SceneBuild& b) {
                ++builds;
                b.world().create(name + "Root").add<Recorder>(trace, name);
            });
        }
        // Built in ten slices, so a background load takes several frames.
        w.registerScene("Big", [this](SceneBuild& b) {
            // Each slice copies i, since it may run frames after the loop has ended, but refers to
            // b, which therefore has to live until the last slice is done.
            for (int i = 0; i < 10; ++i)
                b.slice([this, i, &b] {
                    b.world()
                        .create("Big" + std::to_string(i))
                        .add<Recorder>(trace, "Big" + std::to_string(i));
                });
        });
    }
};

} // namespace

TEST_F(Scenes, AnOpenedSceneStartsBeforeItIsDrawn) {
    w.loadSceneNow("Menu");
    w.advance(0.016f);
    trace.clear();
    w.loadScene("Theme1");
    w.advance(0.016f);
    // Two frames of 0.016 make 0.032, past one fixed step of 0.02, so a fixed line can land in
    // this frame. It is dropped because the check is on the order of the other steps.
    std::erase(trace, "Menu.fixed");
    EXPECT_EQ(trace, (Trace{"Menu.update", "Menu.disable", "Menu.destroy", "Theme1.awake",
                            "Theme1.enable", "Theme1.start"}));
}

TEST_F(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    w.loadSceneNow("Menu");
    w.advance(0.016f);
    w.loadScene("Theme1");
    EXPECT_NE(w.find("MenuRoot"), nullptr) << "a request waits for the end of the frame";
    w.advance(0.016f);
    EXPECT_EQ(w.sceneName(), "Theme1");
    EXPECT_EQ(w.find("MenuRoot"), nullptr);
    EXPECT_NE(w.find("Theme1Root"), nullptr);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "Menu.destroy"), trace.end());
}

TEST_F(Scenes, LastRequestOfAFrameWins) {
    w.loadSceneNow("Menu");
    // Opening Menu has already counted one build, so the count starts over to cover just the
    // requests below. Big does not add to it; the check on background loading covers that request.
    builds = 0;
    w.loadScene("Theme1");
    w.loadSceneAsync("Big");
    w.loadScene("LevelComplete");
    w.advance(0.016f);
    EXPECT_EQ(w.sceneName(), "LevelComplete");
    EXPECT_EQ(builds, 1) << "overridden requests are never built";
    EXPECT_FALSE(w.loadingInBackground());
}

TEST_F(Scenes, UnknownSceneLogsOneLineAndKeepsTheOpenScene) {
    w.loadSceneNow("Menu");
    w.loadScene("Theme9");
    w.advance(0.016f);
    EXPECT_EQ(w.sceneName(), "Menu");
    EXPECT_NE(w.find("MenuRoot"), nullptr);
    EXPECT_EQ(w.log().count("Scene 'Theme9' is not a known scene"), 1u);
    EXPECT_FALSE(w.loadSceneNow("Nope"));
}

TEST_F(Scenes, BackgroundLoadAdvancesAcrossFramesWhileTheOldSceneRuns) {
    w.loadSceneNow("Menu");
    w.advance(0.016f);
    auto load = w.loadSceneAsync("Big");
    std::vector<float> progress;
    int frames = 0;
    // The limit of 100 frames turns a load that never finishes into a failed check instead of a
    // hang.
    while (!load->isDone && frames < 100) {
        w.advance(0.016f);
        ++frames;
        progress.push_back(load->progress);
        if (!load->isDone) {
            EXPECT_NE(w.find("MenuRoot"), nullptr) << "the old scene runs during the load";
            EXPECT_EQ(w.find("Big0"), nullptr) << "the new scene is invisible until it opens";
        }
    }
    ASSERT_TRUE(load->isDone);
    EXPECT_FALSE(load->failed);
    EXPECT_GE(frames, 10);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // With the list sorted, collapsing equal neighbours leaves the distinct values. More than five
    // of them means progress moved in steps rather than jumping from start to end.
    EXPECT_GT(std::unique(progress.begin(), progress.end()) - progress.begin(), 5);
    EXPECT_FLOAT_EQ(progress.back(), 1.f);
    EXPECT_EQ(w.sceneName(), "Big");
    // None of the new scene's behaviours woke before the scene opened, all before any start.
    // The new scene starts in the frame it opened, after all its wake steps, before it is
    // drawn; its first per-frame step comes in the next frame.
    auto lastAwake = std::find(trace.begin(), trace.end(), "Big9.awake");
    auto firstStart = std::find(trace.begin(), trace.end(), "Big0.start");
    // Compares the last object built with the first: if Big9 woke before Big0 started, no start
    // slipped in between the wakes.
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_EQ(only(trace, "Big9.start").size(), 1u);
    EXPECT_EQ(only(trace, "Big0.update").size(), 0u);
    w.advance(0.016f);
    EXPECT_EQ(only(trace, "Big0.update").size(), 1u);
}

TEST_F(Scenes, AHeldLoadOpensOnceTheHoldEndsAndNeverWaitsPastItsBound) {
    // Frames until the scene opens when whatever draws asks for a hold on each of the first
    // `asked` frames after the load started.
    auto framesToOpen = [this](int asked) {
        // Going back to Menu gives each run the same starting point, so the frame counts can be
        // compared.
        w.loadSceneNow("Menu");
        w.advance(0.016f);
        auto load = w.loadSceneAsync("Big");
        int frames = 0;
        while (!load->isDone && frames < 100) {
            // A hold covers one frame, so it is asked for again before each advance.
            if (frames < asked) w.holdSceneOpening();
            w.advance(0.016f);
            ++frames;
        }
        EXPECT_TRUE(load->isDone);
        EXPECT_EQ(w.sceneName(), "Big");
        return frames;
    };
    const int plain = framesToOpen(0);
    // Holds while slices are still being built cost nothing; each frame held after the last
    // slice delays the opening by one frame, up to the bound.
    EXPECT_EQ(framesToOpen(plain - 1), plain);
    // If plain were 10, holds would cover frames 1 to 12 and the scene would open in frame 13,
    // three frames late. So the bound must be at least 3 for this case, and plain plus the bound
    // must stay within the loop's 100 frames.
    EXPECT_EQ(framesToOpen(plain + 2), plain + 3);
    EXPECT_EQ(framesToOpen(1000), plain + SceneDirector::kMaxHeldFrames)
        << "a hold asked for ever still ends";
    // The bound counts again for the next load.
    EXPECT_EQ(framesToOpen(plain + 2), plain + 3);
}

TEST_F(Scenes, SurvivorsOutliveSceneChangesAndReloads) {
    w.loadSceneNow("Menu");
    auto& keeper = w.create("AudioManager");
    keeper.add<Recorder>(trace, "Keeper");
    w.keepAcrossScenes(keeper);
    // The handle reads empty once its object is destroyed, so it shows survival separately from
    // the lookup by name.
    Handle<Object> h(&keeper);
    w.loadScene("Theme1");
    w.advance(0.016f);
    w.reloadScene();
    w.advance(0.016f);
    EXPECT_TRUE(h);
    EXPECT_EQ(w.find("AudioManager"), &keeper);
    EXPECT_EQ(only(trace, "Theme1.awake").size(), 2u) << "reload builds the open scene again";
    EXPECT_EQ(only(trace, "Keeper.destroy").size(), 0u);
}

TEST_F(Scenes, DestroyDuringSceneChangeIsClean) {
    w.loadSceneNow("Menu");
    Handle<Object> root(w.find("MenuRoot"));
    // The object is already marked for destruction when the scene change would destroy it as well;
    // a single destroy line shows that the two do not add up.
    root->destroy();
    w.loadScene("Theme1");
    w.advance(0.016f);
    EXPECT_FALSE(root);
    EXPECT_EQ(only(trace, "Menu.destroy").size(), 1u);
}

TEST(Templates, InstantiateWakesTheWholeCopyAndUnknownNamesLog) {
    Trace trace;
    World w;
    w.registerTemplate("RX_Bullet", [&](World& world) -> Object& {
        auto& root = world.create("RX_Bullet");
        auto& cam = world.create("Cam", &root);
        // The hook is set after add has returned, so it can run only because waking waits for the
        // template function to finish. By then Cam exists, which is why the root's wake step finds
        // it.
        root.add<Recorder>(trace, "Root").onAwake = [&](Recorder& r) {
            trace.push_back(r.object().find("Cam") ? "child-visible" : "child-missing");
        };
        cam.add<Recorder>(trace, "Cam");
        return root;
    });
    Object* b = w.instantiate("RX_Bullet", {1, 2, 3});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(trace,
              (Trace{"Root.awake", "child-visible", "Root.enable", "Cam.awake", "Cam.enable"}));
    EXPECT_NEAR(b->position().y, 2, 1e-6);
    EXPECT_EQ(w.instantiate("Nope"), nullptr);
    EXPECT_TRUE(w.log().contains("Template 'Nope' is not known"));
}
