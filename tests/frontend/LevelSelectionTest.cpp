// Level selection: which levels show open and highlighted for a stored count, level numbers
// from button names, the level sets, the play button's choice, starting a level, a theme
// scene that is not built, and the loading page of the level page.
#include "frontend/LevelSelection.h"
#include "TapOn.h"
#include "frontend/LevelButton.h"
#include "frontend/Loading.h"

#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "progress/ProgressKeys.h"
#include "scenes/LevelSelectionScene.h"
#include "scenes/ThemeCards.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// A level selection scene of `sets` sets of five "Level (n)" buttons. The sets are made last
// first, so the order objects are found in is not the level order. Every set is shown unless
// `onlyFirstSetShown`, as the real scene does.
struct Levels : ::testing::Test {
    // The scenes a test can leave for are registered with empty builders, so a load by name
    // succeeds and the test can read which scene it ended in. The LevelSelection builder calls
    // build() at load time, so a test can change the fixture's fields up to the moment it calls
    // open().
    Levels() {
        Loading::LevelToLoad = "Menu";
        world.registerScene("Loading", [](eng::SceneBuild&) {});
        world.registerScene("WeaponSelection", [](eng::SceneBuild&) {});
        world.registerScene("Theme1", [](eng::SceneBuild&) {});
        world.registerScene("Theme2", [](eng::SceneBuild&) {});
        world.registerScene("Theme3", [](eng::SceneBuild&) {});
        world.registerScene("LevelSelection", [this](eng::SceneBuild& b) { build(b.world()); });
    }
    // LevelToLoad is static and outlives the fixture's world, so it is put back to keep a theme
    // chosen here from reaching the next test.
    ~Levels() override { Loading::LevelToLoad = "Menu"; }

    // Runs on each load of the scene, so a test that opens it several times gets fresh pointers in
    // screen and buttons. Pointers kept from an earlier load must not be used.
    void build(eng::World& w) {
        buttons.assign(static_cast<std::size_t>(sets * 5), nullptr);
        // The component is added first and its fields are filled in below, so whatever it reads
        // from them at start must be read after build() has returned.
        screen = &w.create("LevelSelection").add<LevelSelection>();
        std::vector<eng::Object*> setObjects(static_cast<std::size_t>(sets));
        for (int s = sets - 1; s >= 0; --s) {
            auto& set = w.create("LevelSet" + std::to_string(s + 1));
            setObjects[static_cast<std::size_t>(s)] = &set;
            for (int i = 5; i >= 1; --i) {
                // Levels count from 1 and sets from 0. With eight sets the first button made is s
                // = 7, i = 5, level 40, and the last is s = 0, i = 1, level 1.
                const int level = s * 5 + i;
                auto& o = w.create("Level (" + std::to_string(level) + ")", &set);
                auto& b = o.add<LevelButton>();
                b.ThemeToLoad = themeOf(level);
                b.LevelText = &w.create("LevelText", &o).add<eng::Label>("", 24.f);
                b.unlockBtn = &w.create("unlockBtn", &o);
                // Starts hidden, so an open level in a test means that the code under test
                // switched this on. The highlight below is not switched off here, so a dark one
                // shows that the code put it out.
                b.unlockBtn->setActive(false);
                auto& highlight = w.create("ActiveBtn", &o);
                highlight.setTag("ActiveBtn");
                b.ActiveBtn = &highlight;
                buttons[static_cast<std::size_t>(level - 1)] = &b;
            }
            set.setActive(!onlyFirstSetShown || s == 0);
        }
        // The sets were made last first but are handed over in ascending order, so LevelSets[0]
        // holds levels 1 to 5 and an index into it equals the set number the tests compare with.
        for (eng::Object* set : setObjects)
            screen->LevelSets.emplace_back(set);
        screen->LevelSelPanel = &w.create("LevelSelPanel");
        screen->ModeSelection = &w.create("ModeSelection");
        screen->EnvironmentSel = &w.create("EnvironmentSel");
        screen->LoadingPage = &w.create("LoadingPage");
        screen->LoadingPage->setActive(false);
        // Without this option the two button handles stay unset, so the other tests of this
        // fixture also run the screen without set buttons.
        if (withSetButtons) {
            for (const char* name : {"PrevSet", "NextSet"}) {
                auto& b = w.create(name);
                b.add<eng::Button>();
                w.create("Text", &b).add<eng::Label>("<", 24.f);
                (std::string(name) == "PrevSet" ? screen->PrevSetBtn : screen->NextSetBtn) = &b;
            }
        }
        screen->ShowNewestSet = showNewestSet;
        auto& message = w.create("MessageText");
        screen->MessageText = &message.add<eng::Label>("", 24.f);
        // Hidden at the start, so a visible message later proves that the screen turned it on.
        message.setActive(false);
    }
    // The default gives five levels to a theme: level 5 gives (5 - 1) / 5 + 1 = 1 and level 6
    // gives 2. Just Theme1 to Theme3 are registered, so with this default levels 16 and up name a
    // scene that is not built.
    std::function<int(int)> themeOf = [](int level) { return (level - 1) / 5 + 1; };

