// The weapon shop: what it shows for each weapon, buying and selecting in every category, the
// money rules, the ways out, the turning stand, and what it does with bad stored values.
#include "frontend/WeaponSelection.h"
#include "TapOn.h"
#include "frontend/Menu.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/SettingsStore.h"
#include "engine/Shadow.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "kits/Weapon.h"
#include "kits/WeaponInventory.h"
#include "progress/ProgressKeys.h"
#include "scenes/WeaponSelectionScene.h"
#include "scenes/Weapons.h"

#include <gtest/gtest.h>

#include "WalCommits.h"

#include <unistd.h>

#include <filesystem>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using progress::WeaponKind;

// Most tests build a small shop by hand, write progress values to the world's store, load the
// scene and run one frame so that its start step reads them. They then call the button methods
// directly and check labels, shown objects, log lines and stored values. The order matters: what
// is stored before open() decides how the shop starts, while later writes count when the shop next
// reads the store. The last groups check that the mission inventory follows the same stored
// selection, that the weapons in the tables differ, and that the real scene works by taps.
constexpr int kPrimaries = 14;
constexpr int kSecondaries = 3;
constexpr int kMelee = 3;

// A shop scene with plain objects for every field: 14 primary, 3 secondary and 3 melee
// weapons. Every weapon costs 500 except where a test says otherwise.
struct Shop : ::testing::Test {
    // The two empty scenes are enough to tell by name which way the shop was left. The shop's
    // builder runs again at every load and points shop and stand at the new objects.
    // ShowStoreFirst is static, so it is cleared here and in the destructor to keep one test's
    // request out of the next.
    Shop() {
        world.registerScene("Menu", [](eng::SceneBuild&) {});
        world.registerScene("LevelSelection", [](eng::SceneBuild&) {});
        world.registerScene("WeaponSelection", [this](eng::SceneBuild& b) { build(b.world()); });
        Menu::ShowStoreFirst = false;
    }
    ~Shop() override { Menu::ShowStoreFirst = false; }

