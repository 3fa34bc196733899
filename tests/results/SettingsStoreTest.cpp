// The menu's settings and store panels: the sound and music switches and the one global
// volume they share, what survives a return to the menu, the graphics choice (its tints and
// the renderer's quality switch, kept for the run), the privacy link, closing back to the
// menu's buttons, and the money the store panel shows.
#include "frontend/MenuFixture.h"

#include "results/Store.h"
#include "scenes/Rewards.h"

#include "engine/Label.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Every test works through a menu scene opened by openSettings or openMenuAfterStory. The controls
// are then tapped by their path, and the result is read from pictures, tints, active panels and
// the world's volume, so a renamed scene object breaks these tests even when the behaviour is the
// same.
struct Panels : MenuFixture {
    void openSettings() {
        openMenuAfterStory();
        tapOn("MenuPanel/ShowSettings");
        runFor(1.f); // the board grows in
    }
    void tap(const std::string& control) { tapOn("SettingsPannel/" + control); }
    // Dereferences the search result, so a scene with a Settings in it has to be loaded first.
    // Don't hold the reference across openSettings, which brings up a new panel object.
    Settings& settings() { return *world.findFirst<Settings>(); }
    // The tint sits on the Image of the button's "Face" child, not on the button's own object.
    eng::Color tintOf(const std::string& control) {
        return object("SettingsPannel/" + control + "/Face").get<eng::Image>()->color();
    }
    float volume() { return world.audio().volume(); }

    static constexpr const char* on = "circle";
    static constexpr const char* off = "ring";
};

// White marks the chosen graphics button, gray the one not chosen.
const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kGray{0.5f, 0.5f, 0.5f, 1};

} // namespace

// The rows build on each other: each starts from the switches and volume the row before left, so
// they can't be reordered or run alone. In the last row sound goes on while music still shows off,
// and the volume is 1 again.
TEST_F(Panels, TheSwitchesFlipTheirPictureAndTheGlobalVolume) {
    struct Step {
        const char* control;
        const char* soundPicture;
        const char* musicPicture;
        float volume;
    };
    // Both switches drive the one volume: the last one pressed decides.
    const Step steps[] = {
        {"ToggleSound", off, on, 0.f},  {"ToggleMusic", off, off, 0.f},
        {"ToggleMusic", off, on, 1.f}, // heard again, though the sound switch shows off
        {"ToggleSound", on, on, 1.f},   {"ToggleMusic", on, off, 0.f},
        {"ToggleSound", off, off, 0.f}, {"ToggleSound", on, off, 1.f},
    };
    openSettings();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.control);
        // Emptied for each step, so the "Toggle" entry has to come from this press and not from an
        // earlier one.
        world.log().clear();
        tap(s.control);
        EXPECT_TRUE(logged("Toggle"));
        EXPECT_EQ(picture("SettingsPannel/ToggleSound/Face"), s.soundPicture);
        EXPECT_EQ(picture("SettingsPannel/ToggleMusic/Face"), s.musicPicture);
        EXPECT_EQ(volume(), s.volume);
    }
    EXPECT_FALSE(AudioManager::instance.get()->Sources[1]->mute())
        << "the music switch leaves the music player alone";
}

// The switch's state lives in the panel object and the volume in the world, so after a new menu
// the two can disagree: the switch shows on while nothing is heard.
TEST_F(Panels, MusicComesBackOnWithANewMenuWhileTheVolumeStaysDown) {
    openSettings();
    tap("ToggleMusic");
    ASSERT_EQ(volume(), 0.f);
    ASSERT_FALSE(settings().musicOn());

    openSettings(); // the menu scene again, so a new panel object
    EXPECT_TRUE(settings().musicOn());
    EXPECT_EQ(picture("SettingsPannel/ToggleMusic/Face"), on);
    EXPECT_EQ(volume(), 0.f) << "the volume belongs to the run, not the panel";
    tap("ToggleMusic");
    // The volume stays 0 because the press takes the switch from on to off. It would take one more
    // press, from off to on, to raise it to 1.
    EXPECT_EQ(volume(), 0.f) << "the fresh switch was on, so this press turns it off";
}

// Unlike the music switch, SoundOn is a static of Settings, so it outlives the panel object and a
// new panel has to draw its picture from it.
TEST_F(Panels, SoundOffIsKeptAcrossMenuVisitsAndShownFromTheStart) {
    openSettings();
    tap("ToggleSound");
    ASSERT_FALSE(Settings::SoundOn);

    // Another scene comes between the two menu visits, so the menu and its panel are really left
    // before they are opened again.
    world.loadSceneNow("LevelComplete");
    runFor(0.2f);
    openSettings();
    EXPECT_FALSE(Settings::SoundOn);
    EXPECT_EQ(picture("SettingsPannel/ToggleSound/Face"), off);
    EXPECT_EQ(volume(), 0.f);
    tap("ToggleSound");
    EXPECT_EQ(volume(), 1.f);
    EXPECT_EQ(picture("SettingsPannel/ToggleSound/Face"), on);
}

