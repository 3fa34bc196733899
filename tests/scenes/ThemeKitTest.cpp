// The theme kit against its content tables: the shipped themes check clean and build every
// mission they list; a table with a missing or mistyped field is reported in one log line that
// names the theme, the mission and the field, and is either mended so the mission still plays
// or kept off the level page, which then says the area is not available.
#include "scenes/ThemeKit.h"
#include "TapOn.h"
#include "engine/Audio.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "frontend/LevelSelection.h"
#include "frontend/Loading.h"
#include "kits/EnemySpawner.h"
#include "mission/AlertManager.h"
#include "mission/GameManager.h"
#include "mission/HumanController.h"
#include "physics/Collider.h"
#include "scenes/LevelSelectionScene.h"
#include "scenes/SceneRegistry.h"
#include "scenes/Sounds.h"
#include "scenes/Theme1.h"
#include "scenes/Theme2.h"
#include "scenes/Theme3.h"
#include "scenes/Theme4.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

using scenes::ThemeContent;

// A copy of "Theme2" renamed, so a test registers it beside the shipped scenes.
ThemeContent broken(const std::function<void(ThemeContent&)>& edit) {
    // The edit is made on a local copy, so the shipped table stays whole for the other tests. The
    // new name is set before the edit runs.
    ThemeContent t = scenes::theme2Content();
    t.name = "ThemeBroken";
    edit(t);
    return t;
}

// The fragment need only appear somewhere in a line, so callers can leave out the wording that
// follows the field name.
std::size_t linesNaming(const eng::Log& log, const std::string& fragment) {
    return log.count(fragment);
}

} // namespace

TEST(ThemeKit, ShippedTablesCheckCleanAndBuildEveryMission) {
    for (const ThemeContent* shippedTable : scenes::themeContents()) {
        // checkTheme can mend the table it is given, so it works on a copy here. An empty result
        // means it found nothing to report.
        ThemeContent t = *shippedTable;
        EXPECT_TRUE(scenes::checkTheme(t).empty()) << t.name;
        eng::World w;
        scenes::registerScenes(w);
        scenes::addSounds(w.audio());
        ASSERT_TRUE(w.loadSceneNow(t.name)) << t.name;
        EXPECT_EQ(w.log().count("Error:"), 0u) << t.name;
        // Reports about the tables begin with "Content ", so a count of zero shows that
        // registering and building the theme had nothing to mend either.
        EXPECT_EQ(w.log().count("Content "), 0u) << t.name;
        ASSERT_TRUE(GameManager::instance.live());
        const auto& levels = GameManager::instance->Levels;
        // The loop below uses one index for both lists, so their sizes must match before it
        // starts.
        ASSERT_EQ(levels.size(), t.missions.size()) << t.name;
        for (std::size_t m = 0; m < t.missions.size(); ++m) {
            eng::Object* level = levels[m].get();
            ASSERT_NE(level, nullptr) << t.name << " mission " << m + 1;
            // Level names count from 1 within the theme: entry 0 is "Level1".
            EXPECT_EQ(level->name(), "Level" + std::to_string(m + 1));
            auto* alerts = level->get<AlertManager>();
            ASSERT_NE(alerts, nullptr);
            EXPECT_EQ(alerts->TargetKills, t.missions[m].targetKills);
        }
        if (!t.ambientSound.empty()) {
            EXPECT_NE(w.find("Ambience"), nullptr) << t.name;
        }
        // The street ends in more town: blocks beyond both end walls, seen but not solid.
        const auto& sky = t.ground.skyline;
        // These four themes must have a skyline, so a block count of 0 fails for them. Any other
        // theme may leave it out, and then no "Skyline" object may exist.
        const bool hasSkyline =
            t.name == "Theme1" || t.name == "Theme2" || t.name == "Theme3" || t.name == "Theme4";
        if (!hasSkyline && sky.blocks == 0) {
            EXPECT_EQ(w.find("Skyline"), nullptr);
            continue;
        }
        EXPECT_GT(sky.blocks, 0) << t.name;
        eng::Object* skyline = w.find("Skyline");
        ASSERT_NE(skyline, nullptr) << t.name;
        // The block count is per end of the street, so 6 blocks would make 12 children, 6 at each
        // end.
        ASSERT_EQ(skyline->children().size(), static_cast<std::size_t>(2 * sky.blocks)) << t.name;
        int before = 0, after = 0;
        for (const auto& block : skyline->children()) {
            const float z = block->position().z;
            // A block must stand more than 4 units beyond the end of the ground. On ground from 0
            // to 100, one at -5 counts as before and one at 105 as after, while one at -3 counts
            // as neither and leaves the total short.
            before += z < t.ground.start - 4;
            after += z > t.ground.end + 4;
            // Without a collider the block is scenery only, and it must cast no shadow either.
            EXPECT_EQ(block->get<physics::Collider>(), nullptr) << block->name();
            ASSERT_NE(block->get<eng::MeshRenderer>(), nullptr);
            EXPECT_FALSE(block->get<eng::MeshRenderer>()->castsShadows);
        }
        EXPECT_EQ(before, sky.blocks) << t.name;
        EXPECT_EQ(after, sky.blocks) << t.name;
    }
}

