// Tests of the progress keys: how keys are built, the default-creation rules, and which mission
// of a theme scene a selected level plays.
#include "progress/ProgressKeys.h"

#include <gtest/gtest.h>

#include <string>

using eng::SettingsStore;
using progress::WeaponKind;

namespace {

TEST(ProgressKeys, KeysAreTheStoredLiterals) {
    struct Case {
        WeaponKind kind;
        int n;
        std::string status;
        std::string_view selected;
    };
    const Case cases[] = {
        {WeaponKind::Primary, 1, "PWepStatus1", "SelWeapon1"},
        {WeaponKind::Primary, 12, "PWepStatus12", "SelWeapon1"},
        {WeaponKind::Secondary, 3, "SWepStatus3", "SelWeapon2"},
        {WeaponKind::Melee, 10, "MWepStatus10", "SelWeapon3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(progress::weaponStatusKey(c.kind, c.n), c.status);
        EXPECT_EQ(progress::selectedWeaponKey(c.kind), c.selected);
    }
}

TEST(ProgressKeys, AccessorsReadAndWriteTheNamedKeys) {
    auto store = SettingsStore::inMemory();
    // A fresh installation: everything reads as missing.
    EXPECT_EQ(progress::totalMoney(*store), 0);
    EXPECT_EQ(progress::selectedLevel(*store), 0);
    EXPECT_FALSE(progress::storyShown(*store));
    EXPECT_EQ(progress::playerName(*store), "");
    EXPECT_FALSE(progress::weaponOwned(*store, WeaponKind::Primary, 2));

    progress::setTotalMoney(*store, 1500);
    progress::setLevelsUnlocked(*store, 6);
    progress::setSelectedLevel(*store, 7);
    progress::setSelectedTheme(*store, 2);
    progress::setSelectedWeapon(*store, WeaponKind::Secondary, 3);
    progress::setWeaponStatus(*store, WeaponKind::Primary, 12, progress::unlocked);
    progress::setWeaponStatus(*store, WeaponKind::Melee, 2, progress::locked);
    progress::markStoryShown(*store);

    EXPECT_EQ(store->getInt("TotalMoney"), 1500);
    EXPECT_EQ(store->getInt("LevelsUnlocked"), 6);
    EXPECT_EQ(store->getInt("SelectedLevel"), 7);
    EXPECT_EQ(store->getInt("SelectedTheme"), 2);
    EXPECT_EQ(store->getInt("SelWeapon2"), 3);
    EXPECT_FALSE(store->hasKey("SelWeapon1"));
    EXPECT_EQ(store->getString("PWepStatus12"), "Unlocked");
    EXPECT_EQ(store->getString("MWepStatus2"), "Locked");
    EXPECT_EQ(store->getString("StoryShown"), "true");

    EXPECT_TRUE(progress::weaponOwned(*store, WeaponKind::Primary, 12));
    EXPECT_FALSE(progress::weaponOwned(*store, WeaponKind::Primary, 1));    // other number
    EXPECT_FALSE(progress::weaponOwned(*store, WeaponKind::Secondary, 12)); // other kind
    EXPECT_FALSE(progress::weaponOwned(*store, WeaponKind::Melee, 2));      // "Locked"
    EXPECT_EQ(progress::selectedWeapon(*store, WeaponKind::Secondary), 3);
}

TEST(ProgressKeys, OnlyTheExactUnlockedTextMeansOwned) {
    auto store = SettingsStore::inMemory();
    for (const char* status : {"unlocked", "Unlocked ", "true", "1", ""}) {
        SCOPED_TRACE(status);
        store->setString("PWepStatus4", status);
        EXPECT_FALSE(progress::weaponOwned(*store, WeaponKind::Primary, 4));
    }
    store->setString("PWepStatus4", "Unlocked");
    EXPECT_TRUE(progress::weaponOwned(*store, WeaponKind::Primary, 4));
}

TEST(ProgressKeys, StoryShownIsPresenceNotValue) {
    auto store = SettingsStore::inMemory();
    store->setString("StoryShown", "");
    EXPECT_TRUE(progress::storyShown(*store));
}

TEST(ProgressKeys, WeaponDefaultsOnAFreshStore) {
    auto store = SettingsStore::inMemory();
    progress::ensureWeaponDefaults(*store);
    for (const char* k : {"SelWeapon1", "SelWeapon2", "SelWeapon3"})
        EXPECT_EQ(store->getInt(k), 1) << k;
    for (const char* k : {"PWepStatus1", "SWepStatus1", "MWepStatus1"})
        EXPECT_EQ(store->getString(k), "Unlocked") << k;
    // Weapons past the first get no default.
    EXPECT_FALSE(store->hasKey("PWepStatus2"));
}

TEST(ProgressKeys, WeaponDefaultsKeepStoredSelectionsButForceWeaponOneOwned) {
    auto store = SettingsStore::inMemory();
    store->setInt("SelWeapon1", 4);
    store->setInt("SelWeapon3", 0); // present, so it is kept even though it is no position
    store->setString("PWepStatus1", "Locked");
    store->setString("SWepStatus1", "");
    store->setString("PWepStatus2", "Locked");

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        progress::ensureWeaponDefaults(*store);
        EXPECT_EQ(store->getInt("SelWeapon1"), 4);
        EXPECT_EQ(store->getInt("SelWeapon2"), 1);
        EXPECT_EQ(store->getInt("SelWeapon3"), 0);
        EXPECT_EQ(store->getString("PWepStatus1"), "Unlocked");
        EXPECT_EQ(store->getString("SWepStatus1"), "Unlocked");
        EXPECT_EQ(store->getString("MWepStatus1"), "Unlocked");
        EXPECT_EQ(store->getString("PWepStatus2"), "Locked");
    }
}

TEST(ProgressKeys, LevelsUnlockedDefaultsToOneOnlyWhenMissing) {
    auto fresh = SettingsStore::inMemory();
    progress::ensureLevelsUnlocked(*fresh);
    EXPECT_EQ(progress::levelsUnlocked(*fresh), 1);

    auto played = SettingsStore::inMemory();
    progress::setLevelsUnlocked(*played, 6);
    progress::ensureLevelsUnlocked(*played);
    EXPECT_EQ(progress::levelsUnlocked(*played), 6);

    auto zero = SettingsStore::inMemory();
    progress::setLevelsUnlocked(*zero, 0);
    progress::ensureLevelsUnlocked(*zero);
    EXPECT_EQ(progress::levelsUnlocked(*zero), 0);
}

TEST(ProgressKeys, MissionInThemeWrapsEveryFiveLevels) {
    struct Case {
        int level;
        int mission;
    };
    const Case cases[] = {
        {1, 1},
        {2, 2},
        {4, 4},
        {5, 5},
        {6, 1},
        {7, 2},
        {10, 5},
        {11, 1},
        {40, 5},
        {41, 1},
        {0, 5}, // a missing "SelectedLevel" plays the fifth mission
        // Out-of-range stored values still name one of the five missions.
        {-1, 4},
        {-5, 5},
        {-6, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(progress::missionInTheme(c.level), c.mission) << "level " << c.level;
}

} // namespace
