// The ways on from the result pages, one row of the scene graph a case: the loading page at
// once, nothing before the delay, the target right after it, and nothing stored on the way
// except what the row stores.
#include "ResultsFixture.h"

#include "flow/SceneFlow.h"
#include "results/LevelComplete.h"
#include "results/LevelFailed.h"

#include "engine/SettingsStore.h"

namespace {

using ResultFlow = ResultsFixture;

// Presses the buttons of both result pages and records which scenes open, when, and what the store
// holds afterwards. Opening the complete page can already pay and unlock, so tests read the money
// after that and clear the list of opened scenes just before the press. The time is then advanced
// to just before and just after the button's delay. Replay gets the most cases, because it goes
// through the loading scene and has to find the theme for the mission.
struct Row {
    const char* from;
    const char* button;
    // Seconds between the press and the scene change; the two pages differ, 2 and 1.5.
    float delay;
    const char* target;
};

// Each row opens its page afresh, because a press leaves it. LevelsUnlocked is 9 while mission 3
// is selected, so opening the complete page unlocks nothing and 9 can be expected for all rows.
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
        // Read once the page is open: the complete page has paid by then, so a later difference
        // could only come from the button.
        const int money = world.store().getInt("TotalMoney");
        EXPECT_EQ(world.find("LoadingPage"), nullptr) << "hidden until a button is pressed";
        opened.clear();

        tapOn(r.button);
        eng::Object* page = world.find("LoadingPage");
        ASSERT_NE(page, nullptr) << "shown at once";
        // Stops two frames short of the delay, where nothing may have opened yet. The three frames
        // that follow end one frame past it, which pins the change to a narrow window.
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

// Opening the page counts as winning the newest mission, 7 with 7, so LevelsUnlocked is already 8
// before the press. The check for 8 at the end shows that Replay does not raise it again.
TEST_F(ResultFlow, ReplayRequestsTheMenuThenTheLoadingSceneForTheStoredTheme) {
    // Reached through a way that stores no theme: the theme is the last one a level button stored.
    world.registerScene("Theme2", [](eng::SceneBuild&) {});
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
    // Only the first entry is compared, since the loading scene may already have moved on to the
    // theme by now.
    EXPECT_EQ(opened.front(), "Loading") << "the later of the two requests is the scene that opens";
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "Menu"), 0);
    EXPECT_EQ(Loading::LevelToLoad, "Theme2");
    EXPECT_EQ(world.store().getInt("SelectedLevel"), 7);
    EXPECT_EQ(world.store().getInt("TotalMoney"), money) << "no button pays";
    EXPECT_EQ(world.store().getInt("LevelsUnlocked"), 8) << "no button unlocks again";
}

// Follows Replay one scene further than the test before it. The theme is built in six slices, so
// the loading scene has real work to finish before it can switch.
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
    // The 30 extra frames leave the loading scene time to get through the six slices.
    runFor(2.f + 30 * frame);
    // Comparing the whole list also rules out the menu being opened in between.
    EXPECT_EQ(opened, (std::vector<std::string>{"Loading", "Theme3"}));
    EXPECT_EQ(world.store().getInt("SelectedLevel"), 12);
}

TEST_F(ResultFlow, MoreGamesOpensTheStoreSearchAndStaysOnThePage) {
    playMission(0).LetHimDie();
    openPage("LevelFailed");
    opened.clear();
    tapOn("mGames");
    // Longer than the delays of the other buttons, so a scene change started by mistake would have
    // happened by now.
    runFor(3.f);
    ASSERT_EQ(world.requests().urlsToOpen.size(), 1u);
    EXPECT_EQ(world.requests().urlsToOpen[0],
              "market://search?q=pub:" + std::string(flow::kPublisherName));
    EXPECT_EQ(world.sceneName(), "LevelFailed");
    EXPECT_EQ(world.find("LoadingPage"), nullptr);
    EXPECT_TRUE(opened.empty());
}

} // namespace

namespace {

// Replay after a mission started each way the game has: the theme comes from the mission
// number whenever the stored one is missing or belongs to another mission.
struct ReplayCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    int level;
    int storedTheme; // 0: none stored
    // The first scene to open after the press.
    const char* opens;
    const char* themeLoaded; // nullptr: the loading scene is not asked for
    // Whether a "Replay: mission" line is expected: yes when the stored theme is missing or wrong,
    // or the mission does not exist.
    bool logsAnything;
};

// The fixture is already a test class, so only the parameter interface is added to it.
class Replays : public ResultsFixture, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(Replays, OpenTheThemeThatHoldsTheMission) {
    const ReplayCase& c = GetParam();
    world.registerScene("Theme2", [](eng::SceneBuild&) {});
    world.store().setInt("SelectedLevel", c.level);
    world.store().setInt("LevelsUnlocked", 1);
    if (c.storedTheme) world.store().setInt("SelectedTheme", c.storedTheme);
    playMission(1);
    openPage("LevelComplete");
    opened.clear();
    // Opening the page can log lines of its own, for example for mission 0, so the log is emptied
    // just before the press.
    world.log().clear();
    tapOn("Replay");
    runFor(2.f + frame);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front(), c.opens);
    if (c.themeLoaded) {
        EXPECT_EQ(Loading::LevelToLoad, c.themeLoaded);
    } else {
        EXPECT_EQ(Loading::LevelToLoad, "Menu") << "untouched";
    }
    EXPECT_EQ(world.log().contains("Replay: mission"), c.logsAnything);
    EXPECT_EQ(world.store().getInt("SelectedLevel"), c.level);
    // When no theme was stored, storedTheme is 0 and the missing key has to read as 0 too.
    EXPECT_EQ(world.store().getInt("SelectedTheme"), c.storedTheme) << "the replay stores no theme";
}