TEST_F(Panels, TheGraphicsChoiceTintsItsButtonsAndSwitchesTheRenderQualityForTheRun) {
    struct Case {
        const char* control;
        eng::Color low, high;
        bool highQuality;
    };
    // Low, high, low: whichever choice is active at the start, both directions of the change are
    // pressed. Ending on low matters, since the checks after the loop expect low to be kept.
    const Case cases[] = {
        {"Loww", kWhite, kGray, false},
        {"Highh", kGray, kWhite, true},
        {"Loww", kWhite, kGray, false},
    };
    openSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        tap(c.control);
        EXPECT_EQ(tintOf("Loww"), c.low);
        EXPECT_EQ(tintOf("Highh"), c.high);
        EXPECT_EQ(world.renderSettings().highQuality, c.highQuality);
        EXPECT_EQ(volume(), 1.f) << "nothing else changes";
    }
    // The choice is held in the world's render settings and is not written to the store under this
    // key, which is why it lasts for the run only.
    EXPECT_FALSE(world.store().hasKey("Quality"));

    // Low stays chosen through a mission scene and back in a new menu.
    ASSERT_TRUE(world.loadSceneNow("Theme1"));
    // Lets the mission's first frames run, so a scene start that reset the quality would show up
    // in the next check.
    runFor(0.2f);
    EXPECT_FALSE(world.renderSettings().highQuality);
    openSettings();
    // No graphics button was pressed in this new menu, so the tints must come from the quality
    // that was kept.
    EXPECT_EQ(tintOf("Loww"), kWhite);
    EXPECT_EQ(tintOf("Highh"), kGray);
}

