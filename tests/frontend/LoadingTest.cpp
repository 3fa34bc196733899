// The loading screen: what it loads, how its bar and log follow the background load, and what
// it does with a scene name that does not exist or a second load that replaces its own.
#include "frontend/Loading.h"
#include "flow/SceneFlow.h"

#include "engine/Image.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scene of `slices` build slices, each making one object.
eng::SceneBuilder slicedScene(int slices) {
    return [slices](eng::SceneBuild& b) {
        eng::World* w = &b.world();
        for (int i = 0; i < slices; ++i)
            b.slice([w, i] { w->create("Piece" + std::to_string(i)); });
    };
}

struct LoadingScreen : ::testing::Test {
    LoadingScreen() {
        Loading::LevelToLoad = "Menu";
        world.registerScene("Loading", [this](eng::SceneBuild& b) {
            auto& canvasObject = b.world().create("LoadingBar");
            bar = &canvasObject.add<eng::Image>();
            b.world().create("Loading").add<Loading>().LoadingBar = bar;
        });
        world.registerScene("Menu", slicedScene(2));
        world.registerScene("Theme1", slicedScene(8));
        world.registerScene("Other", slicedScene(3));
    }
    ~LoadingScreen() override { Loading::LevelToLoad = "Menu"; }

    Loading* loading() const {
        eng::Object* o = world.find("Loading");
        return o ? o->get<Loading>() : nullptr;
    }
    // Frames until the loading scene has gone (at most `limit`).
    int runUntilLoaded(int limit = 60) {
        int frames = 0;
        while (world.sceneName() == "Loading" && frames < limit) {
            world.advance(1.f / 60.f);
            ++frames;
        }
        return frames;
    }

    eng::World world;
    eng::Image* bar = nullptr;
};

TEST_F(LoadingScreen, WithNothingWrittenItLoadsTheMenu) {
    ASSERT_TRUE(world.loadSceneNow("Loading"));
    runUntilLoaded();
    EXPECT_EQ(world.sceneName(), "Menu");
    EXPECT_NE(world.find("Piece1"), nullptr);
}

// The screen reads the fraction in its per-frame step; the platform moves the load on after
// it, at the end of the frame. So in each frame the fraction the screen saw is the one the
// handle held before the frame ended, and the bar and the log both carry that one value.
TEST_F(LoadingScreen, TheBarAndTheLogFollowTheReportedFractionInEveryFrame) {
    Loading::LevelToLoad = "Theme1";
    ASSERT_TRUE(world.loadSceneNow("Loading"));
    std::vector<float> fills;
    while (world.sceneName() == "Loading" && fills.size() < 60) {
        Loading* l = loading();
        ASSERT_NE(l, nullptr);
        const float before = l->loader ? l->loader->progress : 0.f;
        world.log().clear();
        world.advance(1.f / 60.f);
        if (!l->loader) continue; // the first frame starts the load
        if (world.sceneName() != "Loading") break;
        if (fills.empty() && before == 0.f) {
            fills.push_back(bar->fillAmount());
            continue;
        }
        EXPECT_FLOAT_EQ(bar->fillAmount(), before);
        char expected[32];
        std::snprintf(expected, sizeof expected, "%g", double(before) * 100.0);
        ASSERT_FALSE(world.log().lines().empty());
        EXPECT_EQ(world.log().lines().front(), expected);
        fills.push_back(bar->fillAmount());
    }
    EXPECT_EQ(world.sceneName(), "Theme1");
    int moves = 0;
    for (std::size_t i = 1; i < fills.size(); ++i)
        moves += fills[i] > fills[i - 1] ? 1 : 0;
    EXPECT_GE(moves, 5) << "an eight-slice scene moves the bar at every slice";
}

TEST_F(LoadingScreen, HalfwayTheBarIsHalfFullAndTheLogSays50) {
    // Eight slices: the platform reports (slices done + 1) / 10, so 0.5 after the fourth.
    Loading::LevelToLoad = "Theme1";
    ASSERT_TRUE(world.loadSceneNow("Loading"));
    bool seen = false;
    for (int i = 0; i < 20 && world.sceneName() == "Loading"; ++i) {
        world.log().clear();
        world.advance(1.f / 60.f);
        if (world.sceneName() == "Loading" && bar->fillAmount() == 0.5f) {
            seen = true;
            EXPECT_EQ(world.log().count("50"), 1u);
        }
    }
    EXPECT_TRUE(seen);
}

TEST_F(LoadingScreen, ANameOfNoSceneLogsOnceAndFallsBackToTheMenu) {
    world.store().setInt("TotalMoney", 725);
    Loading::LevelToLoad = "Theme9";
    ASSERT_TRUE(world.loadSceneNow("Loading"));
    runUntilLoaded();
    EXPECT_EQ(world.sceneName(), "Menu");
    EXPECT_EQ(world.log().count("Theme9"), 1u);
    EXPECT_EQ(world.store().getInt("TotalMoney"), 725);
    EXPECT_EQ(Loading::LevelToLoad, "Theme9") << "the screen does not rewrite what others stored";
}

TEST_F(LoadingScreen, ASecondBackgroundLoadReplacesOursWithOneLogLine) {
    world.store().setInt("LevelsUnlocked", 4);
    Loading::LevelToLoad = "Theme1";
    ASSERT_TRUE(world.loadSceneNow("Loading"));
    world.advance(1.f / 60.f);
    world.advance(1.f / 60.f);
    ASSERT_EQ(world.sceneName(), "Loading");
    world.loadSceneAsync("Other");
    runUntilLoaded();
    EXPECT_EQ(world.sceneName(), "Other");
    EXPECT_EQ(world.log().count("was replaced"), 1u);
    EXPECT_EQ(world.find("Piece5"), nullptr) << "nothing of the discarded theme scene is left";
    EXPECT_EQ(world.store().getInt("LevelsUnlocked"), 4);
}

TEST_F(LoadingScreen, AnImmediateLoadDuringTheLoadWins) {
    Loading::LevelToLoad = "Theme1";
    ASSERT_TRUE(world.loadSceneNow("Loading"));
    world.advance(1.f / 60.f);
    world.loadScene("Other");
    world.advance(1.f / 60.f);
    EXPECT_EQ(world.sceneName(), "Other");
    for (int i = 0; i < 20; ++i)
        world.advance(1.f / 60.f);
    EXPECT_EQ(world.sceneName(), "Other") << "the discarded load never opens later";
}

TEST(SceneFlow, ThemeNamesAndTheStoreLink) {
    EXPECT_EQ(flow::themeSceneName(1), "Theme1");
    EXPECT_EQ(flow::themeSceneName(12), "Theme12");
    EXPECT_EQ(flow::storeSearchLink(),
              "market://search?q=pub:" + std::string(flow::kPublisherName));
    EXPECT_FALSE(flow::kPublisherName.empty());
}

} // namespace