    // The count is stored before the load because the screen reads it at start. An empty optional
    // leaves the key missing, as on a first run. The short advance runs a frame so that active
    // objects have started before a test looks at them.
    void open(std::optional<int> unlocked) {
        if (unlocked) progress::setLevelsUnlocked(world.store(), *unlocked);
        ASSERT_TRUE(world.loadSceneNow("LevelSelection"));
        world.advance(0.1f);
    }
    LevelButton& button(int level) { return *buttons[static_cast<std::size_t>(level - 1)]; }
    void tap(int level) { button(level).onPointerClick(eng::PointerEvent{}); }
    // Reads the object's own flag, not that of its parents, so the answer is also meaningful for a
    // button in a hidden set. The same holds for lit().
    bool open_(int level) { return button(level).unlockBtn->activeSelf(); }
    bool lit(int level) { return button(level).ActiveBtn->activeSelf(); }
    // Returns indexes from 0, so {2} stands for levels 11 to 15. Tests compare the whole list,
    // which also proves that no second set is left on.
    std::vector<int> shownSets() {
        std::vector<int> out;
        for (std::size_t i = 0; i < screen->LevelSets.size(); ++i)
            if (screen->LevelSets[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    // Counts lines that contain the text, not occurrences. The match is by substring, so a search
    // ending in 1 would also count a line that goes on with 12.
    int logCount(const std::string& part) {
        int n = 0;
        for (auto& l : world.log().lines())
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    int stored(std::string_view key) { return world.store().getInt(key); }

    eng::World world;
    int sets = 8;
    bool onlyFirstSetShown = false;
    bool showNewestSet = false;
    bool withSetButtons = false;
    // Neither this nor the button pointers own anything: the objects belong to the world. Tests
    // read them before the frame that changes the scene.
    LevelSelection* screen = nullptr;
    std::vector<LevelButton*> buttons;
};

struct OutcomeCase {
    const char* name;
    std::optional<int> stored;
    int unlocked;
    // Counted from 0 and kept within the eight sets: 12 gives (12 - 1) / 5 = 2, while 41 would
    // give 8 and is held at 7.
    int curSet;
    int finalWon = 0; // stored "FinalLevelWon"; 0: key missing
    int lit = -1;     // the one highlighted level, 0 for none; -1: the unlocked count
};

class LevelOutcomes : public Levels, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(LevelOutcomes, OpenBelowAndAtTheCountHighlightOnlyAtIt) {
    const OutcomeCase& c = GetParam();
    // The mark must be in the store before the scene opens, like the count, since the buttons have
    // settled their highlights by the time open() returns.
    if (c.finalWon) progress::setFinalLevelWon(world.store(), c.finalWon);
    open(c.stored);
    // With a count of 41 or 300 the expected level lies past the last button, so the loop below
    // expects no highlight at all.
    const int litLevel = c.lit < 0 ? c.unlocked : c.lit;
    EXPECT_EQ(stored("LevelsUnlocked"), c.unlocked);
    EXPECT_EQ(screen->LevelsUnlocked, c.unlocked);
    EXPECT_EQ(screen->curSet(), c.curSet);
    for (int level = 1; level <= 40; ++level) {
        EXPECT_EQ(open_(level), level <= c.unlocked) << level;
        EXPECT_EQ(lit(level), level == litLevel) << level;
        EXPECT_EQ(button(level).LevelNum, level);
        EXPECT_EQ(button(level).LevelText->text(), std::to_string(level));
    }
    // The count is logged once for the screen, while the second text appears forty times, as many
    // times as there are buttons.
    EXPECT_EQ(logCount("Unlocked" + std::to_string(c.unlocked)), 1);
    EXPECT_EQ(logCount("unlockedlevels" + std::to_string(c.unlocked)), 40);
}

// The last argument turns the name field into the test's name. GoogleTest needs these to be unique
// and made of letters, digits or underscores, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelOutcomes,
    ::testing::Values(OutcomeCase{"FirstRun", std::nullopt, 1, 0}, OutcomeCase{"Five", 5, 5, 0},
                      OutcomeCase{"Six", 6, 6, 1}, OutcomeCase{"Twelve", 12, 12, 2},
                      OutcomeCase{"Forty", 40, 40, 7}, OutcomeCase{"PastTheLast", 41, 41, 7},
                      OutcomeCase{"FarPast", 300, 300, 7},
                      // The last mission won: every open level is played, none is next.
                      OutcomeCase{"FortyWon", 40, 40, 7, 40, 0},
                      // A won mark that is not the newest open level leaves it to win.
                      OutcomeCase{"WonMarkBelowTheCount", 12, 12, 2, 11},
                      OutcomeCase{"WonMarkAboveTheCount", 12, 12, 2, 40}),
    [](const auto& info) { return std::string(info.param.name); });

// Positions count from 0: in "Level (12)" the 1 is at 7 and the 2 at 8. The text before them is
// not checked, and neither is what follows. A closing bracket at 8 ends a one-digit number, but
// another character there, as in "1x", gives no number.
TEST(LevelButtonName, TheNumberStandsAtPositionsSevenAndEight) {
    struct Case {
        const char* name;
        std::optional<int> level;
    } cases[] = {
        {"Level (3)", 3},
        {"Level (12)", 12},
        {"Level (40)", 40},
        {"xxxxxxx3)", 3},
        {"abcdefg12", 12},
        {"Level (9)  ", 9},
        {"Level (", {}},
        {"Level (x)", {}},
        {"Level (1x)", {}},
        {"short", {}},
        {"", {}},
        // Decimal digits only: no sign, and a leading zero is not octal.
        {"Level (-1)", {}},
        {"Level (+1)", {}},
        {"Level (08)", 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelButton::levelNumberOf(c.name), c.level) << c.name;
}

TEST_F(Levels, ChangeSetClampsAtBothEnds) {
    open(41);
    ASSERT_EQ(screen->curSet(), 7);
    screen->ChangeSet(1);
    EXPECT_EQ(screen->curSet(), 7);
    EXPECT_EQ(shownSets(), std::vector<int>{7});
    // Ten steps back from set 7 are three more than needed, so the last ones press against the
    // lower end.
    for (int i = 0; i < 10; ++i)
        screen->ChangeSet(-1);
    EXPECT_EQ(screen->curSet(), 0);
    EXPECT_EQ(shownSets(), std::vector<int>{0});
}

// The current set comes from the count and not from what is on screen: 12 gives set 2, so one step
// forward shows set 3 although set 0 was visible.
TEST_F(Levels, TwelveWhileTheSceneShowsSetZeroMovesOnFromSetTwo) {
    onlyFirstSetShown = true;
    open(12);
    EXPECT_EQ(shownSets(), std::vector<int>{0}) << "start leaves the scene's choice on screen";
    screen->ChangeSet(1);
    EXPECT_EQ(shownSets(), std::vector<int>{3});
}

// Three sets hold 15 levels, so a count of 41 is held at index 2. A step of -5 would reach -3 and
// stops at 0, which shows that steps larger than one are clamped too.
TEST_F(Levels, FewerSetsKeepTheIndexWithinThem) {
    sets = 3;
    open(41);
    EXPECT_EQ(screen->curSet(), 2);
    screen->ChangeSet(1);
    EXPECT_EQ(shownSets(), std::vector<int>{2});
    screen->ChangeSet(-5);
    EXPECT_EQ(shownSets(), std::vector<int>{0});
}

TEST_F(Levels, HiddenSetsShowTheirStateWhenTheyComeOnScreen) {
    onlyFirstSetShown = true;
    open(7);
    EXPECT_FALSE(open_(7)) << "not started while hidden";
    screen->ChangeSet(1); // from set 1 (levels 6-10) to set 2
    screen->ChangeSet(-1);
    ASSERT_EQ(shownSets(), std::vector<int>{1});
    // Buttons that come on screen for the first time start in the next frame, so their state can
    // be read only after this advance.
    world.advance(0.1f);
    EXPECT_TRUE(open_(6));
    EXPECT_TRUE(open_(7));
    EXPECT_TRUE(lit(7));
    EXPECT_FALSE(open_(8));
}

// Level 40 is made first, yet its highlight must stand last, because index level - 1 is how a
// highlight is found. Seven of the eight sets are hidden here, and their highlights must be in the
// list as well.
TEST_F(Levels, TheHighlightsAreInLevelOrderWhateverTheOrderTheyWereMadeIn) {
    onlyFirstSetShown = true;
    open(1);
    ASSERT_EQ(screen->ActiveBtns.size(), 40u);
    for (int level = 1; level <= 40; ++level)
        EXPECT_EQ(screen->ActiveBtns[static_cast<std::size_t>(level - 1)].get(),
                  button(level).ActiveBtn.get())
            << level;
}

TEST_F(Levels, ThePlayButtonPlaysTheNewestLevelWithItsButtonsTheme) {
    // Level 4 would have theme 1 by the default rule. Giving it 3 shows that the play button takes
    // the theme from the level's button and does not work it out from the number.
    themeOf = [](int level) { return level == 4 ? 3 : 1; };
    open(4);
    screen->GotoLevel();
    EXPECT_EQ(stored("SelectedLevel"), 4);
    EXPECT_EQ(Loading::LevelToLoad, "Theme3");
    EXPECT_EQ(screen->themeToLoad(), 3);
    // The play button stores the level but not the theme, unlike a tap on a level button, which
    // stores both.
    EXPECT_FALSE(world.store().hasKey("SelectedTheme"));
    // The scene changes during the next advance, so the checks above still see the selection
    // screen.
    world.advance(0.1f);
    EXPECT_EQ(world.sceneName(), "Loading");
}

// Level 13 sits in set 2, which is inactive here, so the search for its button must include hidden
// objects.
TEST_F(Levels, ThePlayButtonFindsTheNewestLevelInAHiddenSet) {
    onlyFirstSetShown = true;
    open(13);
    screen->GotoLevel();
    EXPECT_EQ(stored("SelectedLevel"), 13);
    EXPECT_EQ(Loading::LevelToLoad, "Theme3");
}

// A count of 41 has no button of its own, so the choice falls back to level 40. Its theme differs
// from that of the others, which proves that button 40 was the one read.
TEST_F(Levels, AfterTheLastLevelIsWonThePlayButtonPlaysTheLastLevel) {
    themeOf = [](int level) { return level == 40 ? 2 : 1; };
    open(41);
    screen->GotoLevel();
    EXPECT_EQ(stored("SelectedLevel"), 40);
    EXPECT_EQ(Loading::LevelToLoad, "Theme2");
    world.advance(0.1f);
    EXPECT_EQ(world.sceneName(), "Loading");
}

// With the flag set, the play button goes straight to loading with whatever LevelToLoad already
// holds, here Theme2, and leaves the store alone.
TEST_F(Levels, WithLevelBtnPressedThePlayButtonLoadsWithoutChoosing) {
    open(3);
    Loading::LevelToLoad = "Theme2";
    screen->levelBtnPressed = true;
    screen->GotoLevel();
    EXPECT_FALSE(world.store().hasKey("SelectedLevel"));
    EXPECT_EQ(Loading::LevelToLoad, "Theme2");
    world.advance(0.1f);
    EXPECT_EQ(world.sceneName(), "Loading");
}

struct LoadCase {
    int level;
    const char* scene; // nullptr: nothing happens
};

class LoadLevelByNumber : public Levels, public ::testing::WithParamInterface<LoadCase> {};

// LoadLevel has its own split of levels into themes: 12 loads Theme2, although the button of level
// 12 carries theme (12 - 1) / 5 + 1 = 3. Level 13 is refused even though the store says 40 by
// then, because the limit is the 12 read when the screen started.
TEST_P(LoadLevelByNumber, UpToTheCountReadAtStart) {
    open(12);
    progress::setLevelsUnlocked(world.store(), 40); // read at start only
    screen->LoadLevel(GetParam().level);
    world.advance(0.1f);
    if (GetParam().scene) {
        EXPECT_EQ(stored("SelectedLevel"), GetParam().level);
        EXPECT_EQ(Loading::LevelToLoad, GetParam().scene);
        EXPECT_EQ(world.sceneName(), "Loading");
    } else {
        EXPECT_FALSE(world.store().hasKey("SelectedLevel"));
        EXPECT_EQ(world.sceneName(), "LevelSelection");
    }
    EXPECT_FALSE(world.store().hasKey("SelectedTheme"));
}

INSTANTIATE_TEST_SUITE_P(Levels, LoadLevelByNumber,
                         ::testing::Values(LoadCase{1, "Theme1"}, LoadCase{5, "Theme1"},
                                           LoadCase{6, "Theme2"}, LoadCase{12, "Theme2"},
                                           LoadCase{13, nullptr}));

TEST_F(Levels, TappingAnOpenLevelStoresItAndItsThemeAndOpensLoading) {
    open(8);
    tap(7);
    // Level 8 was lit on opening as the newest one, so the tap has to move the highlight back to
    // 7.
    EXPECT_TRUE(lit(7));
    EXPECT_FALSE(lit(8)) << "every other highlight goes out";
    EXPECT_EQ(stored("SelectedLevel"), 7);
    EXPECT_EQ(stored("SelectedTheme"), 2);
    EXPECT_EQ(Loading::LevelToLoad, "Theme2");
    world.advance(0.1f);
    EXPECT_EQ(world.sceneName(), "Loading");
}

TEST_F(Levels, TappingALockedLevelOnlyPutsTheHighlightsOut) {
    open(3);
    ASSERT_TRUE(lit(3));
    // Level 4 is the first locked one. The tap puts out the highlight of level 3 as well and
    // lights nothing in its place.
    tap(4);
    for (int level = 1; level <= 40; ++level)
        EXPECT_FALSE(lit(level)) << level;
    EXPECT_FALSE(world.store().hasKey("SelectedLevel"));
    world.advance(0.1f);
    EXPECT_EQ(world.sceneName(), "LevelSelection");
}

TEST_F(Levels, ATapOnALockedLevelSaysWhichMissionUnlocksIt) {
    open(7);
    // Cleared so that the count below covers just what the tap logs and not the lines written
    // while the scene started.
    world.log().clear();
    tap(9);
    ASSERT_TRUE(screen->MessageText->object().activeSelf());
    EXPECT_EQ(screen->MessageText->text(), "Mission 9 is locked. Win mission 8 to unlock it.");
    EXPECT_EQ(logCount("Level 9 is locked"), 1);
    // A second tap while the first message is still up replaces its text at once instead of
    // waiting for it to end.
    tap(8);
    EXPECT_EQ(screen->MessageText->text(), "Mission 8 is locked. Win mission 7 to unlock it.");
    world.advanceFor(3.f);
    EXPECT_FALSE(screen->MessageText->object().activeSelf()) << "the line goes away";
    EXPECT_FALSE(world.store().hasKey("SelectedLevel"));
    EXPECT_EQ(world.sceneName(), "LevelSelection");
}

// With the scene's choice to open on the newest level's set, that set is the one on screen
// from the start; the set buttons are off at the ends they cannot move past, dimmed.
TEST_F(Levels, TheNewestLevelsSetOpensAndTheSetButtonsStopAtTheEnds) {
    struct Case {
        int unlocked;
        int set;
    };
    onlyFirstSetShown = true;
    showNewestSet = true;
    withSetButtons = true;
    // The scene is loaded again for each case in the same world, with the new count stored first.
    // Counts of 40 and 300 both end at set 7.
    for (const Case c : {Case{1, 0}, Case{12, 2}, Case{40, 7}, Case{300, 7}}) {
        SCOPED_TRACE(c.unlocked);
        open(c.unlocked);
        EXPECT_EQ(shownSets(), std::vector<int>{c.set});
        world.advance(0.1f);
        // Past 40 there is no next level to highlight, so the check on the highlight applies to
        // counts up to 40.
        EXPECT_TRUE(lit(std::min(c.unlocked, 40)) || c.unlocked > 40);
        auto on = [](const eng::Handle<eng::Object>& b) {
            return b->get<eng::Button>()->interactable();
        };
        auto captionAlpha = [](const eng::Handle<eng::Object>& b) {
            return b->getInChildren<eng::Label>()->alpha();
        };
        // In the middle, as with set 2, both buttons work. At set 0 just the way back is off, and
        // at set 7 just the way forward.
        EXPECT_EQ(on(screen->PrevSetBtn), c.set > 0);
        EXPECT_EQ(on(screen->NextSetBtn), c.set < 7);
        EXPECT_EQ(captionAlpha(screen->PrevSetBtn) < 1.f, c.set == 0) << "dimmed when off";
        EXPECT_EQ(captionAlpha(screen->NextSetBtn) < 1.f, c.set == 7);
    }
    // From set 0, one step leaves the lower end, which must turn the back button on again at full
    // strength. Six more steps reach set 7, where the other button goes off.
    open(1);
    screen->ChangeSet(1);
    EXPECT_TRUE(screen->PrevSetBtn->get<eng::Button>()->interactable());
    EXPECT_EQ(screen->PrevSetBtn->getInChildren<eng::Label>()->alpha(), 1.f);
    for (int i = 0; i < 6; ++i)
        screen->ChangeSet(1);
    EXPECT_EQ(shownSets(), std::vector<int>{7});
    EXPECT_FALSE(screen->NextSetBtn->get<eng::Button>()->interactable());
    EXPECT_TRUE(screen->PrevSetBtn->get<eng::Button>()->interactable());
}

TEST_F(Levels, ALevelWhoseThemeIsNotBuiltSaysSoAndStays) {
    // No scene named Theme9 is registered, while the other levels use Theme1, so just level 2
    // cannot start.
    themeOf = [](int level) { return level == 2 ? 9 : 1; };
    open(5);
    tap(2);
    EXPECT_TRUE(screen->MessageText->object().activeSelf());
    EXPECT_FALSE(screen->MessageText->text().empty());
    EXPECT_EQ(logCount("Theme9 is not built"), 1);
    // The missing scene is noticed before anything is stored, so a refused tap leaves no half-made
    // choice behind.
    EXPECT_FALSE(world.store().hasKey("SelectedLevel"));
    EXPECT_FALSE(world.store().hasKey("SelectedTheme"));
    world.advance(0.1f);
    EXPECT_EQ(world.sceneName(), "LevelSelection");
    world.advanceFor(3.f);
    EXPECT_FALSE(screen->MessageText->object().activeSelf()) << "the line goes away";
    // A working level still starts afterwards.
    tap(3);
    world.advance(0.1f);
    EXPECT_EQ(world.sceneName(), "Loading");
}

TEST_F(Levels, ThePlayButtonWithAMissingThemeStaysToo) {
    themeOf = [](int) { return 7; };
    open(2);
    screen->GotoLevel();
    world.advance(0.1f);
    EXPECT_EQ(world.sceneName(), "LevelSelection");
    EXPECT_EQ(logCount("Theme7 is not built"), 1);
    EXPECT_TRUE(screen->MessageText->object().activeSelf());
    // Still the value set by the fixture, so the refusal left the scene to load untouched.
    EXPECT_EQ(Loading::LevelToLoad, "Menu");
    // LoadLevel names its own theme, which is built: the refusal did not block the screen.
    screen->LoadLevel(1);
    world.advance(0.1f);
    EXPECT_EQ(world.sceneName(), "Loading");
}

TEST_F(Levels, TheFirstWayOutWinsOverLaterTapsInTheSameFrame) {
    open(8);
    tap(7);
    screen->Back();
    screen->GotoLevel();
    // The play button would have stored 8, the newest level, so the 7 shows that its call had no
    // effect. The log has one ignored line for Back and one for GotoLevel.
    EXPECT_EQ(stored("SelectedLevel"), 7);
    EXPECT_EQ(logCount("ignored"), 2);
    world.advance(0.1f);
    EXPECT_EQ(world.sceneName(), "Loading");
}

TEST_F(Levels, BackGoesToTheShop) {
    open(1);
    screen->Back();
    world.advance(0.1f);
    EXPECT_EQ(world.sceneName(), "WeaponSelection");
}

TEST_F(Levels, TheLoadingPageCoversTheFirstSecond) {
    open(1);
    EXPECT_TRUE(screen->LoadingPage->activeSelf());
    EXPECT_TRUE(screen->LevelSelPanel->activeSelf());
    EXPECT_FALSE(screen->ModeSelection->activeSelf());
    EXPECT_FALSE(screen->EnvironmentSel->activeSelf());
    // open() has already run 0.1 s, so this brings the total to 0.9 s, just short of the second.
    // The next 0.2 s bring it to 1.1 s, past the end.
    world.advanceFor(0.8f, 0.1f);
    EXPECT_TRUE(screen->LoadingPage->activeSelf());
    world.advanceFor(0.2f, 0.1f);
    EXPECT_FALSE(screen->LoadingPage->activeSelf());
    EXPECT_TRUE(screen->LevelSelPanel->activeSelf());

    // Going to the level selection again brings the loading page back, while the two calls after
    // it must leave their panels closed.
    screen->GotoLevelsel();
    EXPECT_TRUE(screen->LoadingPage->activeSelf());
    screen->GotoEnvirment();
    screen->GotoModel();
    EXPECT_FALSE(screen->ModeSelection->activeSelf());
    EXPECT_FALSE(screen->EnvironmentSel->activeSelf());
}

TEST_F(Levels, TheLoadingPageWaitsInScaledTime) {
    open(1);
    world.setTimeScale(0.f);
    // Two seconds of frames at scale 0 add nothing to the page's wait. Once the scale is 1 again,
    // 1.1 s is enough to finish the second.
    world.advanceFor(2.f, 0.1f);
    EXPECT_TRUE(screen->LoadingPage->activeSelf());
    world.setTimeScale(1.f);
    world.advanceFor(1.1f, 0.1f);
    EXPECT_FALSE(screen->LoadingPage->activeSelf());
}

// The real level selection scene: 40 buttons named and themed by the level, reachable by
// name, and big enough for a thumb.
struct LevelScene : ::testing::Test {
    LevelScene() {
        Loading::LevelToLoad = "Menu";
        world.registerScene("LevelSelection", scenes::buildLevelSelection);
        world.registerScene("Loading", [](eng::SceneBuild&) {});
        world.registerScene("Theme1", [](eng::SceneBuild&) {});
    }
    ~LevelScene() override { Loading::LevelToLoad = "Menu"; }
    // Runs n frames of 0.05 s, so 30 frames make 1.5 s. Input is moved to a new frame before each
    // advance, which the taps sent through it rely on.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.input().beginFrame();
            world.advance(0.05f);
        }
    }
    eng::World world;
};

TEST_F(LevelScene, FortyButtonsInEightSetsWithTheThemeOfTheirLevel) {
    // In the background, as the shop opens it.
    world.loadSceneAsync("LevelSelection");
    // The load finishes after some frames, not at once. The limit of 20 makes a load that never
    // ends fail at the assertion below instead of hanging the run.
    for (int i = 0; i < 20 && world.sceneName() != "LevelSelection"; ++i)
        frames(1);
    ASSERT_EQ(world.sceneName(), "LevelSelection");
    frames(1);
    LevelSelection* screen = LevelSelection::instance.get();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->LevelSets.size(), 8u);
    ASSERT_EQ(screen->ActiveBtns.size(), 40u);
    for (int level = 1; level <= 40; ++level) {
        eng::Object* highlight = screen->ActiveBtns[static_cast<std::size_t>(level - 1)].get();
        ASSERT_NE(highlight, nullptr);
        // The parent's name ties each index to its level, so this checks the order of the
        // highlights as well as the names.
        EXPECT_EQ(highlight->parent()->name(), "Level (" + std::to_string(level) + ")");
        auto* b = highlight->parent()->get<LevelButton>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->ThemeToLoad, (level - 1) / 5 + 1) << level;
    }
}

