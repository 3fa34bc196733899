// Everything the game keeps between runs: the settings-store key literals, gathered here so
// no behaviour spells a key by hand, and small typed accessors over them. Missing keys read
// as 0 or the empty text, like the store itself; values are used as read, with no range check.
#pragma once

#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <string>
#include <string_view>

namespace progress {

namespace key {
inline constexpr std::string_view totalMoney = "TotalMoney";
inline constexpr std::string_view levelsUnlocked = "LevelsUnlocked";
inline constexpr std::string_view selectedLevel = "SelectedLevel";
inline constexpr std::string_view selectedTheme = "SelectedTheme";
// The number of the last mission of the game, once it has been won; missing (0) until then,
// also in every store from before the key existed. "LevelsUnlocked" stops at the last mission,
// so this is what tells "the last mission open" from "the last mission won".
inline constexpr std::string_view finalLevelWon = "FinalLevelWon";
inline constexpr std::string_view storyShown = "StoryShown";
inline constexpr std::string_view playerName = "PlayerName";
} // namespace key

// Values of the weapon status keys. Anything but "Unlocked", the empty text of a missing key
// included, means not owned.
inline constexpr std::string_view unlocked = "Unlocked";
inline constexpr std::string_view locked = "Locked";
// Only the presence of "StoryShown" is ever tested; this is what gets written.
inline constexpr std::string_view storyShownValue = "true";

enum class WeaponKind { Primary, Secondary, Melee };

// "SelWeapon1", "SelWeapon2", "SelWeapon3"
std::string_view selectedWeaponKey(WeaponKind kind);
// "PWepStatus" / "SWepStatus" / "MWepStatus" followed by n in decimal (weapon 12: "PWepStatus12")
std::string weaponStatusKey(WeaponKind kind, int n);

int totalMoney(const eng::SettingsStore& store);
void setTotalMoney(eng::SettingsStore& store, int money);
int levelsUnlocked(const eng::SettingsStore& store);
void setLevelsUnlocked(eng::SettingsStore& store, int count);
int selectedLevel(const eng::SettingsStore& store);
void setSelectedLevel(eng::SettingsStore& store, int level);
int selectedTheme(const eng::SettingsStore& store);
void setSelectedTheme(eng::SettingsStore& store, int theme);
int finalLevelWon(const eng::SettingsStore& store);
void setFinalLevelWon(eng::SettingsStore& store, int level);
// The newest open mission still to be won: "LevelsUnlocked", or 0 once that mission is the
// last one and has been won, so every open mission has been played. A "FinalLevelWon" other
// than the unlocked count says nothing about it: a store without the key, or with a value
// that is not the newest open mission, still has that mission to win.
int nextLevelToWin(const eng::SettingsStore& store);

// Weapon positions are counted from 1 in their category's list.
int selectedWeapon(const eng::SettingsStore& store, WeaponKind kind);
void setSelectedWeapon(eng::SettingsStore& store, WeaponKind kind, int n);
std::string weaponStatus(const eng::SettingsStore& store, WeaponKind kind, int n);
bool weaponOwned(const eng::SettingsStore& store, WeaponKind kind, int n);
void setWeaponStatus(eng::SettingsStore& store, WeaponKind kind, int n, std::string_view status);

bool storyShown(const eng::SettingsStore& store);
void markStoryShown(eng::SettingsStore& store);
std::string playerName(const eng::SettingsStore& store);

// On every start of the weapon selection screen: each "SelWeapon" key becomes 1 only if it is
// missing, then weapon 1 of every category is written "Unlocked" whatever was stored.
void ensureWeaponDefaults(eng::SettingsStore& store);
// On every start of the level selection screen and of each level button: 1 if missing, and
// 1 (with a line in `log`) if below 1, so that some mission is always playable.
void ensureLevelsUnlocked(eng::SettingsStore& store, eng::Log* log = nullptr);

// `money` + `delta`, held to the range the store's integers have: a payout to a full purse or
// a negative price from scene data saturates instead of wrapping round.
int moneyAfter(int money, long long delta);

// What a damaged store's recovery keeps: a row of a key the game knows, with a value of that
// key's type.
bool isKnownKey(std::string_view key, const eng::SettingsStore::Value& value);
// Of two values a damaged store holds for one key, the one that keeps more of the player's
// progress: the larger number, or "Unlocked" over any other status.
const eng::SettingsStore::Value& morePromising(std::string_view key,
                                               const eng::SettingsStore::Value& a,
                                               const eng::SettingsStore::Value& b);
// The store options of a game run: recovery as above, and a second run on the same store
// waits briefly for the first and is then refused.
eng::SettingsStore::OpenOptions storeOptions();

// Which of a theme scene's five missions a "SelectedLevel" plays: 1 to 5, 6 is the first again,
// and a remainder of 0 (levels 5, 10, and a missing key) is the fifth. Always in 1..5, so it
// can index the theme's missions whatever the store held.
int missionInTheme(int selectedLevel);

} // namespace progress