// One row of the bad-input table: an edit that spoils a good theme, the line it must produce and
// whether the theme survives. The description in "what" also becomes the test's name.
struct BadField {
    const char* what;
    std::function<void(ThemeContent&)> edit;
    std::string line; // the log line names theme, mission and field
    bool playable;    // mended and registered, or kept off the level page
};

// The fixture holds nothing of its own; each row of the table below runs the test once with a new
// world.
class ThemeKitBadInput : public ::testing::TestWithParam<BadField> {};

TEST_P(ThemeKitBadInput, IsReportedInOneLineAndMendedOrRefused) {
    const BadField& c = GetParam();
    eng::World w;
    scenes::registerScenes(w);
    scenes::addSounds(w.audio());
    const bool registered = scenes::registerTheme(w, broken(c.edit));
    // One flag stands for both results: registerTheme returns it, and the scene exists only when
    // it is true.
    EXPECT_EQ(registered, c.playable);
    EXPECT_EQ(linesNaming(w.log(), c.line), 1u) << c.what;
    EXPECT_EQ(w.hasScene("ThemeBroken"), c.playable);
    if (c.playable) {
        // The mended mission builds and its kill target can be reached.
        ASSERT_TRUE(w.loadSceneNow("ThemeBroken"));
        EXPECT_TRUE(GameManager::instance.live());
    }
}

// Indexes in the edits count from 0 and missions in the log from 1, so missions[2] is reported as
// mission 3. Mission 0 stands for the theme as a whole, as when a mission is missing. A path cut
// to one point can be mended, but an empty path gets the theme refused.
INSTANTIATE_TEST_SUITE_P(
    Tables, ThemeKitBadInput,
    ::testing::Values(BadField{"no start position",
                               [](ThemeContent& t) { t.missions[2].playerPosition.reset(); },
                               "Content ThemeBroken mission 3 field playerPosition", false},
                      BadField{"a walker path with one point",
                               [](ThemeContent& t) { t.missions[1].walkers[1].path.resize(1); },
                               "Content ThemeBroken mission 2 field walkers.path", true},
                      BadField{"a walker with no path",
                               [](ThemeContent& t) { t.missions[0].walkers[0].path.clear(); },
                               "Content ThemeBroken mission 1 field walkers.path", false},
                      BadField{"a spawner with no spawn points",
                               [](ThemeContent& t) { t.missions[3].cell->spawnPoints.clear(); },
                               "Content ThemeBroken mission 4 field cell.spawnPoints", true},
                      BadField{"a kill target above the enemies placed",
                               [](ThemeContent& t) { t.missions[4].targetKills = 40; },
                               "Content ThemeBroken mission 5 field targetKills", true},
                      BadField{"a mission missing from the theme",
                               [](ThemeContent& t) { t.missions.pop_back(); },
                               "Content ThemeBroken mission 0 field missions", false}),
    [](const ::testing::TestParamInfo<BadField>& info) {
        // GoogleTest wants a unique name without spaces or punctuation for each row, so only
        // letters and digits are kept: "no start position" becomes "nostartposition". Two
        // descriptions that differ only in spacing would clash.
        std::string n;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
        return n;
    });

