// Key building and the typed accessors of the progress store.
#include "progress/ProgressKeys.h"

namespace progress {

namespace {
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

bool storyShown(const eng::SettingsStore& store) {
    return store.hasKey(key::storyShown);
}
void markStoryShown(eng::SettingsStore& store) {
    store.setString(key::storyShown, storyShownValue);
}
std::string playerName(const eng::SettingsStore& store) {
    return store.getString(key::playerName);
}

void ensureWeaponDefaults(eng::SettingsStore& store) {
    constexpr WeaponKind kinds[] = {WeaponKind::Primary, WeaponKind::Secondary, WeaponKind::Melee};
    for (WeaponKind kind : kinds)
        if (!store.hasKey(selectedWeaponKey(kind))) setSelectedWeapon(store, kind, 1);
    for (WeaponKind kind : kinds)
        setWeaponStatus(store, kind, 1, unlocked);
}

void ensureLevelsUnlocked(eng::SettingsStore& store) {
    if (!store.hasKey(key::levelsUnlocked)) setLevelsUnlocked(store, 1);
}

int missionInTheme(int selectedLevel) {
    const int r = ((selectedLevel % 5) + 5) % 5;
    return r == 0 ? 5 : r;
}

} // namespace progress