TEST_F(Panels, ThePrivacyButtonOpensTheConfiguredLinkOrElseTheGamesOwnPage) {
    struct Case {
        std::string link;
        std::vector<std::string> opened;
        bool page;
    };
    const Case cases[] = {
        {"", {}, true},
        {"https://example.org/privacy", {"https://example.org/privacy"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // Set before the menu opens, so the new panel finds this case's link whenever it reads it.
        Settings::PrivacyPolicyLink = c.link;
        // The world outlives the cases and the list would keep earlier requests, while each case
        // compares the whole list.
        world.requests().urlsToOpen.clear();
        openSettings();
        tap("Privacy");
        EXPECT_EQ(world.requests().urlsToOpen, c.opened);
        EXPECT_EQ(active("PrivacyPage"), c.page);
        // What follows reads and closes the game's own page, which is not up when the link went
        // out instead.
        if (!c.page) continue;
        EXPECT_EQ(lastSound(), 2);
        const std::string text =
            object("PrivacyPage/PrivacyBoard/PrivacyText").get<eng::Label>()->text();
        // These phrases must stand word for word in the label; rewording the privacy text means
        // changing them here too.
        for (const char* says : {"collects no data", "on this device only", "sends nothing"})
            EXPECT_NE(text.find(says), std::string::npos) << says;
        // The page's closing button starts growing after 0.2 s and takes 0.3 s, so it is at full
        // size by 0.5 s.
        runFor(0.6f);
        tapOn("PrivacyPage/HidePrivacy");
        EXPECT_FALSE(active("PrivacyPage"));
        EXPECT_TRUE(active("SettingsPannel")) << "back on the settings";
        EXPECT_EQ(lastSound(), 3);
    }
}

TEST_F(Panels, ClosingEitherPanelPlaysTheClosingSoundAndShowsTheMenusButtons) {
    struct Case {
        const char* opener;
        const char* panel;
        const char* close;
    };
    const Case cases[] = {
        {"ShowSettings", "SettingsPannel", "SettingsPannel/Close"},
        {"ShowStore", "StorePanel", "StorePanel/Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        openMenuAfterStory();
        tapOn(std::string("MenuPanel/") + c.opener);
        // Long enough for the slower panel: the store's closing button arrives after a delay of
        // 0.6 s and a move of 0.5 s, 1.1 s in all.
        runFor(1.5f);
        // The menu's buttons must be hidden at this point, or finding them active after the close
        // would prove nothing.
        ASSERT_FALSE(active("MenuPanel"));
        world.setTimeScale(0.f); // the store panel's close sets it back to 1
        tapOn(c.close);
        EXPECT_EQ(lastSound(), 3);
        EXPECT_FALSE(active(c.panel));
        EXPECT_TRUE(active("MenuPanel"));
        if (std::string(c.panel) == "StorePanel") {
            EXPECT_EQ(world.timeScale(), 1.f);
        }
        // Only the store's close is expected to restore the time scale. After the settings case it
        // may still be 0, so it is put back before the next case waits for its panel.
        world.setTimeScale(1.f);
    }
}

TEST_F(Panels, TheStorePanelShowsTheMoneyReadWhenItFirstOpened) {
    world.store().setInt("TotalMoney", 1234);
    openMenuAfterStory();
    tapOn("MenuPanel/ShowStore");
    runFor(0.1f);
    // Looks the label up on each call, because opening the menu again replaces the panel and a
    // kept pointer would go stale.
    auto text = [&] { return object("StorePanel/StoreBoard/cashText").get<eng::Label>()->text(); };
    EXPECT_EQ(text(), "1234");

    // Changes the stored money behind the panel's back; closing and reopening the same panel
    // object must still show 1234.
    world.store().setInt("TotalMoney", 99);
    tapOn("StorePanel/Close");
    runFor(1.f);
    tapOn("MenuPanel/ShowStore");
    runFor(0.1f);
    EXPECT_EQ(text(), "1234") << "filled once per panel object";

    // Called directly, since the button for it isn't up in a run without an advert manager.
    world.findFirst<Store>()->VideoForCoins();
    EXPECT_EQ(world.store().getInt("TotalMoney"), 99) << "the video offer pays nothing yet";
    // A new menu brings a new store panel, which reads the money afresh and so shows 99.
    openMenuAfterStory();
    tapOn("MenuPanel/ShowStore");
    runFor(0.1f);
    EXPECT_EQ(text(), "99");
}

TEST_F(Panels, TheStorePanelSaysHowCoinsAreEarnedAndWhatTheNewestMissionPays) {
    struct Case {
        std::optional<int> unlocked;
        std::optional<int> mission; // none: past the last mission, no figure
    };
    const int missions = int(scenes::levelRewards().size());
    // Nothing stored counts as mission 1. The last two cases sit on either side of the end of the
    // reward table: the last mission still has a figure, one past it has none.
    const Case cases[] = {{std::nullopt, 1}, {3, 3}, {missions, missions}, {missions + 1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked.value_or(0));
        // The stored value stays from case to case, so the case without one has to come first.
        if (c.unlocked) world.store().setInt("LevelsUnlocked", *c.unlocked); // the first: none
        openMenuAfterStory();
        tapOn("MenuPanel/ShowStore");
        runFor(0.1f);
        const std::string text = object("StorePanel/StoreBoard/EarnText").get<eng::Label>()->text();
        EXPECT_NE(text.find("Win missions to earn coins"), std::string::npos) << text;
        if (c.mission) {
            // Missions count from 1 and the tables from 0: mission 3 pays levelRewards()[2] plus
            // levelBonuses()[2].
            const auto i = std::size_t(*c.mission - 1);
            const int pay = scenes::levelRewards()[i] + scenes::levelBonuses()[i];
            EXPECT_NE(text.find("Mission " + std::to_string(*c.mission) + " pays " +
                                std::to_string(pay) + " coins"),
                      std::string::npos)
                << text;
        } else {
            EXPECT_EQ(text.find(" pays "), std::string::npos) << text;
        }
        const eng::Object* video = world.find("StorePanel/StoreBoard/VideoForCoins");
        EXPECT_TRUE(!video || !video->activeInHierarchy())
            << "no video button in a run without an advert manager";
    }
}

TEST_F(Panels, WithoutAnAudioManagerOrMenuThePanelsStillClose) {
    world.registerScene("BarePanels", [](eng::SceneBuild& b) {
        eng::World& w = b.world();
        auto& menuPanel = w.create("MenuPanel");
        menuPanel.setActive(false);
        w.create("SettingsPannel").add<Settings>();
        auto& store = w.create("StorePanel").add<Store>();
        // The store panel gets its own pointer to the menu's buttons; the settings panel gets
        // none, and the scene holds no Menu.
        store.Menupanel = &menuPanel;
    });
    ASSERT_TRUE(world.loadSceneNow("BarePanels"));
    runFor(0.1f);
    // Settings is closed before the store on purpose: closing the store shows MenuPanel, after
    // which the check that it stayed hidden would fail.
    world.findFirst<Settings>()->Close();
    EXPECT_FALSE(active("SettingsPannel"));
    EXPECT_FALSE(active("MenuPanel")) << "no menu to call back";
    world.findFirst<Store>()->Close();
    EXPECT_FALSE(active("StorePanel"));
    EXPECT_TRUE(active("MenuPanel"));
}
