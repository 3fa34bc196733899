/*
 * Writes the weapon tables out as literal rows and hands them to the rest of the program. Each row
 * goes through look and entry into a WeaponEntry, and the three make functions gather the rows
 * into lists. The public getters build their list on the first call and then return the same one,
 * so no setup call is needed. specsOf strips a list down to the bare specs, which equipInventory
 * copies into an inventory, and weaponIcons draws one picture per row.
 */
#include "Weapons.h"

#include "engine/Concurrent.h"
#include "kits/WeaponIcon.h"
#include "kits/WeaponInventory.h"

namespace scenes {

namespace {

using kits::WeaponClass;
using kits::WeaponLook;
using kits::WeaponSpec;

// Rows fill this by position, so reordering the fields would silently shift every number in the
// tables. A row may stop after zoomFov: the Scout Carbine ends at 40 and so gets 1 pellet, recoil
// 1 and range 300. To change only the range, a row must still spell out pellets and recoil, as the
// Viper SMG does with 1, 0.6, 120.
struct Handling {
    float fireRate, damage;
    int magazine, maxAmmo;
    float spread, reloadTime, zoomFov;
    int pellets = 1;
    float recoil = 1.f;
    float range = 300.f;
};

// Copies field by field, so the rows depend on the order of Handling and not on that of
// WeaponSpec. The price is kept even when granted is true: the Warden Rifle carries 3000 and is
// granted as well.
WeaponEntry entry(const char* name, WeaponClass c, Handling h, WeaponLook look, int price,
                  bool granted = false) {
    WeaponSpec s;
    s.name = name;
    s.weaponClass = c;
    s.fireRate = h.fireRate;
    s.damage = h.damage;
    s.magazine = h.magazine;
    s.maxAmmo = h.maxAmmo;
    s.spread = h.spread;
    s.reloadTime = h.reloadTime;
    s.zoomFov = h.zoomFov;
    s.pellets = h.pellets;
    s.recoil = h.recoil;
    s.range = h.range;
    s.look = look;
    return {s, price, granted};
}

// The two flags sit side by side, stock first, and swapping them still compiles: the Hand Cannon's
// false, true means no stock but a scope. The barrel radius comes last, so a row that sets it must
// give a magazine length too, even 0, as the Breacher does with 0, 0.02.
WeaponLook look(eng::Vec3 body, float barrel, eng::Color color, eng::Color accent, bool stock,
                bool scope, float magazine, float barrelRadius = 0.012f) {
    WeaponLook l;
    l.body = body;
    l.barrelLength = barrel;
    l.barrelRadius = barrelRadius;
    l.color = color;
    l.accent = accent;
    l.stock = stock;
    l.scope = scope;
    l.magazineLength = magazine;
    return l;
}

const eng::Color kBlack{0.12f, 0.12f, 0.13f, 1};
const eng::Color kGunmetal{0.3f, 0.31f, 0.34f, 1};
const eng::Color kWood{0.45f, 0.28f, 0.14f, 1};
const eng::Color kSand{0.72f, 0.62f, 0.42f, 1};
const eng::Color kOlive{0.34f, 0.38f, 0.22f, 1};
const eng::Color kSteel{0.62f, 0.64f, 0.68f, 1};
const eng::Color kNavy{0.16f, 0.2f, 0.32f, 1};
const eng::Color kRust{0.5f, 0.24f, 0.14f, 1};
const eng::Color kWhite{0.85f, 0.85f, 0.82f, 1};

// The order of the rows is part of the saved data, since the stored number is the index plus one.
// The Warden Rifle is row 5; a new row put at the top would make a stored 5 mean the Longbow. Rows
// added at the end leave the old numbers alone.
std::vector<WeaponEntry> makePrimaries() {
    using C = WeaponClass;
    return {
        entry("Scout Carbine", C::Rifle, {6, 28, 30, 120, 1.6f, 2.0f, 40},
              look({0.06f, 0.09f, 0.34f}, 0.24f, kGunmetal, kBlack, true, false, 0.12f), 0),
        entry("Viper SMG", C::Smg, {11, 18, 32, 160, 3.0f, 1.8f, 48, 1, 0.6f, 120},
              // Priced so that the pay of the first mission buys it: an upgrade right away.
              look({0.055f, 0.09f, 0.26f}, 0.1f, kBlack, kGunmetal, false, false, 0.16f), 150),
        entry("Breacher", C::Shotgun, {1.2f, 16, 6, 36, 5.5f, 3.0f, 50, 8, 3.5f, 60},
              look({0.07f, 0.08f, 0.3f}, 0.42f, kGunmetal, kWood, true, false, 0, 0.02f), 2500),
        entry("Longbow", C::Sniper, {0.9f, 90, 5, 30, 0.4f, 3.2f, 18, 1, 4.f, 600},
              look({0.06f, 0.08f, 0.36f}, 0.5f, kOlive, kOlive, true, true, 0.06f), 4000),
        entry("Warden Rifle", C::Rifle, {8, 30, 30, 150, 1.8f, 2.2f, 38},
              look({0.065f, 0.1f, 0.36f}, 0.28f, kSand, kBlack, true, false, 0.14f), 3000, true),
        entry("Hornet SMG", C::Smg, {13, 17, 40, 200, 3.4f, 1.7f, 48, 1, 0.5f, 120},
              look({0.05f, 0.11f, 0.24f}, 0.08f, kNavy, kBlack, true, false, 0.2f), 3500),
        entry("Ranger Marksman", C::Sniper, {2.2f, 60, 10, 50, 0.6f, 2.6f, 22, 1, 2.5f, 500},
              look({0.06f, 0.09f, 0.38f}, 0.4f, kWood, kWood, true, true, 0.1f), 5000, true),
        entry("Thunder Pump", C::Shotgun, {1.0f, 20, 8, 40, 6.0f, 3.4f, 50, 9, 4.f, 60},
              look({0.075f, 0.09f, 0.34f}, 0.46f, kBlack, kRust, true, false, 0, 0.022f), 4500,
              true),
        entry("Falcon Rifle", C::Rifle, {9, 32, 35, 175, 1.4f, 2.1f, 34},
              look({0.06f, 0.1f, 0.4f}, 0.3f, kOlive, kSand, true, true, 0.13f), 6000),
        entry("Ghost Sniper", C::Sniper, {0.8f, 120, 5, 25, 0.3f, 3.5f, 14, 1, 5.f, 800},
              look({0.065f, 0.09f, 0.42f}, 0.58f, kWhite, kGunmetal, true, true, 0.07f), 8000,
              true),
        entry("Tempest SMG", C::Smg, {15, 19, 45, 225, 3.0f, 1.6f, 45, 1, 0.5f, 140},
              look({0.06f, 0.1f, 0.28f}, 0.12f, kSteel, kBlack, true, false, 0.22f), 7000),
        entry("Reaper Auto Shotgun", C::Shotgun, {3.0f, 14, 12, 60, 6.5f, 3.0f, 50, 8, 3.f, 60},
              look({0.08f, 0.11f, 0.34f}, 0.36f, kRust, kBlack, true, false, 0.14f, 0.022f), 9000),
        entry("Sentinel Heavy Sniper", C::Sniper, {0.6f, 160, 5, 20, 0.2f, 4.0f, 12, 1, 7.f, 1000},
              look({0.08f, 0.1f, 0.46f}, 0.66f, kBlack, kOlive, true, true, 0.09f, 0.018f), 12000,
              true),
        entry("Titan Battle Rifle", C::Rifle, {7, 40, 25, 125, 1.2f, 2.4f, 30, 1, 1.6f},
              look({0.07f, 0.11f, 0.42f}, 0.32f, kSteel, kWood, true, true, 0.15f), 15000),
    };
}

// The list a weapon stands in, not its class, makes it a secondary: the Machine Pistol is of class
// Smg and still belongs here.
std::vector<WeaponEntry> makeSecondaries() {
    using C = WeaponClass;
    return {
        entry("Sidearm", C::Pistol, {4, 22, 12, 60, 2.0f, 1.4f, 50, 1, 1.2f, 150},
              look({0.035f, 0.06f, 0.18f}, 0.03f, kBlack, kBlack, false, false, 0.08f), 0),
        entry("Magnum", C::Pistol, {1.8f, 55, 6, 36, 1.5f, 2.2f, 45, 1, 3.f, 200},
              look({0.04f, 0.07f, 0.16f}, 0.12f, kSteel, kWood, false, false, 0, 0.014f), 1200),
        entry("Machine Pistol", C::Smg, {14, 14, 20, 120, 4.0f, 1.5f, 50, 1, 0.5f, 100},
              look({0.04f, 0.08f, 0.2f}, 0.05f, kGunmetal, kBlack, false, false, 0.18f), 2000),
        entry("Hand Cannon", C::Pistol, {1.2f, 80, 5, 30, 1.2f, 2.6f, 40, 1, 4.f, 220},
              look({0.05f, 0.085f, 0.22f}, 0.22f, kSand, kBlack, false, true, 0.07f, 0.016f), 3000),
    };
}

// These rows spell out all ten handling values, because the defaults would give a blade recoil 1
// and range 300; the Combat Knife sets 0 and 1.8 instead. Magazine, ammunition, spread and reload
// time are 0.
std::vector<WeaponEntry> makeMelee() {
    using C = WeaponClass;
    return {
        entry("Combat Knife", C::Melee, {2.5f, 45, 0, 0, 0, 0, 60, 1, 0, 1.8f},
              look({0.02f, 0.035f, 0.18f}, 0, kSteel, kBlack, false, false, 0), 0),
        entry("Machete", C::Melee, {1.8f, 65, 0, 0, 0, 0, 60, 1, 0, 2.1f},
              look({0.015f, 0.05f, 0.36f}, 0, kSteel, kWood, false, false, 0), 800),
        entry("Hatchet", C::Melee, {1.4f, 85, 0, 0, 0, 0, 60, 1, 0, 1.9f},
              look({0.016f, 0.09f, 0.05f}, 0, kGunmetal, kWood, false, false, 0), 1500),
    };
}

} // namespace

// The language runs the initialiser of a local static once, even when several threads arrive
// together. The list is const and lives until the program ends, so references and pointers into it
// stay valid.
const std::vector<WeaponEntry>& primaryWeapons() {
    static const auto list = makePrimaries();
    return list;
}

const std::vector<WeaponEntry>& secondaryWeapons() {
    static const auto list = makeSecondaries();
    return list;
}

const std::vector<WeaponEntry>& meleeWeapons() {
    static const auto list = makeMelee();
    return list;
}

// Keeps the order, so the spec at index i comes from entry i, and drops price and granted. An
// empty list gives an empty result.
std::vector<kits::WeaponSpec> specsOf(const std::vector<WeaponEntry>& entries) {
    std::vector<kits::WeaponSpec> out;
    out.reserve(entries.size());
    for (auto& e : entries)
        out.push_back(e.spec);
    return out;
}

std::vector<eng::PictureImage> weaponIcons() {
    // Pointers into the static lists are enough, as those never move. The order is primary,
    // secondary, melee: with 14, 4 and 3 rows the Sidearm is icon 14, the Combat Knife icon 18,
    // and there are 21 in all.
    std::vector<const WeaponEntry*> entries;
    for (const auto* list : {&primaryWeapons(), &secondaryWeapons(), &meleeWeapons()})
        for (const WeaponEntry& e : *list)
            entries.push_back(&e);
    // Each icon is a small software drawing of its own, a few milliseconds each: made a few
    // at once, in the order of the lists.
    std::vector<eng::PictureImage> icons(entries.size());
    // The vector already has its full size, so each index writes its own slot and no lock is
    // needed; growing it with push_back here would be a race. The lambda refers to locals, so the
    // call must not return before the last icon is done.
    eng::forEachConcurrently(entries.size(),
                             [&](std::size_t i) { icons[i] = kits::weaponIcon(entries[i]->spec); });
    return icons;
}

// Replaces whatever the inventory held with fresh copies, so changes made to them during a mission
// do not reach the shop's tables.
void equipInventory(kits::WeaponInventory& inventory) {
    inventory.primaryWeapons = specsOf(primaryWeapons());
    inventory.secondaryWeapons = specsOf(secondaryWeapons());
    inventory.meleeWeapons = specsOf(meleeWeapons());
}

} // namespace scenes
