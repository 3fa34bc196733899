// The ways on from the result pages, one row of the scene graph a case: the loading page at
// once, nothing before the delay, the target right after it, and nothing stored on the way
// except what the row stores.
#include "ResultsFixture.h"

#include "frontend/SceneFlow.h"

#include "engine/SettingsStore.h"

namespace {

using ResultFlow = ResultsFixture;

struct Row {
    const char* from;
    const char* button;
    float delay;
    const char* target;
};

TEST_F(ResultFlow, EachButtonShowsTheLoadingPageThenOpensItsSceneAfterItsDelay) {
    const Row rows[] = {
        {"LevelComplete", "Next", 2.f, "WeaponSelection"},
        {"LevelComplete", "Home", 2.f, "Menu"},
        {"LevelFailed", "Home", 1.5f, "Menu"},
        {"LevelFailed", "Retry", 1.5f, "WeaponSelection"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.from) + " " + r.button);
        world.store().setInt("SelectedLevel", 3);
        world.store().setInt("LevelsUnlocked", 9);
        playMission(1).CivilianKilled();
        openPage(r.from);
        const int money = world.store().getInt("TotalMoney");
        EXPECT_EQ(world.find("LoadingPage"), nullptr) << "hidden until a button is pressed";
        opened.clear();

        tapOn(r.button);
        eng::Object* page = world.find("LoadingPage");
        ASSERT_NE(page, nullptr) << "shown at once";
        runFor(r.delay - 2 * frame);
        EXPECT_EQ(world.sceneName(), r.from);
        EXPECT_TRUE(opened.empty());
        runFor(3 * frame);
        EXPECT_EQ(world.sceneName(), r.target);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(world.store().getInt("TotalMoney"), money);
        EXPECT_EQ(world.store().getInt("LevelsUnlocked"), 9);
        EXPECT_EQ(world.store().getInt("SelectedLevel"), 3);
    }
}

TEST_F(ResultFlow, ReplayRequestsTheMenuThenTheLoadingSceneForTheStoredTheme) {
    // Reached through a way that stores no theme: the theme is the last one a level button stored.
    world.store().setInt("SelectedLevel", 7);
    world.store().setInt("SelectedTheme", 2);
    world.store().setInt("LevelsUnlocked", 7);
    playMission(2);
    openPage("LevelComplete");
    const int money = world.store().getInt("TotalMoney");
    opened.clear();
    tapOn("Replay");
    ASSERT_NE(world.find("LoadingPage"), nullptr);
    runFor(2.f - 2 * frame);
    EXPECT_TRUE(opened.empty());
    runFor(3 * frame);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front(), "Loading") << "the later of the two requests is the scene that opens";
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "Menu"), 0);
    EXPECT_EQ(Loading::LevelToLoad, "Theme2");
    EXPECT_EQ(world.store().getInt("SelectedLevel"), 7);
    EXPECT_EQ(world.store().getInt("TotalMoney"), money) << "no button pays";
    EXPECT_EQ(world.store().getInt("LevelsUnlocked"), 8) << "no button unlocks again";
}

TEST_F(ResultFlow, TheLoadingSceneOpenedByReplayLoadsTheThemeScene) {
    world.registerScene("Theme3", [](eng::SceneBuild& b) {
        eng::World* w = &b.world();
        for (int i = 0; i < 6; ++i)
            b.slice([w, i] { w->create("ThemePiece" + std::to_string(i)); });
    });
    world.store().setInt("SelectedLevel", 12);
    world.store().setInt("SelectedTheme", 3);
    playMission(1);
    openPage("LevelComplete");
    opened.clear();
    tapOn("Replay");
    runFor(2.f + 30 * frame);
    EXPECT_EQ(opened, (std::vector<std::string>{"Loading", "Theme3"}));
    EXPECT_EQ(world.store().getInt("SelectedLevel"), 12);
}

TEST_F(ResultFlow, MoreGamesOpensTheStoreSearchAndStaysOnThePage) {
    playMission(0).LetHimDie();
    openPage("LevelFailed");
    opened.clear();
    tapOn("mGames");
    runFor(3.f);
    ASSERT_EQ(world.requests().urlsToOpen.size(), 1u);
    EXPECT_EQ(world.requests().urlsToOpen[0],
              "market://search?q=pub:" + std::string(flow::kPublisherName));
    EXPECT_EQ(world.sceneName(), "LevelFailed");
    EXPECT_EQ(world.find("LoadingPage"), nullptr);
    EXPECT_TRUE(opened.empty());
}

} // namespace
