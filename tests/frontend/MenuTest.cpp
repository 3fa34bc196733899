// The main menu: the story told once per installation (across restarts on one store file),
// the road from the weapon shop's store request, the panels and their sounds, the exit page,
// the store search link, the way to the weapon shop, and the typing of a label.
#include "MenuFixture.h"

#include "flow/SceneFlow.h"
#include "frontend/autotypetext.h"

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Opens the real menu in the fixture's world, taps its buttons or calls Menu methods directly,
// then reads which panels are active, the last effect number, the log and the world's recorded
// requests. Time moves when a test advances the world, so delays are counted in frames of 0.05 s.
// The menu and audio slots are static and shared between worlds, so a test that starts a second
// world resets them first. The Typing tests need no menu: they put a label and its typing
// component into a bare world and compare the text frame by frame.
struct MenuScreen : MenuFixture {};

// A store file of its own, removed afterwards.
struct StoreFile {
    // The process id and the test name keep runs and tests out of each other's directory. Clearing
    // it before creating it matters when an earlier process with the same id left a store behind,
    // since a stored StoryShown would spoil a first-run test.
    StoreFile() {
        dir = fs::temp_directory_path() /
              ("menu-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~StoreFile() { fs::remove_all(dir); }
    // Each call opens the same path again and hands the new store to the caller. Two stores from
    // here share what has been written to the file, which is how a test plays a restart.
    std::unique_ptr<eng::SettingsStore> open() {
        return eng::SettingsStore::open((dir / "store.db").string(), log);
    }
    fs::path dir;
    eng::Log log;
};

} // namespace

TEST_F(MenuScreen, OnTheFirstRunTheStoryOpensAfterASecondAndNeverAgainAfterARestart) {
    StoreFile file;
    world.setStore(file.open());
    ASSERT_TRUE(world.loadSceneNow("Menu"));
    world.advance(frame);
    EXPECT_EQ(world.store().getString("StoryShown"), "true") << "stored as the story is scheduled";
    // One frame plus 17 more makes 0.90 s, just short of the delay; the three frames after the
    // check make 1.05 s, just past it. Changing the frame length means working these numbers out
    // again.
    runFor(0.85f);
    EXPECT_FALSE(active("StoryPannel"));
    runFor(0.15f);
    ASSERT_TRUE(active("StoryPannel"));
    EXPECT_EQ(lastSound(), 2);
    const eng::Vec3 growing = object("StoryPannel/StoryBoard").localScale();
    EXPECT_LT(growing.x, 0.05f) << "the board starts from nothing";
    // The growth has to be over by now, and the scale is compared exactly, so the board must end
    // on 1 itself and not merely near it.
    runFor(1.6f);
    EXPECT_EQ(object("StoryPannel/StoryBoard").localScale(), eng::Vec3(1));
    EXPECT_TRUE(active("MenuPanel")) << "the story covers the buttons without hiding them";

    // A second run of the game on the same store file.
    resetStatics();
    // This world gets its own store object, so the only way it can know of the story is through
    // the file. It is declared after the StoreFile and is therefore destroyed before the directory
    // is removed.
    eng::World second;
    scenes::registerScenes(second);
    second.setStore(file.open());
    ASSERT_TRUE(second.loadSceneNow("Menu"));
    for (int i = 0; i < 80; ++i)
        second.advance(frame);
    // The fixture's helpers search the first world, so the panel is reached through the second
    // world's own Menu. The 80 frames before this are 4 s, well beyond the one-second delay.
    eng::Object* story = second.findFirst<Menu>()->StoryPannel.get();
    ASSERT_NE(story, nullptr);
    EXPECT_FALSE(story->activeInHierarchy());
}

TEST_F(MenuScreen, StartSetsTimeScaleOneKeepsTheScreenAwakeAndHidesTheSettings) {
    // A scene left while time stood still would hand on a scale of 0, so the test begins there to
    // prove that the menu sets it back to 1.
    world.setTimeScale(0.f);
    openMenuAfterStory();
    EXPECT_EQ(world.timeScale(), 1.f);
    EXPECT_TRUE(world.requests().keepScreenAwake);
    EXPECT_EQ(Menu::instace.get(), world.findFirst<Menu>());
    EXPECT_TRUE(active("MenuPanel"));
    for (const char* page :
         {"SettingsPannel", "StorePanel", "StoryPannel", "ExitPage", "LoadingPage"})
        EXPECT_FALSE(active(page)) << page;
    runFor(2.f);
    EXPECT_FALSE(active("StoryPannel")) << "a later run shows the story only on request";
}

TEST_F(MenuScreen, TheShopsStoreRequestOpensTheStoreAloneAndALaterVisitOpensNormally) {
    Menu::ShowStoreFirst = true;
    openMenuAfterStory();
    EXPECT_TRUE(active("StorePanel"));
    EXPECT_FALSE(active("MenuPanel"));
    EXPECT_FALSE(Menu::ShowStoreFirst);

    tapOn("StorePanel/Close");
    runFor(1.f);
    EXPECT_FALSE(active("StorePanel"));
    EXPECT_TRUE(active("MenuPanel"));

    // The store request was used up by the first opening, so this reload must show the buttons.
    // StoryShown is still stored from above, which keeps the story out of the way.
    openMenu();
    EXPECT_TRUE(active("MenuPanel"));
    EXPECT_FALSE(active("StorePanel"));
}

TEST_F(MenuScreen, EachButtonOpensItsPanelWithItsSound) {
    struct Case {
        const char* button;
        const char* panel;
        bool menuPanelStays;
        bool logsSettings;
        int sound; // -1: none
    };
    // Settings and store take the place of the buttons, while story and exit page lie over them.
    // The store button is also expected to log the line "Settings", so that column does not simply
    // follow the panel.
    const Case cases[] = {
        {"ShowSettings", "SettingsPannel", false, true, 2},
        {"ShowStore", "StorePanel", false, true, 2},
        {"ShowStory", "StoryPannel", true, false, 2},
        {"ShowExitpage", "ExitPage", true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Loading the scene again for each case puts the panels back, so no case depends on what
        // the one before it opened.
        openMenuAfterStory();
        world.log().clear();
        const int before = lastSound();
        tapOn(std::string("MenuPanel/") + c.button);
        // The tap itself clicks (sound 0); the panel's own sound follows in the operation.
        EXPECT_TRUE(active(c.panel));
        EXPECT_EQ(active("MenuPanel"), c.menuPanelStays);
        EXPECT_EQ(logged("Settings"), c.logsSettings);
        if (c.sound >= 0) {
            EXPECT_EQ(lastSound(), c.sound);
        } else {
            EXPECT_EQ(lastSound(), 0) << "only the click, sound was " << before;
        }
    }
}

TEST_F(MenuScreen, TheStorysNextButtonClosesItAndCutsTheClosingSoundOff) {
    struct Case {
        bool storyOpen;
        int soundAfter;
    };
    // StoryNext leaves effect 2 in the player if the story was open, but effect 3, the closing
    // sound, if it was already closed. It is called directly because a tap would add the click,
    // effect 0.
    for (const Case c : {Case{true, 2}, Case{false, 3}}) {
        SCOPED_TRACE(c.storyOpen);
        openMenuAfterStory();
        if (c.storyOpen) {
            menu().ShowStory();
            runFor(2.f);
        }
        menu().StoryNext();
        EXPECT_FALSE(active("StoryPannel"));
        EXPECT_EQ(lastSound(), c.soundAfter);
        EXPECT_TRUE(active("MenuPanel"));
    }
}

TEST_F(MenuScreen, HideStoryPlaysTheClosingSound) {
    openMenuAfterStory();
    menu().ShowStory();
    runFor(0.5f);
    menu().HideStory();
    EXPECT_FALSE(active("StoryPannel"));
    EXPECT_EQ(lastSound(), 3);
}

TEST_F(MenuScreen, TheExitPagesAnswersQuitOrCloseThePage) {
    struct Case {
        const char* answer;
        bool quits;
    };
    for (const Case c : {Case{"No", false}, Case{"Yes", true}}) {
        SCOPED_TRACE(c.answer);
        // Quitting is only recorded as a request and the world runs on. Both passes share that
        // world, so the flag is cleared before each one.
        world.requests().quitRequested = false;
        openMenuAfterStory();
        tapOn("MenuPanel/ShowExitpage");
        runFor(1.f);
        tapOn(std::string("ExitPage/") + c.answer);
        EXPECT_EQ(world.requests().quitRequested, c.quits);
        EXPECT_EQ(active("ExitPage"), c.quits) << "no leaves the page; yes leaves it to the quit";
        EXPECT_TRUE(active("MenuPanel"));
    }
}

TEST_F(MenuScreen, MoreGamesOpensThePublishersStoreSearch) {
    openMenuAfterStory();
    tapOn("MenuPanel/mGames");
    ASSERT_EQ(world.requests().urlsToOpen.size(), 1u);
    EXPECT_EQ(world.requests().urlsToOpen[0],
              "market://search?q=pub:" + std::string(flow::kPublisherName));
}

TEST_F(MenuScreen, PlayShowsTheLoadingPageAndOpensTheShopAfterOneAndAHalfSeconds) {
    std::vector<std::string> opened;
    world.onSceneOpened = [&](const std::string& name) { opened.push_back(name); };
    openMenuAfterStory();
    // Opening the menu was recorded as well; from here on the list holds only what the press on
    // play leads to.
    opened.clear();
    tapOn("MenuPanel/GotoWeaponSel");
    EXPECT_TRUE(active("LoadingPage"));
    runFor(0.2f);
    tapOn("MenuPanel/GotoWeaponSel"); // a second press within the wait
    // The waits add up to 1.45 s after the first press, then 1.55 s, so the shop must open on the
    // first press's time. A wait restarted by the second press would end at about 1.7 s, and the
    // extra second further down would show a second opening.
    runFor(1.25f);
    EXPECT_EQ(world.sceneName(), "Menu");
    runFor(0.1f);
    EXPECT_EQ(world.sceneName(), "WeaponSelection");
    runFor(1.f);
    EXPECT_EQ(opened, std::vector<std::string>{"WeaponSelection"})
        << "the second load went with the menu";
}

TEST_F(MenuScreen, WithoutAnAudioManagerThePanelsStillOpen) {
    // The fixture has cleared the audio manager slot and this scene creates no manager, so the
    // panel methods run without one. The settings panel starts visible to prove that the menu
    // hides it, and the store panel starts hidden so that ShowStore has something to show.
    world.registerScene("BareMenu", [](eng::SceneBuild& b) {
        eng::World& w = b.world();
        auto& m = w.create("Menu").add<Menu>();
        m.MenuPanel = &w.create("MenuPanel");
        eng::Object& settings = w.create("SettingsPannel");
        m.SettingsPannel = &settings;
        m.StorePanel = &w.create("StorePanel");
        m.StorePanel->setActive(false);
    });
    // Without this the start step would schedule the story, and this scene has no story panel.
    world.store().setString("StoryShown", "true");
    ASSERT_TRUE(world.loadSceneNow("BareMenu"));
    runFor(0.1f);
    EXPECT_FALSE(active("SettingsPannel")) << "hidden at start";
    menu().ShowSettings();
    EXPECT_TRUE(active("SettingsPannel"));
    EXPECT_FALSE(active("MenuPanel"));
    menu().ShowStore();
    EXPECT_TRUE(active("StorePanel"));
}

namespace {

struct Typing : ::testing::Test {
    eng::Label& label(const std::string& text) {
        auto& o = world.create("Text");
        auto& l = o.add<eng::Label>(text);
        o.add<autotypetext>();
        return l;
    }
    eng::World world;
};

} // namespace

// With frames longer than the pause, each letter takes two frames: the one-frame wait, then
// the 0.03 s wait that the next frame's time covers.
TEST_F(Typing, ALabelTypesOneCharacterPerFramePlusThePause) {
    struct Case {
        const char* text;
        std::vector<std::string> shown; // after the first frame, then every two frames
    };
    const Case cases[] = {
        {"Hello", {"H", "He", "Hel", "Hell", "Hello"}},
        {"Caf\u00e9!", {"C", "Ca", "Caf", "Caf\u00e9", "Caf\u00e9!"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A world for each case lets the routine count below start from zero.
        eng::World w;
        auto& o = w.create("Text");
        auto& l = o.add<eng::Label>(c.text);
        o.add<autotypetext>();
        w.advance(0.05f);
        EXPECT_EQ(l.text(), c.shown[0]);
        for (std::size_t i = 1; i < c.shown.size(); ++i) {
            // For "Hello", frame 1 shows "H", frame 2 still "H", frame 3 "He", and so on to the
            // whole word at frame 9. The accented letter takes two bytes in UTF-8 but must appear
            // in one step, never as half a character.
            w.advance(0.05f);
            EXPECT_EQ(l.text(), c.shown[i - 1]) << "held while the pause runs";
            w.advance(0.05f);
            EXPECT_EQ(l.text(), c.shown[i]);
        }
        // One more cycle, and the routine is over.
        EXPECT_EQ(w.scheduler().routineCount(), c.text[0] ? 1u : 0u);
        w.advance(0.05f);
        w.advance(0.05f);
        EXPECT_EQ(w.scheduler().routineCount(), 0u);
        EXPECT_EQ(l.text(), c.text);
    }
}

TEST_F(Typing, ShortFramesNeedTheWholePauseBetweenLetters) {
    // 10 ms frames: the frame wait, then 0.03 s of further frames, before the next letter.
    eng::Label& l = label("abc");
    std::vector<float> at;
    std::size_t seen = 0;
    float t = 0;
    for (int i = 0; i < 40; ++i) {
        world.advance(0.01f);
        t += 0.01f;
        if (l.text().size() != seen) {
            seen = l.text().size();
            at.push_back(t);
        }
    }
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(l.text(), "abc");
    // One frame of wait and 0.03 s of pause make 0.04 s. The tolerance is one frame, because
    // summed floats can push the end of the pause into the next frame.
    for (std::size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - at[i - 1], 0.04f, 0.0101f) << "letter " << i;
}

TEST_F(Typing, ALabelOnAHiddenPageTypesFromWhenThePageFirstOpens) {
    auto& page = world.create("Page");
    auto& o = world.create("Text", &page);
    auto& l = o.add<eng::Label>("Go");
    o.add<autotypetext>();
    // Hidden before the first frame, the typing component has not started, so the label keeps its
    // full text until the page opens.
    page.setActive(false);
    for (int i = 0; i < 10; ++i)
        world.advance(0.05f);
    EXPECT_EQ(l.text(), "Go") << "not started yet";
    page.setActive(true);
    world.advance(0.05f);
    EXPECT_EQ(l.text(), "G");
}

TEST_F(Typing, TimeScaleZeroHoldsTheTyping) {
    eng::Label& l = label("abc");
    world.advance(0.05f);
    world.setTimeScale(0.f);
    for (int i = 0; i < 10; ++i)
        world.advance(0.05f);
    // Three letters need five frames at normal speed, so ten frames would have finished the text
    // if the pause ignored the time scale.
    EXPECT_LT(l.text().size(), 3u);
    world.setTimeScale(1.f);
    for (int i = 0; i < 10; ++i)
        world.advance(0.05f);
    EXPECT_EQ(l.text(), "abc");
}

// A tap on the story while it types shows the whole text at once; the next tap goes on.
TEST_F(MenuScreen, ATapOnTheTypingStoryShowsItAllAndTheNextTapGoesOn) {
    openMenuAfterStory();
    menu().ShowStory();
    runFor(0.3f);
    auto* text = object("StoryPannel/StoryBoard/StoryText").get<eng::Label>();
    auto* typer = text->object().get<autotypetext>();
    ASSERT_NE(typer, nullptr);
    ASSERT_TRUE(typer->typing());
    const std::size_t typedSoFar = text->text().size();
    EXPECT_GT(typedSoFar, 0u);
    tapOn("StoryPannel");
    EXPECT_TRUE(active("StoryPannel")) << "the first tap only finishes the text";
    EXPECT_FALSE(typer->typing());
    const std::string whole = text->text();
    EXPECT_GT(whole.size(), typedSoFar + 100) << "the whole story, not the next letter";
    runFor(0.5f);
    EXPECT_EQ(text->text(), whole) << "the typing does not start again";

    tapOn("StoryPannel");
    EXPECT_FALSE(active("StoryPannel")) << "the next tap goes on";
    EXPECT_EQ(lastSound(), 2) << "as the story's next button does";
    EXPECT_TRUE(active("MenuPanel"));
}

TEST_F(MenuScreen, ALaterPressOnPlayWhileTheShopLoadsIsLoggedAndIgnored) {
    std::vector<std::string> opened;
    world.onSceneOpened = [&](const std::string& name) { opened.push_back(name); };
    openMenuAfterStory();
    opened.clear();
    menu().GotoWeaponSel();
    runFor(0.5f);
    menu().GotoWeaponSel(); // not through the loading page, as a key or a script might
    EXPECT_TRUE(world.log().contains("GotoWeaponSel ignored"));
    // A second accepted press would open the shop again 2 s after the first one. This runs to 3 s,
    // so such an opening would be in the list.
    runFor(2.5f);
    EXPECT_EQ(opened, std::vector<std::string>{"WeaponSelection"});
}

// Closing a panel shows the menu's buttons again, and they take presses at their places at
// once, while their entrance still runs.
TEST_F(MenuScreen, AfterAPanelClosesTheButtonsAnswerAtOnce) {
    struct Case {
        const char* button;
        const char* opens;
    };
    const Case cases[] = {{"GotoWeaponSel", "LoadingPage"},
                          {"ShowSettings", "SettingsPannel"},
                          {"ShowStore", "StorePanel"},
                          {"ShowStory", "StoryPannel"},
                          {"ShowExitpage", "ExitPage"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        openMenuAfterStory();
        tapOn("MenuPanel/ShowSettings");
        runFor(1.f);
        tapOn("SettingsPannel/Close");
        world.advance(frame);
        eng::Object& button = object(std::string("MenuPanel/") + c.button);
        // The button object already stands at its final place while its Face child slides in, so
        // the distance between them shows that the entrance is still running when the tap comes.
        const float away = std::abs(button.find("Face")->position().x - button.position().x);
        EXPECT_GT(away, 100.f) << "the face is still on its way in";
        tapOn(std::string("MenuPanel/") + c.button);
        EXPECT_TRUE(active(c.opens));
    }
}
