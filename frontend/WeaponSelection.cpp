/*
 * Runs the shop screen: each redraw shows one weapon and its spec sheet and sets the lock, price
 * and button caption to match. A Category gathers what differs between the three weapon kinds, so
 * stepping, drawing and buying go through one updateWeapon and one buy. Ownership, selection and
 * money are read from the settings store each time they are needed, while pIndex, sIndex and
 * mIndex hold only what is on show. A press of the main button acts on the caption that the last
 * redraw left there. Leaving goes through beginLeaving, which lets one scene change through.
 */
#include "WeaponSelection.h"

#include "Menu.h"
#include "flow/SceneFlow.h"

#include "engine/Control.h"
#include "engine/Image.h"
#include "engine/Shadow.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "progress/ProgressKeys.h"

#include <algorithm>
#include <string>

using progress::WeaponKind;

eng::InstanceSlot<WeaponSelection> WeaponSelection::instance;

namespace {

// An empty handle is passed over, so a scene that lacks one of these objects still runs.
void setShown(const eng::Handle<eng::Object>& h, bool shown) {
    if (eng::Object* o = h.get()) o->setActive(shown);
}

// Entry n (counted from 1) of a list of objects, or nothing when the list has no such entry.
eng::Object* entry(const std::vector<eng::Handle<eng::Object>>& list, int n) {
    // Weapon numbers start at 1 and vector positions at 0: in a list of 3, number 3 is position 2,
    // while 0 and 4 give null. A handle inside the list may also yield null, so callers test the
    // result either way.
    if (n < 1 || n > static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(n - 1)].get();
}

// Buttons are captioned in capitals; the names are kept as the weapon table spells them.
std::string upperCase(std::string s) {
    // Only the letters a to z change. Digits, spaces and the bytes of accented UTF-8 letters pass
    // through untouched, whatever the locale.
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

} // namespace

// What the three category displays and purchases differ in.
struct WeaponSelection::Category {
    int type = 0;
    WeaponKind kind = WeaponKind::Primary;
    // Points at pIndex, sIndex or mIndex of the component, so a step made through even a const
    // Category moves the real member.
    int* index = nullptr;
    const std::vector<eng::Handle<eng::Object>>* models = nullptr;
    const std::vector<eng::Handle<eng::Object>>* specs = nullptr;
    const std::vector<int>* prices = nullptr;
    const char* pricesName = "";
    // The model list decides how many weapons a category has. The spec and price lists may be
    // shorter, so they are checked separately wherever they are used.
    int count() const { return static_cast<int>(models->size()); }
};

// The quoted names are what a caller by name has to match, so renaming a method must leave its
// string alone.
WeaponSelection::WeaponSelection() {
    op("SelUpdateType", &WeaponSelection::SelUpdateType);
    op("next", &WeaponSelection::next);
    op("prev", &WeaponSelection::prev);
    op("BuyButtonAction", &WeaponSelection::BuyButtonAction);
    op("Select", &WeaponSelection::Select);
    op("Continue", &WeaponSelection::Continue);
    op("GotoMenu", &WeaponSelection::GotoMenu);
    op("ShowStore", &WeaponSelection::ShowStore);
    op("UnLockAllGuns", &WeaponSelection::UnLockAllGuns);
    op("BuyGuns", &WeaponSelection::BuyGuns);
    op("UseOwnedWeapon", &WeaponSelection::UseOwnedWeapon);
    op("HideShopNotice", &WeaponSelection::HideShopNotice);
}

// Any type other than 2 or 3 gives the primary category. Callers that take ActiveUpdate therefore
// check for 1 to 3 first, or a stray value would step or buy a primary weapon.
WeaponSelection::Category WeaponSelection::category(int type) {
    switch (type) {
    case 2:
        return {2, WeaponKind::Secondary, &sIndex, &sWeapons, &sSpecs, &SecPrices, "SecPrices"};
    case 3:
        return {3, WeaponKind::Melee, &mIndex, &mWeapons, &mSpecs, &MeleePrices, "MeleePrices"};
    default:
        return {1,       WeaponKind::Primary, &pIndex,        &pWeapons,
                &pSpecs, &PrimaryPrices,      "PrimaryPrices"};
    }
}

void WeaponSelection::start() {
    instance.take(*this);
    world().setTimeScale(1.f);
    eng::SettingsStore& store = world().store();
    // Comes before anything below reads a weapon's status or selection.
    progress::ensureWeaponDefaults(store);
    world().log().info(progress::weaponStatus(store, WeaponKind::Primary, 2));
    HideAllWeaponsAndSpecs();
    // The resting x of the tabs is taken from the first one before SelUpdateType slides it; read
    // afterwards, it could include the 5 units of the slide.
    if (eng::Object* first = TypeButtons.empty() ? nullptr : TypeButtons.front().get())
        typPosX = first->position().x;
    SelUpdateType(1);
    // One line per stored selection that names no weapon of its list.
    for (int type : {1, 2, 3}) {
        Category c = category(type);
        int stored = progress::selectedWeapon(store, c.kind);
        // Only reported here; the stored number itself is left as it is.
        if (stored < 1 || stored > c.count())
            world().log().info("SelWeapon" + std::to_string(type) + " " + std::to_string(stored) +
                               " is not a weapon; showing weapon 1");
    }
    // The primary display opened above with the index it already had, so it is drawn again once
    // the stored selection is known. With 6 weapons, a stored 4 opens on weapon 4 and a stored 9
    // on weapon 1.
    pIndex = storedSelectionOrFirst(WeaponKind::Primary, static_cast<int>(pWeapons.size()));
    updatePWeapon(true, false);
}

void WeaponSelection::onDestroy() {
    instance.release(*this);
}

void WeaponSelection::update() {
    if (eng::Object* stand = WeaponParent.get()) {
        // Scaling by the frame time keeps the turn independent of the frame rate: at 10 degrees a
        // second, a frame of 0.02 s turns the stand by 0.2 degrees.
        float degrees = rotateSpeed * world().time().deltaTime;
        stand->setLocalRotation(stand->localRotation() *
                                glm::angleAxis(glm::radians(degrees), eng::Vec3(0, 1, 0)));
    }
    // Read from the store every frame, so a purchase needs no step of its own to refresh the
    // amount.
    if (eng::Label* money = MoneyText.get())
        money->setText(std::to_string(progress::totalMoney(world().store())));
}

int WeaponSelection::storedSelectionOrFirst(WeaponKind kind, int count) {
    int stored = progress::selectedWeapon(world().store(), kind);
    return stored >= 1 && stored <= count ? stored : 1;
}

void WeaponSelection::HideAllWeaponsAndSpecs() {
    for (Category c : {category(1), category(2), category(3)}) {
        for (std::size_t i = 0; i < c.models->size(); ++i) {
            setShown((*c.models)[i], false);
            // A model without a matching spec sheet is still hidden; the check keeps a shorter
            // spec list from being read past its end.
            if (i < c.specs->size()) setShown((*c.specs)[i], false);
        }
    }
}

// Switches category in two parts: redraw the weapon at that category's current index, then put the
// tabs back in line and slide out the chosen one. The type is kept even when it is out of range,
// and next, prev and BuyButtonAction then do nothing.
void WeaponSelection::SelUpdateType(int type) {
    ActiveUpdate = type;
    if (type == 3)
        updateMWeapon(true, false);
    else if (type == 2)
        updateSWeapon(true, false);
    else if (type == 1)
        updatePWeapon(true, false);
    for (std::size_t i = 0; i < std::min<std::size_t>(3, TypeButtons.size()); ++i) {
        eng::Object* b = TypeButtons[i].get();
        if (!b) continue;
        // A slide still running from the last choice would carry the tab out again.
        world().tweens().stop(*b);
        eng::Vec3 p = b->position();
        b->setPosition({typPosX, p.y, p.z});
        if (auto* shadow = b->get<eng::Shadow>()) shadow->setEnabled(false);
    }
    if (type < 1 || type > static_cast<int>(TypeButtons.size())) return;
    if (eng::Object* chosen = TypeButtons[static_cast<std::size_t>(type - 1)].get()) {
        // The target is measured from the resting x, not from where the tab is now, so repeated
        // presses do not push it further: with typPosX at 40 it ends at 45 each time.
        world().tweens().moveXTo(*chosen, typPosX + 5.f, 0.2f).ease(eng::Ease::InCubic);
        if (auto* shadow = chosen->get<eng::Shadow>()) shadow->setEnabled(true);
    }
}

void WeaponSelection::setLabel(const std::string& text) {
    if (eng::Label* l = ButtonText.get()) l->setText(text);
}

// Without a label the caption reads as empty, which BuyButtonAction treats as nothing to do.
std::string WeaponSelection::label() const {
    eng::Label* l = ButtonText.get();
    return l ? l->text() : std::string();
}

// An empty result is distinct from a price of 0. With prices 0 and 500, weapon 1 costs 0, weapon 2
// costs 500, and weapon 3 is logged and has no price; the display then leaves the price blank and
// buy stops.
std::optional<int> WeaponSelection::priceOf(const std::vector<int>& prices, int n,
                                            const char* list) {
    if (n >= 1 && n <= static_cast<int>(prices.size()))
        return prices[static_cast<std::size_t>(n - 1)];
    world().log().info(std::string(list) + " has no price for weapon " + std::to_string(n));
    return std::nullopt;
}

// Draws the weapon at the category's index, first moving it one step unless updateonly is set, in
// which case inc has no effect.
void WeaponSelection::updateWeapon(const Category& c, bool updateonly, bool inc) {
    eng::SettingsStore& store = world().store();
    int& index = *c.index;
    const int count = c.count();
    // Stops at both ends instead of wrapping: with 5 weapons, a step on from 5 stays at 5 and a
    // step back from 1 stays at 1. The upper bound is raised to 1 for an empty list because
    // std::clamp must not get a high bound below its low one.
    if (!updateonly) index = std::clamp(index + (inc ? 1 : -1), 1, std::max(count, 1));
    setShown(nextBtn, index != count);
    setShown(prevBtn, index != 1);
    // Clears all three categories, not just this one, so the model of the category shown before
    // does not stay on the stand.
    HideAllWeaponsAndSpecs();
    if (eng::Object* m = entry(*c.models, index)) m->setActive(true);
    if (eng::Object* s = entry(*c.specs, index)) s->setActive(true);

    const int selected = storedSelectionOrFirst(c.kind, count);
    // The way to more coins sits beside a weapon to buy, in every category, and never beside
    // one already owned.
    if (progress::weaponOwned(store, c.kind, index)) {
        setShown(Lock, false);
        if (c.kind != WeaponKind::Primary || index != selected) setLabel("Select");
        setShown(BuyBtn, false);
    } else {
        setShown(Lock, true);
        if (eng::Label* price = Price.get()) {
            std::optional<int> p = priceOf(*c.prices, index, c.pricesName);
            price->setText(p ? std::to_string(*p) : std::string());
        }
        setLabel("Buy");
        setShown(BuyBtn, true);
    }
    // The lock stays on screen this once: the display above is not redone.
    if (c.kind == WeaponKind::Primary && isGranted(index) && index <= count)
        progress::setWeaponStatus(store, c.kind, index, progress::unlocked);
    // Comes last so that it replaces the caption chosen above when the weapon on show is the
    // selected one.
    if (index == selected) setLabel("Selected");
}

void WeaponSelection::updatePWeapon(bool updateonly, bool inc) {
    updateWeapon(category(1), updateonly, inc);
}

void WeaponSelection::updateSWeapon(bool updateonly, bool inc) {
    updateWeapon(category(2), updateonly, inc);
}

void WeaponSelection::updateMWeapon(bool updateonly, bool inc) {
    updateWeapon(category(3), updateonly, inc);
}

void WeaponSelection::next() {
    if (ActiveUpdate >= 1 && ActiveUpdate <= 3) updateWeapon(category(ActiveUpdate), false, true);
}

void WeaponSelection::prev() {
    if (ActiveUpdate >= 1 && ActiveUpdate <= 3) updateWeapon(category(ActiveUpdate), false, false);
}

// The caption is the state here: "Select" and "Buy" must match the strings updateWeapon sets, and
// "Selected" falls through because there is nothing left to do.
void WeaponSelection::BuyButtonAction() {
    if (ActiveUpdate < 1 || ActiveUpdate > 3) return;
    const Category c = category(ActiveUpdate);
    const std::string text = label();
    if (text == "Select") {
        progress::setSelectedWeapon(world().store(), c.kind, *c.index);
        setLabel("Selected");
    } else if (text == "Buy") {
        buy(c);
    }
}

// Checks price, index and money before anything is written. Too little money for a primary weapon
// leads to the store panel; in the other categories it brings up a notice with the missing amount.
void WeaponSelection::buy(const Category& c) {
    eng::SettingsStore& store = world().store();
    eng::Log& log = world().log();
    const int i = *c.index;
    const int m = progress::totalMoney(store);
    const std::optional<int> price = priceOf(*c.prices, i, c.pricesName);
    if (c.kind == WeaponKind::Primary) log.info("Buy1" + std::to_string(m));
    if (!price || i < 1 || i > c.count()) return;
    const int p = *price;
    if (c.kind == WeaponKind::Primary) {
        if (m < p) {
            ShowStore();
            return;
        }
        log.info("Buy2");
    } else if (c.kind == WeaponKind::Secondary ? m < p : m <= p) {
        // A melee weapon needs more money than its price; the others at least their price.
        const int short_ = c.kind == WeaponKind::Secondary ? p - m : p - m + 1;
        const std::string coins =
            std::to_string(short_) + (short_ == 1 ? " more coin" : " more coins");
        log.info("Buy refused: " + coins + " needed");
        showNotice("You need " + coins + " for this weapon. Win missions to earn coins.", false);
        return;
    }
    // The money, the ownership and the selection are one purchase: a crash part-way must not
    // leave the price paid and the weapon not owned.
    store.writeTogether([&] {
        // The price is widened before it is negated, so the sign change cannot overflow an int.
        progress::setTotalMoney(store, progress::moneyAfter(m, -static_cast<long long>(p)));
        progress::setWeaponStatus(store, c.kind, i, progress::unlocked);
        progress::setSelectedWeapon(store, c.kind, i);
        // Follows the status and selection writes because the redraw reads both back from the
        // store to choose the lock, buy button and caption.
        updateWeapon(c, true, false);
        setLabel("Selected");
        if (c.kind == WeaponKind::Primary) {
            log.info(progress::weaponStatus(store, WeaponKind::Primary, 2));
            progress::setWeaponStatus(store, c.kind, i, progress::unlocked);
        }
    });
}

// Changes only how the screen looks: the button fades, its text changes and the play button
// appears. No selection is stored here.
void WeaponSelection::Select() {
    if (eng::Object* b = Selectbtn.get()) {
        // The picture the player sees: a button's target graphic (its face), else its image.
        eng::Graphic* picture = b->get<eng::Image>();
        if (auto* control = b->get<eng::Control>(); control && control->targetGraphic())
            picture = control->targetGraphic();
        if (picture) {
            // Only the alpha is replaced, so the picture keeps its own tint.
            eng::Color col = picture->color();
            col.a = 0.5f;
            picture->setColor(col);
        }
    }
    if (eng::Label* t = SelectText.get()) t->setText("SELECTED");
    setShown(NextPlaybtn, true);
}

// Once this returns true the flag stays set for the life of the component. A caller must finish
// every check that could keep the player in the shop before asking, or the exits would be ignored
// from then on.
bool WeaponSelection::beginLeaving(const char* what) {
    if (leaving_) {
        world().log().info(std::string(what) + " ignored: the shop is already closing");
        return false;
    }
    leaving_ = true;
    return true;
}

void WeaponSelection::Continue() {
    eng::SettingsStore& store = world().store();
    world().log().info("pIndex" + std::to_string(pIndex));
    if (pIndex < 1 || pIndex > static_cast<int>(pWeapons.size())) return;
    // A locked weapon is refused before beginLeaving is reached, so after the notice the player
    // can still continue or leave.
    if (!progress::weaponOwned(store, WeaponKind::Primary, pIndex)) {
        const int owned = ownedPrimary();
        world().log().info("Continue: weapon " + std::to_string(pIndex) +
                           " is locked; offering weapon " + std::to_string(owned));
        showNotice("The " + primaryName(pIndex) +
                       " is locked. Buy it first, or go on with a weapon you own.",
                   true);
        if (eng::Label* t = UseOwnedText.get()) t->setText("USE " + upperCase(primaryName(owned)));
        return;
    }
    if (!beginLeaving("Continue")) return;
    // Stored before the load is requested, so the selection is in place for the scenes that
    // follow.
    progress::setSelectedWeapon(store, WeaponKind::Primary, pIndex);
    world().loadSceneAsync(flow::scene::levelSelection);
}

void WeaponSelection::GotoMenu() {
    if (!beginLeaving("GotoMenu")) return;
    world().loadScene(flow::scene::menu);
}

void WeaponSelection::ShowStore() {
    if (!beginLeaving("ShowStore")) return;
    // Set only after beginLeaving agrees. If GotoMenu was pressed first, a later press here leaves
    // the flag alone and the menu does not land on the store because of it.
    Menu::ShowStoreFirst = true;
    world().loadScene(flow::scene::menu);
}

void WeaponSelection::UnLockAllGuns(bool unlock) {
    eng::SettingsStore& store = world().store();
    const std::string_view status = unlock ? progress::unlocked : progress::locked;
    for (int type : {1, 2, 3}) {
        Category c = category(type);
        // Locking starts at weapon 2, so the first weapon of each category keeps its status and
        // ownedPrimary can still fall back on weapon 1.
        for (int n = unlock ? 1 : 2; n <= c.count(); ++n)
            progress::setWeaponStatus(store, c.kind, n, status);
    }
    updatePWeapon(true, false);
    updateSWeapon(true, false);
    updateMWeapon(true, false);
}

void WeaponSelection::BuyGuns() {}

// With weapon 3 stored, the answer is 3 while it is owned and 1 once it is locked; a stored 0 also
// gives 1. Weapon 1 is returned without an ownership check.
int WeaponSelection::ownedPrimary() {
    const int stored = progress::selectedWeapon(world().store(), WeaponKind::Primary);
    const bool valid = stored >= 1 && stored <= static_cast<int>(pWeapons.size());
    return valid && progress::weaponOwned(world().store(), WeaponKind::Primary, stored) ? stored
                                                                                        : 1;
}

std::string WeaponSelection::primaryName(int n) const {
    if (n >= 1 && n <= static_cast<int>(PrimaryNames.size()))
        return PrimaryNames[static_cast<std::size_t>(n - 1)];
    // Stands in for a missing entry: with two names listed, weapon 3 is called "WEAPON 3".
    return "WEAPON " + std::to_string(n);
}

void WeaponSelection::showNotice(const std::string& text, bool offerOwned) {
    if (eng::Label* t = ShopNoticeText.get()) t->setText(text);
    // Set on every call, so the offer left by a locked-weapon notice does not reappear on one
    // about missing coins.
    setShown(UseOwnedBtn, offerOwned);
    setShown(ShopNotice, true);
}

void WeaponSelection::HideShopNotice() {
    setShown(ShopNotice, false);
}

// Works out the weapon again from the store with ownedPrimary, the same call that Continue used to
// caption the button.
void WeaponSelection::UseOwnedWeapon() {
    HideShopNotice();
    const int owned = ownedPrimary();
    world().log().info("UseOwnedWeapon " + std::to_string(owned));
    progress::setSelectedWeapon(world().store(), WeaponKind::Primary, owned);
    // Both the stored selection and pIndex are set before the redraw below, which compares them to
    // show "Selected".
    pIndex = owned;
    // The primary category shows it, whichever category was open.
    SelUpdateType(1);
}