TEST_F(LevelScene, TappingLevelOneByNameStartsItAndEveryButtonIsBigEnough) {
    ASSERT_TRUE(world.loadSceneNow("LevelSelection"));
    frames(30); // past the loading page's second and the buttons growing in
    // Sizes are in canvas units, so they are multiplied by the canvas scale before the comparison
    // with the minimum height of 48.
    const float scale = world.ui().canvasScale();
    for (eng::Button* b : world.findAll<eng::Button>(true))
        EXPECT_GE(b->object().get<eng::RectTransform>()->size().y * scale, 48.f)
            << b->object().path();
    // Level buttons are looked up by their own type, so they are measured whether or not the
    // object also carries an eng::Button.
    for (LevelButton* b : world.findAll<LevelButton>(true))
        EXPECT_GE(b->object().get<eng::RectTransform>()->size().y * scale, 48.f)
            << b->object().path();
    testutil::tapOn(world, "Level (1)");
    frames(1);
    EXPECT_EQ(world.sceneName(), "Loading");
    EXPECT_EQ(Loading::LevelToLoad, "Theme1");
    EXPECT_EQ(world.store().getInt("SelectedTheme"), 1);
}

} // namespace

namespace {

TEST_F(LevelScene, EachSetStandsOnItsOwnThemesCardNamedForThePlace) {
    ASSERT_TRUE(world.loadSceneNow("LevelSelection"));
    frames(1);
    LevelSelection* screen = LevelSelection::instance.get();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->LevelSets.size(), 8u);
    // Holds one text per set. Equal texts fall together in a set, so eight entries at the end
    // prove that all eight paintings differ.
    std::set<std::string> paintings;
    for (std::size_t s = 0; s < 8; ++s) {
        SCOPED_TRACE(s + 1);
        eng::Object* set = screen->LevelSets[s].get();
        ASSERT_NE(set, nullptr);
        eng::Object* card = set->find("Card");
        ASSERT_NE(card, nullptr);
        // Children are drawn in order, so the card has to be the first child or it would cover the
        // level buttons.
        EXPECT_EQ(set->children().front().get(), card) << "drawn behind the set's buttons";
        // What the card is painted with, shape by shape: no two places share a painting.
        std::string painting;
        // The child names are joined in order, each closed by a semicolon, so that "ab" and "c"
        // cannot read the same as "a" and "bc".
        for (const auto& shape : card->children())
            painting += shape->name() + ";";
        EXPECT_GE(card->children().size(), 30u);
        paintings.insert(painting);
        eng::Object* place = card->find("Place");
        ASSERT_NE(place, nullptr);
        // Theme numbers start at 1 and the sets at 0, so set 0 must carry the name of theme 1.
        EXPECT_EQ(place->get<eng::Label>()->text(), scenes::themePlaceName(int(s) + 1));
        EXPECT_FALSE(place->get<eng::Label>()->text().empty());
    }
    EXPECT_EQ(paintings.size(), 8u);
}

} // namespace
