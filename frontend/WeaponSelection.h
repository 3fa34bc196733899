// The weapon shop: three categories of weapons shown one at a time on a turning stand, bought
// with the money earned in missions and selected one per category. The choices and purchases
// live in the settings store; the mission's inventory reads the primary selection.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/InstanceSlot.h"
#include "engine/Label.h"
#include "engine/Object.h"

#include <optional>
#include <string>
#include <vector>

namespace progress {
enum class WeaponKind;
}

class WeaponSelection : public eng::Behaviour {
public:
    WeaponSelection();

    eng::Handle<eng::Object> WeaponParent;
    float rotateSpeed = 10.f;
    int pIndex = 1;
    int sIndex = 1;
    int mIndex = 1;
    std::vector<eng::Handle<eng::Object>> pWeapons;
    std::vector<eng::Handle<eng::Object>> sWeapons;
    std::vector<eng::Handle<eng::Object>> mWeapons;
    std::vector<eng::Handle<eng::Object>> pSpecs;
    std::vector<eng::Handle<eng::Object>> sSpecs;
    std::vector<eng::Handle<eng::Object>> mSpecs;
    int ActiveUpdate = 1;
    eng::Handle<eng::Object> Lock;
    eng::Handle<eng::Label> Price;
    eng::Handle<eng::Label> ButtonText;
    std::vector<int> PrimaryPrices;
    std::vector<int> SecPrices;
    std::vector<int> MeleePrices;
    eng::Handle<eng::Label> MoneyText;
    std::vector<eng::Handle<eng::Object>> TypeButtons;
    float typPosX = 0.f;
    static eng::InstanceSlot<WeaponSelection> instance;
    eng::Handle<eng::Object> Selectbtn;
    eng::Handle<eng::Object> NextPlaybtn;
    eng::Handle<eng::Label> SelectText;
    eng::Handle<eng::Object> nextBtn;
    eng::Handle<eng::Object> prevBtn;
    eng::Handle<eng::Object> BuyBtn;
    // A page over the shop that says why a press did nothing: a locked weapon on show at
    // continue (with the offer `UseOwnedWeapon`), or too little money for a weapon.
    eng::Handle<eng::Object> ShopNotice;
    eng::Handle<eng::Label> ShopNoticeText;
    // The offer on the notice: a button whose label names the owned weapon.
    eng::Handle<eng::Object> UseOwnedBtn;
    eng::Handle<eng::Label> UseOwnedText;
    // The primary weapons' names, for the notice; entry n - 1 names weapon n.
    std::vector<std::string> PrimaryNames;

    // The primary weapons owned without purchase, counted from 1.
    static bool isGranted(int n) { return n == 5 || n == 7 || n == 8 || n == 10 || n == 13; }

    void start() override;
    void update() override;
    void onDestroy() override;

    void SelUpdateType(int type);
    void next();
    void prev();
    void BuyButtonAction();
    void Select();
    void Continue();
    void GotoMenu();
    void ShowStore();
    void UnLockAllGuns(bool unlock);
    void BuyGuns();
    // Puts the owned primary weapon that the notice offers on show, selected, and closes the
    // notice; the next continue goes on with it.
    void UseOwnedWeapon();
    void HideShopNotice();

    void updatePWeapon(bool updateonly, bool inc);
    void updateSWeapon(bool updateonly, bool inc);
    void updateMWeapon(bool updateonly, bool inc);
    void HideAllWeaponsAndSpecs();

private:
    struct Category;
    Category category(int type);
    void updateWeapon(const Category& c, bool updateonly, bool inc);
    void buy(const Category& c);
    void setLabel(const std::string& text);
    std::string label() const;
    // Nothing for a weapon number the price list has no entry for.
    std::optional<int> priceOf(const std::vector<int>& prices, int n, const char* list);
    // A stored selection that names no weapon of its list shows the first one.
    int storedSelectionOrFirst(progress::WeaponKind kind, int count);
    // The first scene change requested from here is the one that happens; later taps on a
    // way out are ignored, so a second tap cannot restart or replace the load.
    bool beginLeaving(const char* what);
    // The owned primary weapon to offer: the stored selection when it is owned, else weapon 1.
    int ownedPrimary();
    std::string primaryName(int n) const;
    void showNotice(const std::string& text, bool offerOwned);

    bool leaving_ = false;
};