TEST(ThemeKit, AKillTargetAboveTheHostilesComesDownToThem) {
    ThemeContent t = broken([](ThemeContent& c) { c.missions[4].targetKills = 40; });
    // The returned reports are not needed here; what matters is that the call lowers the target in
    // t itself, from 40 to 5 + 2 + 1 = 8.
    scenes::checkTheme(t);
    EXPECT_EQ(t.missions[4].targetKills, 8) << "five soldiers, two gunmen and the bomber";
}

TEST(ThemeKit, ASpawnerWithNoPointsSendsItsSoldiersFromRoundTheCell) {
    eng::World w;
    scenes::registerScenes(w);
    ASSERT_TRUE(scenes::registerTheme(
        w, broken([](ThemeContent& c) { c.missions[3].cell->spawnPoints.clear(); })));
    // Level numbers run on across the themes in fives, so 9 falls on index (9 - 1) % 5 = 3, the
    // mission whose spawn points were cleared.
    w.store().setInt("SelectedLevel", 9);
    ASSERT_TRUE(w.loadSceneNow("ThemeBroken"));
    auto* spawner = w.findFirst<kits::EnemySpawner>(true);
    ASSERT_NE(spawner, nullptr);
    // The table gave no points, so both of these come from the mending.
    EXPECT_EQ(spawner->spawnPoints.size(), 2u);
}

TEST(ThemeKit, AMistypedAmbientLoopFallsBackToTheWindWithALogLine) {
    eng::World w;
    scenes::registerScenes(w);
    // The sounds go in as well, because this test looks at the clip that the ambience ends up
    // with.
    scenes::addSounds(w.audio());
    ASSERT_TRUE(scenes::registerTheme(
        w, broken([](ThemeContent& c) { c.ambientSound = "HarbourAmbeint"; })));
    ASSERT_TRUE(w.loadSceneNow("ThemeBroken"));
    // Counted after the load, so registering and building the scene together may say it only once.
    // Mission 0 marks a field that belongs to the whole theme.
    EXPECT_EQ(w.log().count("Content ThemeBroken mission 0 field ambientSound"), 1u);
    eng::Object* ambience = w.find("Ambience");
    ASSERT_NE(ambience, nullptr);
    auto* src = ambience->get<eng::AudioSource>();
    ASSERT_NE(src, nullptr);
    ASSERT_NE(src->clip, nullptr);
    // The copied theme is the harbour one, so finding the desert loop here shows that the fallback
    // was used and not the theme's own sound.
    EXPECT_EQ(src->clip->name, scenes::sound::desertAmbient);
}

TEST(ThemeKit, APersonKindWithNoLookIsSaidOnceAndDrawnPlain) {
    eng::World w;
    scenes::registerScenes(w);
    scenes::addSounds(w.audio());
    // The cast gives the first walker a kind that has no look. The theme must still register,
    // since a plain figure can stand in.
    ASSERT_TRUE(scenes::registerTheme(w, broken([](ThemeContent& c) {
                                          c.missions[0].walkers[0].kind =
                                              static_cast<scenes::WalkerPlacement::Kind>(7);
                                      })));
    // Level 1 is index 0, the mission whose first walker was changed.
    w.store().setInt("SelectedLevel", 1);
    ASSERT_TRUE(w.loadSceneNow("ThemeBroken"));
    EXPECT_EQ(w.log().count("Person kind 7 has no look; drawn in plain clothes"), 1u);
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->CurLevelObj.get(), nullptr);
    std::vector<HumanController*> walkers;
    gm->CurLevelObj->collectInChildren(walkers, true);
    ASSERT_FALSE(walkers.empty());
    const eng::Object& person = walkers.front()->object();
    // rfind with position 0 can match only at the very start, so this asks whether the name begins
    // with "Person".
    EXPECT_EQ(person.name().rfind("Person", 0), 0u) << person.name();
    // A whole figure, not an invisible one: its body parts are drawn.
    std::vector<eng::MeshRenderer*> parts;
    person.collectInChildren(parts, true);
    // A part counts only if it is visible and has a mesh; at least ten are needed for a whole
    // figure.
    int shown = 0;
    for (const auto* r : parts)
        shown += r->visible && r->mesh != nullptr;
    EXPECT_GE(shown, 10);
}