// Mission 7 with theme 1 stored must load Theme2 and log it; with theme 2 stored it loads the same
// scene silently. Mission 10 still belongs to theme 2, which guards the edge of the calculation.
// Missions 99 and 0 have no theme, so the press leads to weapon selection and leaves LevelToLoad
// alone.
INSTANTIATE_TEST_SUITE_P(
    ResultFlow, Replays,
    ::testing::Values(ReplayCase{"PlayButtonNoThemeStored", 3, 0, "Loading", "Theme1", true},
                      ReplayCase{"ThemeOfAnEarlierMission", 7, 1, "Loading", "Theme2", true},
                      ReplayCase{"LevelButtonStoredItsTheme", 7, 2, "Loading", "Theme2", false},
                      ReplayCase{"LastMissionOfATheme", 10, 2, "Loading", "Theme2", false},
                      ReplayCase{"PastTheLastMission", 99, 0, "WeaponSelection", nullptr, true},
                      ReplayCase{"NoMission", 0, 1, "WeaponSelection", nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The first press decides where the page goes, and repeating the same button counts as a later
// press too.
TEST_F(ResultFlow, ALaterPressWhileThePageIsClosingIsLoggedAndIgnored) {
    struct Case {
        const char* page;
        std::vector<const char*> presses;
        const char* opens;
    };
    const Case cases[] = {
        {"LevelComplete", {"Next", "Home", "Replay", "Next"}, "WeaponSelection"},
        {"LevelComplete", {"Replay", "Replay"}, "Loading"},
        {"LevelFailed", {"Home", "Retry", "Home"}, "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.presses.front());
        world.store().setInt("SelectedLevel", 2);
        world.store().setInt("SelectedTheme", 1);
        playMission(1).CivilianKilled();
        openPage(c.page);
        opened.clear();
        world.log().clear();
        // Straight on the buttons: the loading page would take taps after the first one.
        eng::Behaviour* page = world.findFirst<LevelComplete>();
        // Only one of the two page types is in the scene, so the first search comes back null on
        // the failed page.
        if (!page) page = world.findFirst<LevelFailed>();
        ASSERT_NE(page, nullptr);
        for (const char* press : c.presses)
            page->call(press);
        int ignored = 0;
        for (const auto& l : world.log().lines())
            ignored += l.find("ignored") != std::string::npos;
        // Four presses, for instance, must leave three "ignored" lines.
        EXPECT_EQ(ignored, int(c.presses.size()) - 1);
        runFor(2.f + 2 * frame);
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.front(), c.opens);
        // The total number of scenes is not checked, because "Loading" can be followed by the
        // theme it opens; the chosen scene itself must appear once.
        EXPECT_EQ(std::count(opened.begin(), opened.end(), c.opens), 1);
    }
}

// The pages' own sounds, and the music they silence for them.
TEST_F(ResultFlow, EachPagePlaysItsOwnClipOverMutedMusicThatPlaysAgainWhenThePageIsLeft) {
    struct Case {
        const char* page;
        // Index into the audio manager's SoundClips.
        int sound;
        const char* clip;
        const char* button;
    };
    const Case cases[] = {
        {"LevelComplete", 4, scenes::sound::levelComplete.data(), "Next"},
        {"LevelFailed", 5, scenes::sound::levelFailed.data(), "Retry"},
    };
    std::vector<std::string> played;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        world.store().setInt("SelectedLevel", 2);
        playMission(1).CivilianKilled();
        openPage(c.page);
        AudioManager* am = AudioManager::instance.get();
        ASSERT_NE(am, nullptr);
        // Sources 1 (the music) and 2 (the page's clip) are read below, so at least three must
        // exist.
        ASSERT_GE(am->Sources.size(), 3u);
        EXPECT_TRUE(am->Sources[1]->mute());
        EXPECT_TRUE(am->Sources[1]->isPlaying()) << "muted, not stopped";
        ASSERT_TRUE(am->Sources[2]->clip);
        EXPECT_EQ(am->Sources[2]->clip, am->SoundClips[std::size_t(c.sound)]);
        EXPECT_EQ(am->Sources[2]->clip->name, c.clip);
        EXPECT_TRUE(am->Sources[2]->isPlaying());
        played.push_back(am->Sources[2]->clip->name);

        tapOn(c.button);
        // One second is short of both delays, 2 for Next and 1.5 for Retry. The further 1.5
        // seconds bring the total to 2.5, past either one. The pointer am is used again after the
        // scene change, so the audio manager has to outlive the page.
        runFor(1.f);
        EXPECT_TRUE(am->Sources[1]->mute()) << "still on the page";
        runFor(1.5f);
        ASSERT_NE(world.sceneName(), c.page);
        EXPECT_FALSE(am->Sources[1]->mute()) << "the next screen has its music";
    }
    // Each row could pass on its own with the same clip on both pages; this requires two different
    // ones.
    EXPECT_NE(played[0], played[1]);
}

} // namespace
