/*
 * Builds the list of adverts from the weapon table and the saved progress. Two helpers each fill
 * in a creative and report whether there is one to show; houseCreatives collects them in order and
 * adds a fixed one at the end. The weapon advert drops out once nothing is left to buy, while the
 * other two are present in every list.
 */
#include "HouseCreatives.h"

#include "Weapons.h"

#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "progress/ProgressKeys.h"

#include <fmt/format.h>

#include <algorithm>

namespace scenes {

namespace {

constexpr int kMissionsPerSet = 5;
constexpr int kLastMission = 40;

// The first primary weapon the player does not own yet, with the figures the shop shows.
bool nextWeapon(eng::World& w, kits::HouseCreative& out) {
    const auto& list = primaryWeapons();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const WeaponEntry& e = list[i];
        // Weapon numbers in the store start at 1, list positions at 0.
        int n = static_cast<int>(i) + 1;
        // The first weapon of the list is always owned.
        if (n == 1 || e.price <= 0 || e.granted ||
            progress::weaponStatus(w.store(), progress::WeaponKind::Primary, n) ==
                progress::unlocked)
            continue;
        // The output is written only on a match, so a false return leaves it untouched.
        out.headline = fmt::format("NEW IN THE SHOP: {}", e.spec.name);
        out.body = fmt::format("Damage {:.0f} \u00b7 {:.1f} shots a second \u00b7 magazine {}",
                               e.spec.damage, e.spec.fireRate, e.spec.magazine);
        out.action = fmt::format("{} COINS", e.price);
        out.banner = fmt::format("{} in the shop: {} coins", e.spec.name, e.price);
        out.accent = {0.95f, 0.72f, 0.2f, 1};
        return true;
    }
    return false;
}

bool nextSet(eng::World& w, kits::HouseCreative& out) {
    // Keeps a stored value below 1 or above 40 from naming a mission outside the game.
    int unlocked = std::clamp(w.store().getInt(progress::key::levelsUnlocked), 1, kLastMission);
    // Subtracting 1 keeps a set's last mission in its own set: 5 gives set 0, missions 1 to 5, and
    // 6 gives set 1, missions 6 to 10.
    int set = (unlocked - 1) / kMissionsPerSet; // the set of the newest open mission
    int first = set * kMissionsPerSet + 1;
    out.headline = fmt::format("MISSIONS {} TO {}", first, first + kMissionsPerSet - 1);
    out.body = "Five missions, one place: clear them all to open the next set.";
    out.action = fmt::format("PLAY MISSION {}", unlocked);
    out.banner = fmt::format("Missions {} to {} are waiting", first, first + kMissionsPerSet - 1);
    out.accent = {0.35f, 0.8f, 0.95f, 1};
    return true;
}

} // namespace

std::vector<kits::HouseCreative> houseCreatives(eng::World& w) {
    std::vector<kits::HouseCreative> out;
    // Shared by both helpers: nextSet overwrites each field nextWeapon sets, so no weapon text
    // carries over.
    kits::HouseCreative c;
    if (nextWeapon(w, c)) out.push_back(c);
    if (nextSet(w, c)) out.push_back(c);
    out.push_back({"THE LAST SHOT",
                   "The last kill of every mission replays as a slow bullet.",
                   "WATCH IT FLY",
                   {0.95f, 0.42f, 0.3f, 1},
                   "Your last kill replays as a slow bullet"});
    return out;
}

} // namespace scenes
