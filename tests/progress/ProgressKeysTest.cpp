// Tests of the progress keys: how keys are built, the default-creation rules, and which mission
// of a theme scene a selected level plays.
#include "progress/ProgressKeys.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include <string>

using eng::SettingsStore;
using progress::WeaponKind;

namespace {

// Checks the progress functions from both ends: values go in through a typed accessor and are read
// back by their raw key, or the other way round, so a key renamed or retyped on one side alone
// makes a test fail. The tests that need a store make their own in memory, so nothing carries over
// between them and their order does not matter. The functions that create defaults run on stores
// prepared beforehand, often twice, to tell filling a gap from overwriting. Key building,
// saturating sums, the recovery filter and the mission wrap need no store and run as tables of
// inputs and results.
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
    // Selecting a secondary weapon must touch its own key alone. The primary key stays missing
    // rather than appearing with some default value.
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
    // The comparison is exact, so a different case, a trailing blank, other words for true and an
    // empty text all count as not owned. The same key is overwritten in each round, and the write
    // after the loop shows that the key itself is the right one.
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
    // The stored text is empty on purpose: a check for "true" or for a non-empty text would fail
    // here, while a check that the key exists passes.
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
    // Weapon 4 has no status in this store, yet its selection stays. The defaults fill in missing
    // selections and do not compare a stored one with what is owned.
    store->setInt("SelWeapon1", 4);
    store->setInt("SelWeapon3", 0); // present, so it is kept even though it is no position
    // The first weapon's status is handled differently from the selections: "Locked", an empty
    // text and a missing key all become "Unlocked", so each kind has one owned weapon. The locked
    // second weapon shows that the forcing stops at number 1.
    store->setString("PWepStatus1", "Locked");
    store->setString("SWepStatus1", "");
    store->setString("PWepStatus2", "Locked");

    // The second round runs on the result of the first, as on a second start of the game, and must
    // change nothing.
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

TEST(ProgressKeys, LevelsUnlockedDefaultsToOneWhenMissingAndIsRepairedBelowOne) {
    auto fresh = SettingsStore::inMemory();
    // The log argument is optional and left out here; a missing key is simply filled with 1.
    progress::ensureLevelsUnlocked(*fresh);
    EXPECT_EQ(progress::levelsUnlocked(*fresh), 1);

    auto played = SettingsStore::inMemory();
    progress::setLevelsUnlocked(*played, 6);
    progress::ensureLevelsUnlocked(*played);
    EXPECT_EQ(progress::levelsUnlocked(*played), 6);

    // Below 1 no mission would be open; the value is repaired, and said once.
    for (int stored : {0, -5, INT_MIN}) {
        // A new store and log for each value, so the single line counted below belongs to this
        // repair alone.
        auto bad = SettingsStore::inMemory();
        eng::Log log;
        progress::setLevelsUnlocked(*bad, stored);
        progress::ensureLevelsUnlocked(*bad, &log);
        EXPECT_EQ(progress::levelsUnlocked(*bad), 1) << stored;
        EXPECT_EQ(log.lines().size(), 1u) << stored;
        // By now the store holds 1, so this call has nothing to repair. If the first call had
        // corrected only its own view and not the stored value, a second line would appear here.
        progress::ensureLevelsUnlocked(*bad, &log);
        EXPECT_EQ(log.lines().size(), 1u) << "repaired for good";
    }
}

TEST(ProgressKeys, MoneyArithmeticSaturates) {
    // The sum is clamped to the int range: 2147483600 + 100 is 2147483700, above INT_MAX at
    // 2147483647, so INT_MAX comes out. With a delta of LLONG_MAX even a 64-bit sum overflows, so
    // widening the money and clamping afterwards is not enough. INT_MIN is cast before it is
    // negated because its positive counterpart does not fit an int.
    struct Case {
        int money;
        long long delta;
        int after;
    } cases[] = {
        {300, 150, 450},
        {2147483600, 100, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {500, -500, 0},
        {INT_MIN, -1, INT_MIN},
        {0, -static_cast<long long>(INT_MIN), INT_MAX},
        {10, LLONG_MAX, INT_MAX},
        {10, LLONG_MIN, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progress::moneyAfter(c.money, c.delta), c.after) << c.money << " + " << c.delta;
}

TEST(ProgressKeys, RecoveryKeepsTheGamesKeysWithTheirTypes) {
    using V = SettingsStore::Value;
    // An entry is kept only if its name and its value type both match: "TotalMoney" passes as an
    // integer and fails as the text "5". A weapon number must also be written the way the key
    // builder writes it, so "PWepStatus012" is dropped although it contains 12.
    struct Case {
        const char* key;
        V value;
        bool kept;
    } cases[] = {
        {"TotalMoney", V(std::int64_t(5)), true},
        {"TotalMoney", V(std::string("5")), false},
        {"SelWeapon3", V(std::int64_t(2)), true},
        {"PWepStatus12", V(std::string("Unlocked")), true},
        {"MWepStatus1", V(std::string("Locked")), true},
        {"PWepStatus012", V(std::string("Unlocked")), false},
        {"PWepStatus", V(std::string("Unlocked")), false},
        {"SWepStatus3", V(std::int64_t(1)), false},
        {"StoryShown", V(std::string("true")), true},
        {"FinalLevelWon", V(std::int64_t(40)), true},
        {"FinalLevelWon", V(std::string("40")), false},
        {"Cheat", V(std::int64_t(1)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progress::isKnownKey(c.key, c.value), c.kept) << c.key;
    // When two values compete for one key, the larger amount wins, and "Unlocked" beats "Locked"
    // whichever of them comes first.
    EXPECT_EQ(progress::morePromising("TotalMoney", V(std::int64_t(150)), V(std::int64_t(300))),
              V(std::int64_t(300)));
    EXPECT_EQ(progress::morePromising("PWepStatus2", V(std::string("Locked")),
                                      V(std::string("Unlocked"))),
              V(std::string("Unlocked")));
    EXPECT_EQ(progress::morePromising("PWepStatus2", V(std::string("Unlocked")),
                                      V(std::string("Locked"))),
              V(std::string("Unlocked")));
}

TEST(ProgressKeys, MissionInThemeWrapsEveryFiveLevels) {
    // The result is the level modulo 5, counted so that it is never negative, with 0 standing for
    // mission 5. Level 7 gives 2 and level 10 gives 5. For -6 the C++ remainder is -1, which has
    // to be raised by 5 to reach 4; the bare operator would name no mission.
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
