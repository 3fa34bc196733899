// Key building and the typed accessors of the progress store.
#include "progress/ProgressKeys.h"

#include "engine/ParseNumber.h"

#include <algorithm>
#include <climits>

namespace progress {

namespace {
// isStatusKey() below lists the same three prefixes; one changed only here would make its keys
// unknown to isKnownKey(). A value outside the enumerators falls back to the primary prefix.
std::string_view statusPrefix(WeaponKind kind) {
    switch (kind) {
    case WeaponKind::Primary:
        return "PWepStatus";
    case WeaponKind::Secondary:
        return "SWepStatus";
    case WeaponKind::Melee:
        return "MWepStatus";
    }
    return "PWepStatus";
}
} // namespace

// These strings are the names values are saved under, so renaming one leaves selections already
// stored under the old name unread.
std::string_view selectedWeaponKey(WeaponKind kind) {
    switch (kind) {
    case WeaponKind::Primary:
        return "SelWeapon1";
    case WeaponKind::Secondary:
        return "SelWeapon2";
    case WeaponKind::Melee:
        return "SelWeapon3";
    }
    return "SelWeapon1";
}

// Secondary weapon 12 gives "SWepStatus12". The number is not checked here, but isStatusKey()
// accepts only 1 to 9999.
std::string weaponStatusKey(WeaponKind kind, int n) {
    std::string k(statusPrefix(kind));
    k += std::to_string(n);
    return k;
}

int totalMoney(const eng::SettingsStore& store) {
    return store.getInt(key::totalMoney);
}
void setTotalMoney(eng::SettingsStore& store, int money) {
    store.setInt(key::totalMoney, money);
}
int levelsUnlocked(const eng::SettingsStore& store) {
    return store.getInt(key::levelsUnlocked);
}
void setLevelsUnlocked(eng::SettingsStore& store, int count) {
    store.setInt(key::levelsUnlocked, count);
}
int selectedLevel(const eng::SettingsStore& store) {
    return store.getInt(key::selectedLevel);
}
void setSelectedLevel(eng::SettingsStore& store, int level) {
    store.setInt(key::selectedLevel, level);
}
int selectedTheme(const eng::SettingsStore& store) {
    return store.getInt(key::selectedTheme);
}
void setSelectedTheme(eng::SettingsStore& store, int theme) {
    store.setInt(key::selectedTheme, theme);
}
int finalLevelWon(const eng::SettingsStore& store) {
    return store.getInt(key::finalLevelWon);
}
void setFinalLevelWon(eng::SettingsStore& store, int level) {
    store.setInt(key::finalLevelWon, level);
}
// The highest unlocked level is the one to win, unless finalLevelWon already equals it, which
// gives 0 for nothing left. With 5 unlocked, a final level won of 5 returns 0 and any other value
// returns 5.
int nextLevelToWin(const eng::SettingsStore& store) {
    const int u = levelsUnlocked(store);
    return u >= 1 && finalLevelWon(store) == u ? 0 : u;
}

int selectedWeapon(const eng::SettingsStore& store, WeaponKind kind) {
    return store.getInt(selectedWeaponKey(kind));
}
void setSelectedWeapon(eng::SettingsStore& store, WeaponKind kind, int n) {
    store.setInt(selectedWeaponKey(kind), n);
}
std::string weaponStatus(const eng::SettingsStore& store, WeaponKind kind, int n) {
    return store.getString(weaponStatusKey(kind, n));
}
bool weaponOwned(const eng::SettingsStore& store, WeaponKind kind, int n) {
    return weaponStatus(store, kind, n) == unlocked;
}
void setWeaponStatus(eng::SettingsStore& store, WeaponKind kind, int n, std::string_view status) {
    store.setString(weaponStatusKey(kind, n), status);
}

// Only the presence of the key counts; the stored text is not looked at.
bool storyShown(const eng::SettingsStore& store) {
    return store.hasKey(key::storyShown);
}
void markStoryShown(eng::SettingsStore& store) {
    store.setString(key::storyShown, storyShownValue);
}
std::string playerName(const eng::SettingsStore& store) {
    return store.getString(key::playerName);
}

// A selection is filled in only when its key is missing, so the player's choice survives repeated
// calls. The status of weapon 1 of each kind is rewritten every time, so it ends up unlocked
// whatever was stored.
void ensureWeaponDefaults(eng::SettingsStore& store) {
    constexpr WeaponKind kinds[] = {WeaponKind::Primary, WeaponKind::Secondary, WeaponKind::Melee};
    for (WeaponKind kind : kinds)
        if (!store.hasKey(selectedWeaponKey(kind))) setSelectedWeapon(store, kind, 1);
    for (WeaponKind kind : kinds)
        setWeaponStatus(store, kind, 1, unlocked);
}

// A missing key is set to 1 silently, as on a new store. A stored value below 1 is also replaced
// by 1, but reported if there is a log; log may be null. Values of 1 or more are left alone, so
// calling this again changes nothing.
void ensureLevelsUnlocked(eng::SettingsStore& store, eng::Log* log) {
    if (!store.hasKey(key::levelsUnlocked)) {
        setLevelsUnlocked(store, 1);
        return;
    }
    const int stored = levelsUnlocked(store);
    if (stored >= 1) return;
    if (log)
        log->error("LevelsUnlocked " + std::to_string(stored) +
                   " leaves no mission playable; set to 1");
    setLevelsUnlocked(store, 1);
}

int moneyAfter(int money, long long delta) {
    // Both fit in 64 bits with room to spare, so the sum cannot overflow before the clamp.
    const long long sum =
        static_cast<long long>(money) + std::clamp<long long>(delta, INT_MIN * 2LL, INT_MAX * 2LL);
    // The result stops at the limits of int instead of wrapping: 2000000000 plus 500000000 gives
    // 2147483647. It does not stop at zero, so 100 with a delta of -150 gives -50.
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

namespace {
// "PWepStatus12" -> true: a status prefix and a weapon number, decimal without leading zeros.
bool isStatusKey(std::string_view key) {
    for (std::string_view prefix : {"PWepStatus", "SWepStatus", "MWepStatus"}) {
        if (key.substr(0, prefix.size()) != prefix) continue;
        const std::string_view n = key.substr(prefix.size());
        // Testing the first character rejects an empty number, a sign and leading zeros before
        // parsing, so "PWepStatus07" and "PWepStatus0" are refused.
        return !n.empty() && n.front() >= '1' && n.front() <= '9' &&
               eng::parseInteger<int>(n, 1, 9999).has_value();
    }
    return false;
}
} // namespace

// A key is accepted only with the right type of value: integers for money, levels and selections,
// a non-integer for the story mark, the player name and weapon statuses. A new progress key has to
// be added here too, or it is reported as unknown.
bool isKnownKey(std::string_view k, const eng::SettingsStore::Value& value) {
    const bool isInt = std::holds_alternative<std::int64_t>(value);
    if (k == key::totalMoney || k == key::levelsUnlocked || k == key::selectedLevel ||
        k == key::selectedTheme || k == key::finalLevelWon ||
        k == selectedWeaponKey(WeaponKind::Primary) ||
        k == selectedWeaponKey(WeaponKind::Secondary) || k == selectedWeaponKey(WeaponKind::Melee))
        return isInt;
    if (k == key::storyShown || k == key::playerName || isStatusKey(k)) return !isInt;
    return false;
}

// Of two integers the larger wins, so 3 and 7 give 7, whichever key they belong to. Otherwise b
// wins only if it is the unlocked text and a is not an integer; in all other cases, ties included,
// a is kept. The result refers to one of the arguments, so it must not outlive them.
const eng::SettingsStore::Value& morePromising(std::string_view, const eng::SettingsStore::Value& a,
                                               const eng::SettingsStore::Value& b) {
    const auto* ia = std::get_if<std::int64_t>(&a);
    const auto* ib = std::get_if<std::int64_t>(&b);
    if (ia && ib) return *ib > *ia ? b : a;
    const auto* sb = std::get_if<std::string>(&b);
    if (!ia && sb && *sb == unlocked) return b;
    return a;
}

// Hands isKnownKey() and morePromising() to the store as callbacks, so their signatures have to
// keep fitting these options.
eng::SettingsStore::OpenOptions storeOptions() {
    eng::SettingsStore::OpenOptions o;
    o.keepRecovered = isKnownKey;
    o.pickRecovered = morePromising;
    o.waitForOtherRun = std::chrono::seconds(2);
    o.refuseWhenInUse = true;
    return o;
}

// Maps level numbers onto 1 to 5 in groups of five: 7 gives 2 and 10 gives 5. In C++ the remainder
// of a negative number is not positive, so 5 is added and the remainder taken again: -1 gives 4,
// and 0 gives 5.
int missionInTheme(int selectedLevel) {
    const int r = ((selectedLevel % 5) + 5) % 5;
    return r == 0 ? 5 : r;
}

} // namespace progress
