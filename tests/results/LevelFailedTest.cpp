// The level failed page: the reason line for each way of losing, the mission number, the
// title growing in, and that it stores nothing.
#include "ResultsFixture.h"

#include "results/LevelFailed.h"

#include "engine/SettingsStore.h"

#include <functional>

namespace {

using LevelFailedPage = ResultsFixture;

// Checks the page opened as "LevelFailed": which reason it shows, the mission number, the growing
// title, and that the store keeps its values. A mission is played, the returned controller is told
// how it was lost, and only then is the page opened, since it takes the reason from that
// controller. Without a controller or a usable mission number the page falls back to fixed texts.
struct ReasonCase {
    const char* what;
    std::function<void(GameManager&)> lose;
    // Null means that the text built into the scene has to stay.
    const char* line;
};

TEST_F(LevelFailedPage, TheDescriptionGivesTheReasonTheMissionWasLost) {
    // Read before any mission is played, so the page has no reason to show and leaves its built-in
    // text. The last row is compared with this.
    const std::string sceneText = [&] {
        openPage("LevelFailed");
        return text("ReasonPanel/Description");
    }();
    const ReasonCase cases[] = {
        {"a civilian killed", [](GameManager& gm) { gm.CivilianKilled(); },
         "You Killed an innocent!"},
        {"the player dead for good", [](GameManager& gm) { gm.LetHimDie(); },
         "You have been killed!"},
        {"a target escaped", [](GameManager& gm) { gm.FailReason = failReason::TargetMissed; },
         "Target Escaped!"},
        {"no reason given", [](GameManager&) {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.lose(playMission(1));
        openPage("LevelFailed");
        EXPECT_EQ(text("ReasonPanel/Description"), c.line ? std::string(c.line) : sceneText);
    }
}

// The lost mission is also the newest, 12 with 12, where a win would store 13. Running two seconds
// would also reveal a late write.
TEST_F(LevelFailedPage, ShowsTheMissionNumberAndStoresNothing) {
    world.store().setInt("SelectedLevel", 12);
    world.store().setInt("LevelsUnlocked", 12);
    world.store().setInt("TotalMoney", 640);
    playMission(3).CivilianKilled();
    openPage("LevelFailed");
    runFor(2.f);
    EXPECT_EQ(text("ReasonPanel/LevelText"), "12");
    EXPECT_EQ(world.store().getInt("SelectedLevel"), 12);
    EXPECT_EQ(world.store().getInt("LevelsUnlocked"), 12);
    EXPECT_EQ(world.store().getInt("TotalMoney"), 640);
}

TEST_F(LevelFailedPage, TheTitleGrowsFromNothingToItsOwnScaleIn08Seconds) {
    playMission(0).LetHimDie();
    ASSERT_TRUE(world.loadSceneNow("LevelFailed"));
    eng::Object* title = world.find("Title");
    ASSERT_NE(title, nullptr);
    // Taken before the first frame, while the title still has the size it must grow back to.
    const eng::Vec3 own = title->localScale();
    world.advance(frame);
    EXPECT_LT(title->localScale().x, 0.01f);
    runFor(0.4f);
    EXPECT_LT(title->localScale().x, own.x);
    runFor(0.4f);
    EXPECT_FLOAT_EQ(title->localScale().x, own.x);
}

// The mission number comes from the store, not the controller, so 4 still appears.
TEST_F(LevelFailedPage, WithoutAControllerInThisRunItKeepsTheSceneTextAndSaysSo) {
    world.store().setInt("SelectedLevel", 4);
    openPage("LevelFailed");
    EXPECT_EQ(world.log().count("no mission controller"), 1u);
    EXPECT_EQ(text("ReasonPanel/Description"), "Mission failed");
    EXPECT_EQ(text("ReasonPanel/LevelText"), "4");
}

// A number below 1 is shown as "-" and stays in the store uncorrected.
TEST_F(LevelFailedPage, ASelectedLevelOfZeroOrLessLogsOnceAndShowsNoNumber) {
    for (int bad : {0, -2}) {
        world.store().setInt("SelectedLevel", bad);
        playMission(1).CivilianKilled();
        world.log().clear();
        openPage("LevelFailed");
        EXPECT_EQ(world.log().count("SelectedLevel " + std::to_string(bad)), 1u) << bad;
        EXPECT_EQ(text("ReasonPanel/LevelText"), "-") << bad;
        EXPECT_EQ(world.store().getInt("SelectedLevel"), bad);
        EXPECT_EQ(world.sceneName(), "LevelFailed");
    }
}

} // namespace