    eng::Object& obj(eng::World& w, const std::string& name, eng::Object* parent = nullptr) {
        return w.create(name, parent);
    }
    eng::Label* labelOn(eng::World& w, const std::string& name) {
        return &w.create(name).add<eng::Label>("", 24.f);
    }
    void models(eng::World& w, const char* prefix, int count,
                std::vector<eng::Handle<eng::Object>>& out,
                std::vector<eng::Handle<eng::Object>>& specs, std::vector<int>& prices) {
        // Names count from 1 like the stored weapon numbers, while the lists count from 0, so
        // weapon 3 has its model, panel and price at index 2. The three lists must grow together.
        // The models hang on the stand, which therefore has to exist before this is called.
        for (int i = 1; i <= count; ++i) {
            out.emplace_back(&w.create(std::string(prefix) + "Weapon" + std::to_string(i), stand));
            specs.emplace_back(&w.create(std::string(prefix) + "Spec" + std::to_string(i)));
            prices.push_back(500);
        }
    }
    void build(eng::World& w) {
        stand = &w.create("WeaponParent");
        auto& o = w.create("WeaponSelection");
        shop = &o.add<WeaponSelection>();
        shop->WeaponParent = stand;
        models(w, "P", kPrimaries, shop->pWeapons, shop->pSpecs, shop->PrimaryPrices);
        models(w, "S", kSecondaries, shop->sWeapons, shop->sSpecs, shop->SecPrices);
        models(w, "M", kMelee, shop->mWeapons, shop->mSpecs, shop->MeleePrices);
        // The first number is a weapon number, so {2, 1500} changes PrimaryPrices[1]. A test has
        // to fill priceChanges before open(), because it is read while the scene is built.
        for (auto& [index, price] : priceChanges)
            shop->PrimaryPrices[index - 1] = price;
        shop->Lock = &w.create("Lock");
        shop->Price = labelOn(w, "Price");
        shop->ButtonText = labelOn(w, "ButtonText");
        shop->MoneyText = labelOn(w, "MoneyText");
        shop->SelectText = labelOn(w, "SelectText");
        auto& select = w.create("Selectbtn");
        select.add<eng::Image>("white", eng::Color{0.2f, 0.4f, 0.8f, 1});
        shop->Selectbtn = &select;
        shop->NextPlaybtn = &w.create("NextPlaybtn");
        shop->NextPlaybtn->setActive(false);
        shop->nextBtn = &w.create("nextBtn");
        shop->prevBtn = &w.create("prevBtn");
        shop->BuyBtn = &w.create("BuyBtn");
        shop->ShopNotice = &w.create("ShopNotice");
        shop->ShopNotice->setActive(false);
        shop->ShopNoticeText =
            &w.create("ShopNoticeText", shop->ShopNotice.get()).add<eng::Label>("", 24.f);
        shop->UseOwnedBtn = &w.create("UseOwnedBtn", shop->ShopNotice.get());
        shop->UseOwnedText =
            &w.create("UseOwnedText", shop->UseOwnedBtn.get()).add<eng::Label>("", 24.f);
        for (int n = 1; n <= kPrimaries; ++n)
            shop->PrimaryNames.push_back("Gun " + std::to_string(n));
        auto& tabs = w.create("TypeButtons");
        for (int k = 0; k < 3; ++k) {
            auto& tab = w.create("Tab" + std::to_string(k + 1), &tabs);
            // All three tabs share x = 100, the rest position that the sliding test expects the
            // shop to pick up, and stand 80 apart in height.
            tab.setPosition({100.f, 200.f - 80.f * static_cast<float>(k), 0});
            tab.add<eng::Shadow>();
            shop->TypeButtons.emplace_back(&tab);
        }
    }
    // Opens the shop and runs its start step.
    void open() {
        // A load alone does not run the start step; the frame after it does. Values the shop
        // should find at start must be in the store before this call. Calling it again in one test
        // builds a new shop on the same store.
        ASSERT_TRUE(world.loadSceneNow("WeaponSelection"));
        world.advance(0.1f);
        ASSERT_NE(shop, nullptr);
    }
    eng::SettingsStore& store() { return world.store(); }
    std::string label() const { return shop->ButtonText->text(); }
    // Reads the object's own flag and not its parents'. The offer button sits inside the notice,
    // so it can count as shown while the notice is hidden, and tests check the two separately.
    bool shown(const eng::Handle<eng::Object>& h) const { return h->activeSelf(); }
    int money() { return progress::totalMoney(store()); }
    // The one entry of `models` that is shown, counted from 1; 0 if none
    // or more than one.
    int shownModel(const std::vector<eng::Handle<eng::Object>>& models) const {
        int found = 0;
        for (std::size_t i = 0; i < models.size(); ++i)
            if (models[i]->activeSelf()) {
                if (found) return 0;
                found = static_cast<int>(i) + 1;
            }
        return found;
    }
    // Compares whole lines, whereas logCount looks for a part of a line. Use this one when the
    // exact wording matters, the other to count repeats.
    bool logHas(const std::string& line) {
        const auto& lines = world.log().lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int logCount(const std::string& part) {
        int n = 0;
        for (auto& l : world.log().lines())
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    // Shows weapon n of the current category with the arrows, as the player would.
    void stepTo(int n) {
        // Presses next n - 1 times from wherever the category stands, so it lands on weapon n only
        // when it starts at weapon 1. A number beyond the list is useful too: it presses on at the
        // end.
        for (int i = 1; i < n; ++i)
            shop->next();
    }

    eng::World world;
    // Both pointers belong to the scene built last and are not cleared when it closes. Once the
    // shop has been left, a test must load it again before using them.
    WeaponSelection* shop = nullptr;
    eng::Object* stand = nullptr;
    std::vector<std::pair<int, int>> priceChanges;
};

TEST_F(Shop, FirstStartStoresTheDefaultsAndShowsPrimaryOneSelected) {
    open();
    // Start has to fill in all three categories, not just the one on show, because the others can
    // be opened without another start.
    for (WeaponKind k : {WeaponKind::Primary, WeaponKind::Secondary, WeaponKind::Melee}) {
        EXPECT_EQ(progress::selectedWeapon(store(), k), 1);
        EXPECT_TRUE(progress::weaponOwned(store(), k, 1));
    }
    EXPECT_EQ(shop->ActiveUpdate, 1);
    EXPECT_EQ(shownModel(shop->pWeapons), 1);
    EXPECT_EQ(shownModel(shop->pSpecs), 1);
    EXPECT_EQ(shownModel(shop->sWeapons), 0);
    EXPECT_EQ(label(), "Selected");
    EXPECT_FALSE(shown(shop->prevBtn));
    EXPECT_TRUE(shown(shop->nextBtn));
    EXPECT_FALSE(shown(shop->Lock));
    EXPECT_FALSE(shown(shop->BuyBtn));
    EXPECT_EQ(world.timeScale(), 1.f);
    EXPECT_EQ(WeaponSelection::instance.get(), shop);
}

TEST_F(Shop, AStoredSelectionSurvivesAndOpensOnThatWeapon) {
    progress::setSelectedWeapon(store(), WeaponKind::Primary, 4);
    // Storing weapon 1 as locked shows that start gives it back even when the store says
    // otherwise, so there is always one owned primary to fall back on.
    progress::setWeaponStatus(store(), WeaponKind::Primary, 1, "Locked");
    open();
    EXPECT_EQ(progress::selectedWeapon(store(), WeaponKind::Primary), 4);
    EXPECT_TRUE(progress::weaponOwned(store(), WeaponKind::Primary, 1));
    EXPECT_EQ(shop->pIndex, 4);
    EXPECT_EQ(shownModel(shop->pWeapons), 4);
    EXPECT_EQ(label(), "Selected") << "shown as the selection even though weapon 4 is not owned";
}

TEST_F(Shop, ALockedWeaponShowsLockPriceAndBuy) {
    priceChanges = {{2, 1500}};
    open();
    shop->next();
    EXPECT_EQ(shop->pIndex, 2);
    EXPECT_TRUE(shown(shop->Lock));
    EXPECT_EQ(shop->Price->text(), "1500");
    EXPECT_EQ(label(), "Buy");
    EXPECT_TRUE(shown(shop->BuyBtn));
    EXPECT_TRUE(shown(shop->prevBtn));
}

struct BuyCase {
    const char* name;
    int type;
    int money;
    bool bought;
    bool toStore;
};

class Buying : public Shop, public ::testing::WithParamInterface<BuyCase> {};

// Weapon 2 of each category costs 500.
TEST_P(Buying, MoneyDecidesAndAPurchaseAlsoSelects) {
    const BuyCase& c = GetParam();
    progress::setTotalMoney(store(), c.money);
    open();
    shop->SelUpdateType(c.type);
    shop->next();
    ASSERT_EQ(label(), "Buy");
    // The shop numbers its categories 1 to 3, while the store functions take a WeaponKind; this
    // keeps the two in step for the checks below.
    const WeaponKind kind = c.type == 1   ? WeaponKind::Primary
                            : c.type == 2 ? WeaponKind::Secondary
                                          : WeaponKind::Melee;
    shop->BuyButtonAction();
    // A change of scene is only requested by the press and happens as the world advances, so the
    // scene name can be checked after this frame.
    world.advance(0.1f);

    EXPECT_EQ(money(), c.bought ? c.money - 500 : c.money);
    EXPECT_EQ(progress::weaponOwned(store(), kind, 2), c.bought);
    EXPECT_EQ(progress::selectedWeapon(store(), kind), c.bought ? 2 : 1);
    EXPECT_EQ(world.sceneName(), c.toStore ? "Menu" : "WeaponSelection");
    EXPECT_EQ(Menu::ShowStoreFirst, c.toStore);
    if (!c.toStore) {
        EXPECT_EQ(label(), c.bought ? "Selected" : "Buy");
    }
    if (c.type == 1) {
        // The category and the money are joined without a space, so 800 coins give the line
        // "Buy1800". It is logged for refused presses too, whereas "Buy2" appears only when the
        // purchase went through.
        EXPECT_TRUE(logHas("Buy1" + std::to_string(c.money)));
        EXPECT_EQ(logHas("Buy2"), c.bought);
    }
}

// The rows sit on each limit. A primary or secondary weapon can be bought with exactly its price,
// 500, but a melee weapon needs more than its price, so 500 fails and 501 succeeds. Only a primary
// weapon that is too expensive leads to the store; the other two categories stay in the shop.
INSTANTIATE_TEST_SUITE_P(
    Shop, Buying,
    ::testing::Values(BuyCase{"PrimaryEnough", 1, 800, true, false},
                      BuyCase{"PrimaryExactlyEnough", 1, 500, true, false},
                      BuyCase{"PrimaryShortGoesToTheStore", 1, 499, false, true},
                      BuyCase{"PrimaryNoMoneyKey", 1, 0, false, true},
                      BuyCase{"SecondaryEnough", 2, 900, true, false},
                      BuyCase{"SecondaryExactlyEnough", 2, 500, true, false},
                      BuyCase{"SecondaryShortDoesNothing", 2, 499, false, false},
                      BuyCase{"MeleeMoreThanPrice", 3, 501, true, false},
                      BuyCase{"MeleeExactlyThePriceIsNotEnough", 3, 500, false, false},
                      BuyCase{"MeleeShortDoesNothing", 3, 100, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shop, TheShownPriceIsTheOneCharged) {
    open();
    // The prices change after the shop has opened, so both the label and the charge must read the
    // lists when needed. Index 2 is weapon 3 and index 1 is weapon 2: 2000 - 750 leaves 1250, and
    // 1250 - 320 leaves 930.
    shop->SecPrices[2] = 750;
    shop->MeleePrices[1] = 320;
    progress::setTotalMoney(store(), 2000);
    shop->SelUpdateType(2);
    stepTo(3);
    EXPECT_EQ(shop->Price->text(), "750");
    shop->BuyButtonAction();
    EXPECT_EQ(money(), 1250);
    shop->SelUpdateType(3);
    stepTo(2);
    EXPECT_EQ(shop->Price->text(), "320");
    shop->BuyButtonAction();
    EXPECT_EQ(money(), 930);
}

TEST_F(Shop, AnOwnedWeaponIsSelectedNotBoughtAgain) {
    progress::setTotalMoney(store(), 5000);
    progress::setWeaponStatus(store(), WeaponKind::Primary, 3, "Unlocked");
    open();
    stepTo(3);
    EXPECT_EQ(label(), "Select");
    EXPECT_FALSE(shown(shop->Lock));
    // The same button buys, selects or does nothing, depending on its state. Here the weapon is
    // owned, so the press stores the selection and leaves the money alone.
    shop->BuyButtonAction();
    EXPECT_EQ(label(), "Selected");
    EXPECT_EQ(progress::selectedWeapon(store(), WeaponKind::Primary), 3);
    EXPECT_EQ(money(), 5000);
    shop->BuyButtonAction(); // "Selected": nothing more happens
    EXPECT_EQ(money(), 5000);
}

struct SelectCase {
    int type;
    WeaponKind kind;
};

class Selecting : public Shop, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(Selecting, EachCategoryStoresOnlyItsOwnSelection) {
    const SelectCase& c = GetParam();
    // Weapon 3 is unlocked in every category, so a selection stored under the wrong one would not
    // be hidden by a lock. Only the category in use may move from 1 to 3.
    for (WeaponKind k : {WeaponKind::Primary, WeaponKind::Secondary, WeaponKind::Melee})
        progress::setWeaponStatus(store(), k, 3, "Unlocked");
    open();
    shop->SelUpdateType(c.type);
    stepTo(3);
    ASSERT_EQ(label(), "Select");
    shop->BuyButtonAction();
    EXPECT_EQ(label(), "Selected");
    for (WeaponKind k : {WeaponKind::Primary, WeaponKind::Secondary, WeaponKind::Melee})
        EXPECT_EQ(progress::selectedWeapon(store(), k), k == c.kind ? 3 : 1);
}

INSTANTIATE_TEST_SUITE_P(Shop, Selecting,
                         ::testing::Values(SelectCase{1, WeaponKind::Primary},
                                           SelectCase{2, WeaponKind::Secondary},
                                           SelectCase{3, WeaponKind::Melee}));

TEST_F(Shop, AGrantedWeaponShowsLockedOnceThenSelect) {
    open();
    // Weapon 5 is drawn from the old status first, and its grant is stored during that same
    // showing. The store therefore says owned while the screen still shows the lock; going away
    // and back draws it again from the new status.
    stepTo(5);
    EXPECT_TRUE(shown(shop->Lock)) << "the first showing is not redone";
    EXPECT_EQ(label(), "Buy");
    EXPECT_TRUE(progress::weaponOwned(store(), WeaponKind::Primary, 5));
    shop->prev();
    shop->next();
    EXPECT_FALSE(shown(shop->Lock));
    EXPECT_EQ(label(), "Select");
    // Number 6 is not granted.
    shop->next();
    EXPECT_FALSE(progress::weaponOwned(store(), WeaponKind::Primary, 6));
    for (int n : {7, 8, 10, 13})
        EXPECT_TRUE(WeaponSelection::isGranted(n)) << n;
    for (int n : {1, 2, 6, 9, 11, 12, 14})
        EXPECT_FALSE(WeaponSelection::isGranted(n)) << n;
}

TEST_F(Shop, BuyAtAGrantedWeaponsFirstShowingIsANormalPurchase) {
    progress::setTotalMoney(store(), 700);
    open();
    stepTo(5);
    ASSERT_EQ(label(), "Buy");
    // By now the store already lists weapon 5 as owned, but the button still says Buy and the
    // press follows the button: 700 - 500 leaves 200.
    shop->BuyButtonAction();
    EXPECT_EQ(money(), 200);
    EXPECT_EQ(progress::selectedWeapon(store(), WeaponKind::Primary), 5);
}

TEST_F(Shop, GrantedNumbersOnlyCountInThePrimaryCategory) {
    // Secondary and melee lists stop at 3; the shop must not store a status for them.
    open();
    shop->SelUpdateType(2);
    stepTo(3);
    EXPECT_FALSE(progress::weaponOwned(store(), WeaponKind::Secondary, 3));
}

TEST_F(Shop, TheArrowsStopAtBothEnds) {
    open();
    shop->prev();
    EXPECT_EQ(shop->pIndex, 1);
    stepTo(kPrimaries);
    EXPECT_EQ(shop->pIndex, kPrimaries);
    EXPECT_FALSE(shown(shop->nextBtn));
    shop->next();
    EXPECT_EQ(shop->pIndex, kPrimaries);
    EXPECT_EQ(shownModel(shop->pWeapons), kPrimaries);
    EXPECT_EQ(shownModel(shop->pSpecs), kPrimaries);
    shop->SelUpdateType(3);
    // Four presses on a list of three: two reach the last weapon and two have nowhere to go.
    stepTo(kMelee + 2);
    EXPECT_EQ(shop->mIndex, kMelee);
    EXPECT_FALSE(shown(shop->nextBtn));
    EXPECT_EQ(shownModel(shop->pWeapons), 0) << "switching category hides the other models";
    // No category has the number 4, so next must leave every index as it is.
    shop->ActiveUpdate = 4;
    shop->next();
    EXPECT_EQ(shop->mIndex, kMelee);
}

TEST_F(Shop, TheChosenTabSlidesOutAndTheOthersSnapBack) {
    open();
    const float x = shop->typPosX;
    EXPECT_FLOAT_EQ(x, 100.f);
    shop->SelUpdateType(2);
    // Half a second is enough for the chosen tab to finish its slide from 100 to 105.
    world.advanceFor(0.5f);
    EXPECT_NEAR(shop->TypeButtons[1]->position().x, x + 5.f, 1e-3f);
    EXPECT_FLOAT_EQ(shop->TypeButtons[0]->position().x, x);
    EXPECT_TRUE(shop->TypeButtons[1]->get<eng::Shadow>()->enabled());
    EXPECT_FALSE(shop->TypeButtons[0]->get<eng::Shadow>()->enabled());
    EXPECT_FALSE(shop->TypeButtons[2]->get<eng::Shadow>()->enabled());
    shop->SelUpdateType(3);
    // No frame has passed since the category changed, so the old tab must jump back at once. A
    // slide back would still be near 105 here.
    EXPECT_FLOAT_EQ(shop->TypeButtons[1]->position().x, x);
    EXPECT_EQ(shop->ActiveUpdate, 3);
}

// Angle of the stand about its vertical axis, in degrees.
float heading(const eng::Object& o) {
    // Turns the forward axis by the object's rotation and measures it in the ground plane: no turn
    // gives 0, a quarter turn to +x gives 90. The result jumps from 180 to -180, so differences
    // are valid only for small turns away from that point, like the 10 degrees below.
    eng::Vec3 f = o.localRotation() * eng::Vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(Shop, TheStandTurnsTenDegreesASecondAndHoldsWhileFrozen) {
    open();
    const float before = heading(*stand);
    for (int i = 0; i < 10; ++i)
        world.advance(0.1f);
    EXPECT_NEAR(heading(*stand) - before, 10.f, 0.05f);
    world.setTimeScale(0.f);
    const float held = heading(*stand);
    // Frames keep coming with the same length while the time scale is 0, so a stand that used
    // unscaled time would turn another 10 degrees.
    for (int i = 0; i < 10; ++i)
        world.advance(0.1f);
    EXPECT_NEAR(heading(*stand), held, 1e-4f);
}

TEST_F(Shop, MoneyTextFollowsTheStoreEveryFrame) {
    open();
    EXPECT_EQ(shop->MoneyText->text(), "0");
    progress::setTotalMoney(store(), 1234);
    // No shop method is called between the write and the check; the frame step alone has to fetch
    // the new sum.
    world.advance(0.1f);
    EXPECT_EQ(shop->MoneyText->text(), "1234");
}

TEST_F(Shop, ContinueLeavesOnlyWithAnOwnedPrimaryOnShow) {
    open();
    stepTo(2); // locked
    shop->Continue();
    world.advanceFor(0.5f);
    EXPECT_EQ(world.sceneName(), "WeaponSelection");
    EXPECT_TRUE(logHas("pIndex2"));

    progress::setWeaponStatus(store(), WeaponKind::Primary, 3, "Unlocked");
    // Steps from weapon 2 to the owned weapon 3 without selecting it. The stored selection is
    // still 1, so the check after Continue proves that leaving stores the primary on show.
    shop->next();
    shop->SelUpdateType(2); // the primary on show counts whatever the category
    shop->Continue();
    EXPECT_EQ(progress::selectedWeapon(store(), WeaponKind::Primary), 3);
    world.advanceFor(0.5f);
    EXPECT_EQ(world.sceneName(), "LevelSelection");
}

TEST_F(Shop, AfterLockingAllTheSelectionStillShowsButContinueRefuses) {
    progress::setWeaponStatus(store(), WeaponKind::Primary, 4, "Unlocked");
    progress::setSelectedWeapon(store(), WeaponKind::Primary, 4);
    open();
    // Locks every weapon but number 1 and redraws the categories, with melee last. The index stays
    // on weapon 4, which is now locked.
    shop->UnLockAllGuns(false);
    EXPECT_EQ(progress::weaponStatus(store(), WeaponKind::Primary, 4), "Locked");
    EXPECT_TRUE(progress::weaponOwned(store(), WeaponKind::Primary, 1));
    EXPECT_EQ(shop->pIndex, 4);
    EXPECT_EQ(shownModel(shop->mWeapons), 1) << "the melee display ran last";
    shop->SelUpdateType(1);
    EXPECT_TRUE(shown(shop->Lock));
    // The label goes by the stored selection and the lock by ownership, so both can show at once.
    // Continue must look at ownership, or this label would let a locked weapon into a mission.
    EXPECT_EQ(label(), "Selected");
    shop->Continue();
    world.advanceFor(0.5f);
    EXPECT_EQ(world.sceneName(), "WeaponSelection");

    shop->UnLockAllGuns(true);
    for (int n = 1; n <= kPrimaries; ++n)
        EXPECT_TRUE(progress::weaponOwned(store(), WeaponKind::Primary, n)) << n;
    EXPECT_TRUE(progress::weaponOwned(store(), WeaponKind::Melee, kMelee));
    // An empty status means nothing was stored, so unlocking stopped at the end of the melee list.
    EXPECT_EQ(progress::weaponStatus(store(), WeaponKind::Melee, kMelee + 1), "")
        << "no status for a weapon that does not exist";
}

TEST_F(Shop, SelectDimsItsButtonAndShowsContinue) {
    open();
    shop->Select();
    EXPECT_FLOAT_EQ(shop->Selectbtn->get<eng::Image>()->color().a, 0.5f);
    // Blue keeps its 0.8, which shows that dimming changes only the alpha and not the whole color.
    EXPECT_FLOAT_EQ(shop->Selectbtn->get<eng::Image>()->color().b, 0.8f);
    EXPECT_EQ(shop->SelectText->text(), "SELECTED");
    EXPECT_TRUE(shown(shop->NextPlaybtn));
}

TEST_F(Shop, GotoMenuAndShowStore) {
    open();
    shop->GotoMenu();
    world.advance(0.1f);
    EXPECT_EQ(world.sceneName(), "Menu");
    EXPECT_FALSE(Menu::ShowStoreFirst);

    // The old shop object went with its scene. Loading again makes the builder set the pointer
    // anew, and the frame after it runs the start step.
    world.loadSceneNow("WeaponSelection");
    world.advance(0.1f);
    shop->ShowStore();
    world.advance(0.1f);
    EXPECT_EQ(world.sceneName(), "Menu");
    EXPECT_TRUE(Menu::ShowStoreFirst);
}

struct BadSelection {
    const char* name;
    int stored;
};

class BadStoredSelection : public Shop, public ::testing::WithParamInterface<BadSelection> {};

TEST_P(BadStoredSelection, FallsBackToTheFirstWeaponWithOneLine) {
    progress::setSelectedWeapon(store(), WeaponKind::Primary, GetParam().stored);
    open();
    EXPECT_EQ(shop->pIndex, 1);
    EXPECT_EQ(shownModel(shop->pWeapons), 1);
    EXPECT_EQ(label(), "Selected");
    EXPECT_EQ(logCount("SelWeapon1 " + std::to_string(GetParam().stored)), 1);
    // The fallback is for display only: weapon 1 is shown and labelled as the selection while the
    // store keeps its number, whether 0, -3, 15 or 99.
    EXPECT_EQ(progress::selectedWeapon(store(), WeaponKind::Primary), GetParam().stored)
        << "the stored value is left alone";
    // Sixteen presses on 14 weapons: 13 reach the last one and 3 must do nothing, so a bad start
    // value has not upset the limits.
    stepTo(kPrimaries + 3);
    EXPECT_EQ(shownModel(shop->pWeapons), kPrimaries);
}

INSTANTIATE_TEST_SUITE_P(Shop, BadStoredSelection,
                         ::testing::Values(BadSelection{"Zero", 0}, BadSelection{"Negative", -3},
                                           BadSelection{"PastTheList", kPrimaries + 1},
                                           BadSelection{"FarPast", 99}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shop, ABadSecondarySelectionShowsWeaponOneAsSelected) {
    progress::setSelectedWeapon(store(), WeaponKind::Secondary, 40);
    open();
    // The line is there before the secondary category is opened, so start checks the stored
    // numbers of categories that are not on show too.
    EXPECT_EQ(logCount("SelWeapon2 40"), 1);
    shop->SelUpdateType(2);
    EXPECT_EQ(label(), "Selected");
}

TEST_F(Shop, AMissingPriceRefusesThePurchase) {
    progress::setTotalMoney(store(), 10000);
    open();
    // Only weapon 1 keeps its price. With 10000 coins, the missing entry is the only reason left
    // to refuse weapon 2, and it must not be taken as a price of 0.
    shop->PrimaryPrices.resize(1);
    stepTo(2);
    EXPECT_EQ(label(), "Buy");
    shop->BuyButtonAction();
    EXPECT_EQ(money(), 10000);
    EXPECT_FALSE(progress::weaponOwned(store(), WeaponKind::Primary, 2));
    EXPECT_GE(logCount("PrimaryPrices has no price for weapon 2"), 1);
}

TEST_F(Shop, APurchaseIsOneCommitOfMoneyStatusAndSelection) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lastshot-shop-commit-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "progress.db").string();
    world.setStore(eng::SettingsStore::open(path, world.log()));
    progress::setTotalMoney(store(), 1200);
    open();
    stepTo(2);
    // Opening the shop and stepping through it may write to the store as well, so the count starts
    // only now, right before the purchase.
    const int before = testing_support::walCommits(path);
    shop->BuyButtonAction();
    EXPECT_EQ(testing_support::walCommits(path) - before, 1)
        << "a kill between commits would keep the price paid and the weapon not owned";
    EXPECT_EQ(money(), 700);
    EXPECT_TRUE(progress::weaponOwned(store(), WeaponKind::Primary, 2));
    EXPECT_EQ(progress::selectedWeapon(store(), WeaponKind::Primary), 2);
    // The world outlives this test's body, so the file store is replaced here before its directory
    // is deleted.
    world.setStore(eng::SettingsStore::inMemory());
    std::filesystem::remove_all(dir);
}

TEST_F(Shop, ADoubleTapOnBuyChargesOnce) {
    progress::setTotalMoney(store(), 1200);
    open();
    stepTo(2);
    shop->BuyButtonAction();
    // The first press turned the label into "Selected", so this one finds nothing to buy, even
    // with no frame in between. 1200 - 500 leaves 700, and the secondary weapon below takes it to
    // 200.
    shop->BuyButtonAction();
    world.advance(0.1f);
    EXPECT_EQ(money(), 700);
    shop->SelUpdateType(2);
    shop->next();
    shop->BuyButtonAction();
    shop->BuyButtonAction();
    EXPECT_EQ(money(), 200);
}

TEST_F(Shop, ADoubleTapThatGoesToTheStoreLeavesOnceAndTakesNothing) {
    progress::setTotalMoney(store(), 100);
    open();
    stepTo(2);
    shop->BuyButtonAction();
    // The first press has already asked for the store, but the scene has not changed yet. The
    // second press finds the shop leaving, so it is logged as ignored and no second load is asked
    // for.
    shop->BuyButtonAction();
    EXPECT_EQ(logCount("ignored"), 1);
    world.advance(0.1f);
    EXPECT_EQ(world.sceneName(), "Menu");
    EXPECT_EQ(money(), 100);
}

TEST_F(Shop, ATapOnAnotherWayOutWhileLeavingIsIgnored) {
    open();
    shop->Continue();
    // Continue came first with the owned weapon 1 on show, so its way out stands. This press and
    // the next are each logged and dropped, and the menu must not replace the level selection.
    shop->GotoMenu();
    shop->Continue();
    EXPECT_EQ(logCount("ignored"), 2);
    world.advanceFor(0.5f);
    EXPECT_EQ(world.sceneName(), "LevelSelection");
}

// Continue with a locked primary weapon on show says why and offers the owned weapon; taking
// the offer puts it on show, selected, and the next continue leaves.
TEST_F(Shop, ContinueWithALockedWeaponSaysWhyAndOffersTheOwnedOne) {
    struct Case {
        const char* name;
        int storedSelection;
        bool selectionOwned;
        int category; // open when continue is pressed
        int offered;
    };
    // The offer is the stored selection if it is owned, and weapon 1 if not. The third row presses
    // continue from the secondary category, where the notice must still speak of the primary
    // weapon.
    const Case cases[] = {
        {"the stored selection", 3, true, 1, 3},
        {"weapon 1 when the selection is locked", 3, false, 1, 1},
        {"from another category", 3, true, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one store, so the second row has to lock weapon 3 again after the first
        // row unlocked it.
        if (c.selectionOwned)
            progress::setWeaponStatus(store(), WeaponKind::Primary, c.storedSelection, "Unlocked");
        else
            progress::setWeaponStatus(store(), WeaponKind::Primary, c.storedSelection, "Locked");
        // The shop opens with selection 1 and gets the row's selection afterwards, so its start
        // step does not react to that value. Only the offer made by Continue depends on it.
        progress::setSelectedWeapon(store(), WeaponKind::Primary, 1);
        open();
        progress::setSelectedWeapon(store(), WeaponKind::Primary, c.storedSelection);
        shop->pIndex = 4;
        shop->updatePWeapon(true, false); // weapon 4, locked
        shop->SelUpdateType(c.category);
        world.log().clear();
        shop->Continue();
        world.advanceFor(0.5f);
        EXPECT_EQ(world.sceneName(), "WeaponSelection");
        EXPECT_TRUE(shown(shop->ShopNotice));
        EXPECT_TRUE(shown(shop->UseOwnedBtn));
        EXPECT_NE(shop->ShopNoticeText->text().find("Gun 4 is locked"), std::string::npos)
            << shop->ShopNoticeText->text();
        EXPECT_EQ(shop->UseOwnedText->text(), "USE GUN " + std::to_string(c.offered));
        EXPECT_TRUE(
            logHas("Continue: weapon 4 is locked; offering weapon " + std::to_string(c.offered)));

        // Taking the offer does three things at once: it goes back to the primary category, shows
        // the offered weapon and stores it as the selection. That is why the next continue can
        // leave.
        shop->UseOwnedWeapon();
        EXPECT_FALSE(shown(shop->ShopNotice));
        EXPECT_EQ(shop->ActiveUpdate, 1);
        EXPECT_EQ(shop->pIndex, c.offered);
        EXPECT_EQ(shownModel(shop->pWeapons), c.offered);
        EXPECT_EQ(label(), "Selected");
        EXPECT_EQ(progress::selectedWeapon(store(), WeaponKind::Primary), c.offered);
        shop->Continue();
        world.advanceFor(0.5f);
        EXPECT_EQ(world.sceneName(), "LevelSelection");
    }
}

TEST_F(Shop, TheNoticeClosesAndLeavesTheShopAsItWas) {
    open();
    stepTo(2);
    shop->Continue();
    ASSERT_TRUE(shown(shop->ShopNotice));
    shop->HideShopNotice();
    EXPECT_FALSE(shown(shop->ShopNotice));
    // Closing is not accepting: the locked weapon stays on show and the selection is still 1.
    EXPECT_EQ(shop->pIndex, 2);
    EXPECT_EQ(label(), "Buy");
    EXPECT_EQ(progress::selectedWeapon(store(), WeaponKind::Primary), 1);
}

// "GET COINS" sits beside every weapon still to buy, in each category, and beside no owned one.
TEST_F(Shop, GetCoinsShowsBesideWeaponsToBuyAndNeverBesideOwnedOnes) {
    // Gives the secondary list an owned weapon besides number 1, so the button has to disappear
    // again at the end of a row of weapons to buy.
    progress::setWeaponStatus(store(), WeaponKind::Secondary, 3, "Unlocked");
    open();
    const struct {
        int type;
        int count;
        WeaponKind kind;
    } categories[] = {{1, kPrimaries, WeaponKind::Primary},
                      {2, kSecondaries, WeaponKind::Secondary},
                      {3, kMelee, WeaponKind::Melee}};
    for (const auto& c : categories) {
        // Owned as the display found it (a granted weapon is stored as owned while shown).
        bool owned = progress::weaponOwned(store(), c.kind, 1);
        shop->SelUpdateType(c.type);
        for (int n = 1; n <= c.count; ++n) {
            SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(n));
            EXPECT_EQ(shown(shop->BuyBtn), !owned);
            EXPECT_EQ(shown(shop->Lock), !owned);
            // Ownership of the next weapon is read before it is shown, because showing a granted
            // weapon stores it as owned after the lock is drawn. For weapon 5 this gives false,
            // which matches the screen; read afterwards, it would give true. At the last weapon
            // next does nothing, so the number is capped there.
            owned = progress::weaponOwned(store(), c.kind, std::min(n + 1, c.count));
            shop->next();
        }
        // Back to weapon 1, owned in every category.
        for (int n = 1; n < c.count; ++n)
            shop->prev();
        EXPECT_FALSE(shown(shop->BuyBtn));
    }
}

// Too little money for a secondary or melee weapon says how much is missing and takes nothing.
TEST_F(Shop, TooLittleMoneyForASecondaryOrMeleeWeaponSaysHowMuchIsMissing) {
    struct Case {
        int type;
        int money;
        const char* says;
    };
    // The secondary weapon lacks 500 - 300 = 200 coins. For melee, 500 coins equal the price, but
    // more than the price is needed, so one coin is missing. The space after "coin" makes sure the
    // text uses the singular.
    const Case cases[] = {{2, 300, "200 more coins"}, {3, 500, "1 more coin "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        progress::setTotalMoney(store(), c.money);
        open();
        shop->SelUpdateType(c.type);
        shop->next(); // weapon 2, locked, 500
        shop->BuyButtonAction();
        shop->BuyButtonAction();
        EXPECT_EQ(money(), c.money);
        EXPECT_TRUE(shown(shop->ShopNotice));
        EXPECT_FALSE(shown(shop->UseOwnedBtn)) << "nothing to offer here";
        EXPECT_NE(shop->ShopNoticeText->text().find(c.says), std::string::npos)
            << shop->ShopNoticeText->text();
        EXPECT_EQ(logCount("Buy refused"), 2) << "each press logged once";
        EXPECT_EQ(world.sceneName(), "WeaponSelection");
        // The count of refusals must start at zero for the next row.
        world.log().clear();
    }
}

// The kit's inventory reads the same table and the same stored number as the shop.
kits::WeaponInventory& inventoryIn(eng::World& w) {
    // The table is put in before the first frame, so the inventory has its weapons when a test
    // advances the world and the stored number is looked up.
    auto& inv = w.create("Inventory").add<kits::WeaponInventory>();
    scenes::equipInventory(inv);
    return inv;
}

TEST(ShopAndMission, TheWeaponSelectedInTheShopIsTheOneInTheInventory) {
    // First, middle and last weapon of the shop's range. Stored numbers count from 1, so number 4
    // has to match table entry 3.
    for (int n : {1, 4, 14}) {
        eng::World w;
        progress::setSelectedWeapon(w.store(), WeaponKind::Primary, n);
        kits::WeaponInventory& inv = inventoryIn(w);
        w.advance(0.1f);
        ASSERT_NE(inv.slot(1), nullptr);
        EXPECT_EQ(inv.slot(1)->spec.name, scenes::primaryWeapons()[n - 1].spec.name) << n;
    }
}

TEST(ShopAndMission, TheInventoryFallsBackToTheFirstWeaponForABadStoredValue) {
    // 15 is a bad number only as long as the table holds 14 primary weapons; a longer table needs
    // a larger value here.
    for (int bad : {0, -1, 15, 1000}) {
        eng::World w;
        progress::setSelectedWeapon(w.store(), WeaponKind::Primary, bad);
        kits::WeaponInventory& inv = inventoryIn(w);
        w.advance(0.1f);
        ASSERT_NE(inv.slot(1), nullptr);
        EXPECT_EQ(inv.slot(1)->spec.name, scenes::primaryWeapons()[0].spec.name) << bad;
        int lines = 0;
        for (auto& l : w.log().lines())
            if (l.find("SelWeapon1 " + std::to_string(bad)) != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1) << bad;
    }
}

TEST(ShopContent, EnoughWeaponsAndEveryModelLooksItsOwn) {
    EXPECT_GE(scenes::primaryWeapons().size(), 14u);
    // The content has at least four secondary weapons, while the hand-made shop above uses three.
    // Its constants set the size of that shop and say nothing about the real tables.
    EXPECT_GE(scenes::secondaryWeapons().size(), 4u);
    EXPECT_GE(scenes::meleeWeapons().size(), 3u);
    for (const auto* list :
         {&scenes::primaryWeapons(), &scenes::secondaryWeapons(), &scenes::meleeWeapons()}) {
        for (std::size_t i = 0; i < list->size(); ++i)
            for (std::size_t j = i + 1; j < list->size(); ++j) {
                const kits::WeaponSpec& a = (*list)[i].spec;
                const kits::WeaponSpec& b = (*list)[j].spec;
                EXPECT_NE(a.name, b.name);
                // Same class and same colors with nearly the same shape would read as one gun.
                const bool sameColors =
                    a.look.color == b.look.color && a.look.accent == b.look.accent;
                const bool sameShape = a.weaponClass == b.weaponClass &&
                                       a.look.scope == b.look.scope &&
                                       a.look.stock == b.look.stock &&
                                       std::abs(a.look.barrelLength - b.look.barrelLength) < 0.05f;
                // Two weapons may share colors or shape, but not both. Shape counts as equal when
                // class, scope and stock match and the barrel lengths differ by less than 0.05.
                EXPECT_FALSE(sameColors && sameShape) << a.name << " / " << b.name;
            }
    }
}

// The real shop scene: its fields filled from the content table, the names a script taps,
// and buttons a thumb can hit at 1280x720.
struct ShopScene : ::testing::Test {
    ShopScene() {
        world.registerScene("WeaponSelection", scenes::buildWeaponSelection);
        world.registerScene("Menu", [](eng::SceneBuild&) {});
        world.registerScene("LevelSelection", [](eng::SceneBuild&) {});
        Menu::ShowStoreFirst = false;
    }
    ~ShopScene() override { Menu::ShowStoreFirst = false; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Taps go through the input system here, so each step starts a new input frame before
            // the world moves on. The hand-made shop calls the methods directly and can do
            // without.
            world.input().beginFrame();
            world.advance(0.05f);
        }
    }
    void tapOn(const std::string& path) { testutil::tapOn(world, path); }
    // The real builder hands out no pointer, so the shop is found through its static slot. That
    // slot is filled once the scene has run a frame, so call this after frames().
    WeaponSelection* shop() { return WeaponSelection::instance.get(); }
    eng::World world;
};

TEST_F(ShopScene, EveryWeaponOfTheTableHasAModelASpecPanelAndItsPrice) {
    ASSERT_TRUE(world.loadSceneNow("WeaponSelection"));
    frames(1);
    ASSERT_NE(shop(), nullptr);
    const auto check = [](const std::vector<scenes::WeaponEntry>& table,
                          const std::vector<eng::Handle<eng::Object>>& models,
                          const std::vector<eng::Handle<eng::Object>>& specs,
                          const std::vector<int>& prices) {
        // A failed assertion here leaves only the lambda. It keeps the loop from reading past a
        // shorter list, and the other two categories are still checked.
        ASSERT_EQ(models.size(), table.size());
        ASSERT_EQ(specs.size(), table.size());
        ASSERT_EQ(prices.size(), table.size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(prices[i], table[i].price);
            // A model without children would be an empty object that shows nothing on the stand.
            EXPECT_GT(models[i]->childCount(), 0u);
            EXPECT_NE(specs[i]->find("WeaponName"), nullptr);
            EXPECT_EQ(specs[i]->find("WeaponName")->get<eng::Label>()->text(), table[i].spec.name);
        }
    };
    check(scenes::primaryWeapons(), shop()->pWeapons, shop()->pSpecs, shop()->PrimaryPrices);
    check(scenes::secondaryWeapons(), shop()->sWeapons, shop()->sSpecs, shop()->SecPrices);
    check(scenes::meleeWeapons(), shop()->mWeapons, shop()->mSpecs, shop()->MeleePrices);
    EXPECT_EQ(shop()->TypeButtons.size(), 3u);
    for (auto* h : {&shop()->WeaponParent, &shop()->Lock, &shop()->Selectbtn, &shop()->NextPlaybtn,
                    &shop()->nextBtn, &shop()->prevBtn, &shop()->BuyBtn})
        EXPECT_TRUE(static_cast<bool>(*h));
    EXPECT_TRUE(shop()->Price && shop()->ButtonText && shop()->MoneyText && shop()->SelectText);
}

TEST_F(ShopScene, TapsByNameBrowseBuySelectAndContinue) {
    progress::setTotalMoney(world.store(), 100000);
    ASSERT_TRUE(world.loadSceneNow("WeaponSelection"));
    frames(20); // the entrance slides are over
    tapOn("TypeButtons/Secondary");
    frames(1);
    EXPECT_EQ(shop()->ActiveUpdate, 2);
    tapOn("TypeButtons/Primary");
    tapOn("nextBtn");
    frames(1);
    EXPECT_EQ(shop()->pIndex, 2);
    tapOn("BuyButtonAction");
    frames(1);
    EXPECT_EQ(progress::selectedWeapon(world.store(), WeaponKind::Primary), 2);
    EXPECT_EQ(progress::totalMoney(world.store()), 100000 - scenes::primaryWeapons()[1].price);
    tapOn("Selectbtn");
    frames(1);
    // In the real scene the picture sits on a Face child and not on the button object as in the
    // hand-made shop, so Select has to find and dim that one.
    eng::Object* face = world.find("Selectbtn/Face");
    ASSERT_NE(face, nullptr);
    EXPECT_FLOAT_EQ(face->get<eng::Image>()->color().a, 0.5f) << "the face the player sees dims";
    // Select has shown this button, so the order of the two taps matters. Weapon 2 was bought
    // above and is on show, so continue may leave.
    tapOn("NextPlaybtn");
    frames(5);
    EXPECT_EQ(world.sceneName(), "LevelSelection");
}

TEST_F(ShopScene, EveryButtonIsAtLeast48PixelsHigh) {
    ASSERT_TRUE(world.loadSceneNow("WeaponSelection"));
    frames(20);
    const float scale = world.ui().canvasScale();
    int buttons = 0;
    for (eng::Button* b : world.findAll<eng::Button>(true)) {
        auto* rt = b->object().get<eng::RectTransform>();
        ASSERT_NE(rt, nullptr);
        // Sizes are in canvas units; multiplied by the canvas scale they become screen pixels,
        // which is what the limit of 48 is about.
        EXPECT_GE(rt->size().y * scale, 48.f) << b->object().path();
        ++buttons;
    }
    // Without this, a scene in which no button is found would pass, since the loop would check
    // nothing.
    EXPECT_GT(buttons, 0);
}

} // namespace