TEST(ThemeKit, ARefusedThemeShowsNotAvailableOnTheLevelPage) {
    // Every set has its theme now: this world holds the harbour only.
    eng::World w;
    // Only "Theme2" is registered here, without registerScenes, so "Theme5" is truly absent from
    // this world.
    ASSERT_TRUE(scenes::registerTheme(w, scenes::theme2Content()));
    EXPECT_TRUE(w.hasScene("Theme2"));
    EXPECT_FALSE(w.hasScene("Theme5"));
    // The level page's own check: a theme scene that is not registered stays on the page.
    EXPECT_FALSE(LevelSelection::startLevel(w, nullptr, 21, 5, false));
    // Level 21 is the first of the fifth set, which is why the line names "Theme5".
    EXPECT_EQ(w.log().count("Level 21: Theme5 is not built; staying"), 1u);
}

TEST(ThemeKit, OneBrokenMissionKeepsItsWholeThemeOffTheLevelPageAndTheOthersPlay) {
    eng::World w;
    // This "Loading" does nothing, so once a level starts the world stays there and the test can
    // see both the scene and its target.
    w.registerScene("Loading", [](eng::SceneBuild&) {});
    w.registerScene("LevelSelection", scenes::buildLevelSelection);
    ThemeContent desert = scenes::theme3Content();
    // Index 2 of the third theme is level 2 * 5 + 3 = 13 on the level page, but the log counts
    // within the theme and calls it mission 3.
    desert.missions[2].playerPosition.reset(); // mission 13 cannot start
    ASSERT_TRUE(scenes::registerTheme(w, scenes::theme2Content()));
    // The refused theme is registered between two good ones, so the test also shows that a refusal
    // does not stop the next theme.
    EXPECT_FALSE(scenes::registerTheme(w, desert));
    ASSERT_TRUE(scenes::registerTheme(w, scenes::theme4Content()));
    EXPECT_EQ(w.log().count("Content Theme3 mission 3 field playerPosition"), 1u);

    // Twenty unlocked levels cover all those tapped below, so a refusal cannot come from a locked
    // button.
    w.store().setInt("LevelsUnlocked", 20);
    ASSERT_TRUE(w.loadSceneNow("LevelSelection"));
    w.advanceFor(1.2f); // past the level page's loading page
    LevelSelection* screen = LevelSelection::instance.get();
    ASSERT_NE(screen, nullptr);
    // The set of missions 11 to 15; the first tap lands in the frame the set comes on screen,
    // before its buttons' start steps.
    screen->ChangeSet(-1);
    // Sets count from 0, so set 2 holds levels 11 to 15. The page opened on set 3, where level 20
    // lies, and went back one.
    ASSERT_EQ(screen->curSet(), 2);
    // The message may be unset, so its object is taken only if it is there and the next line stops
    // the test if not.
    eng::Object* message = screen->MessageText ? &screen->MessageText->object() : nullptr;
    ASSERT_NE(message, nullptr);
    // Only mission 13 is broken, yet all five levels must be refused, because the theme is one
    // scene and that scene was never registered.
    for (int level = 11; level <= 15; ++level) {
        SCOPED_TRACE(level);
        testutil::tapOn(w, "Level (" + std::to_string(level) + ")");
        w.advance(0.05f);
        EXPECT_EQ(w.sceneName(), "LevelSelection");
        EXPECT_TRUE(message->activeSelf());
        EXPECT_EQ(message->get<eng::Label>()->text(), "This mission area is not available yet");
        // The level number is part of the line, so each tap must add exactly one line of its own.
        EXPECT_EQ(w.log().count("Level " + std::to_string(level) + ": Theme3 is not built"), 1u);
    }
    EXPECT_NE(w.store().getInt("SelectedLevel"), 13) << "nothing is stored for a refused level";
    // One set on is levels 16 to 20, whose theme registered without trouble, so this tap must
    // leave the page.
    screen->ChangeSet(1);
    testutil::tapOn(w, "Level (16)");
    w.advance(0.05f);
    EXPECT_EQ(w.sceneName(), "Loading");
    // The level page passes the wanted scene on through this static, and "Loading" is shown in
    // between.
    EXPECT_EQ(Loading::LevelToLoad, "Theme4");
    // The static outlives this world, so it is put back to "Menu"; otherwise a later test that
    // loads "Loading" in the same process would begin with "Theme4" as its target.
    Loading::LevelToLoad = "Menu";
}
