#include "WeaponSelectionScene.h"

#include "BackKey.h"
#include "ScreenParts.h"
#include "Weapons.h"

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Shadow.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "flow/GameAudio.h"
#include "frontend/WeaponSelection.h"
#include "kits/Weapon.h"
#include "kits/WeaponIcon.h"
#include "kits/WeaponModel.h"
#include "results/ButtonSound.h"
#include "results/Trackstweener.h"

#include <algorithm>
#include <string>
#include <vector>

namespace scenes {

using eng::Anchors;
using eng::Color;
using eng::TextAlignment;
using eng::Vec2;
using eng::Vec3;

namespace {

// Where the stand sits in the world and how long the weapon on show is drawn, in metres.
const Vec3 kStandAt{-0.17f, 0.f, 0.f};
constexpr float kShownLength = 0.55f;
constexpr float kShownMeleeLength = 0.42f;
constexpr float kMaxEnlarge = 1.4f;

const Color kBarBack{0.22f, 0.26f, 0.34f, 1};
const Color kTabColor{0.18f, 0.22f, 0.30f, 1};

eng::Object& weaponModel(eng::World& w, eng::Object& stand, const std::string& name,
                         const kits::WeaponSpec& spec) {
    // A holder that lays the weapon across the view, its muzzle to the right.
    auto& holder = w.create(name, &stand);
    holder.setLocalEulerAngles({0, 90, 0});
    auto& model = w.create("Model", &holder);
    // Every weapon shown at the same length, centred on the stand; short ones are enlarged
    // less, so a pistol still reads as smaller than a rifle.
    Vec3 lo, hi;
    kits::partsBounds(kits::weaponParts(spec), lo, hi);
    const bool melee = spec.weaponClass == kits::WeaponClass::Melee;
    const float scale = std::min(
        (melee ? kShownMeleeLength : kShownLength) / std::max(hi.z - lo.z, 0.1f), kMaxEnlarge);
    model.setLocalScale(Vec3(scale));
    // Lifted so that the lowest part (grip, magazine or blade edge) clears the plate.
    model.setLocalPosition({0, 0.04f - lo.y * scale, -(lo.z + hi.z) * 0.5f * scale});
    kits::Weapon::buildModel(w, model, spec);
    return holder;
}

eng::Object& stand(eng::World& w) {
    auto& rs = w.renderSettings();
    rs.sunDirection = glm::normalize(Vec3(-0.35f, -0.8f, 0.5f));
    rs.sunColor = {1.f, 0.97f, 0.9f, 1};
    rs.sunIntensity = 1.15f;
    rs.ambient = {0.52f, 0.54f, 0.6f, 1};
    rs.fog = false;

    auto& cam = w.create("MainCamera");
    cam.setTag("MainCamera");
    cam.setPosition({0.f, 0.26f, -1.3f});
    cam.lookAt({0.f, -0.02f, 0.f});
    auto& c = cam.add<eng::Camera>(52.f);
    c.clear = eng::Camera::Clear::SolidColor;
    c.background = parts::kPageColor;
    c.nearClip = 0.05f;
    c.farClip = 50.f;

    auto& floor = w.create("Floor");
    floor.setPosition({0, -0.22f, 1.5f});
    floor.add<eng::MeshRenderer>(eng::Mesh::plane({12, 8}), Color{0.16f, 0.19f, 0.25f, 1},
                                 "concrete");
    auto& stage = w.create("Stage");
    stage.setPosition(kStandAt + Vec3(0, -0.2f, 0));
    stage.add<eng::MeshRenderer>(eng::Mesh::cylinder(0.36f, 0.04f, 48),
                                 Color{0.24f, 0.27f, 0.33f, 1}, "metal");
    auto& rim = w.create("StageRim", &stage);
    rim.setLocalPosition({0, 0.022f, 0});
    eng::MeshRenderer::Material glow;
    glow.color = {1.f, 0.72f, 0.2f, 1};
    glow.unlit = true;
    rim.add<eng::MeshRenderer>(eng::Mesh::cylinder(0.365f, 0.006f, 48), glow).castsShadows = false;

    // The part that turns: a plate with marks on it, so the turning shows even on a bare stand.
    auto& parent = w.create("WeaponParent");
    parent.setPosition(kStandAt + Vec3(0, -0.17f, 0));
    auto& plate = w.create("Plate", &parent);
    plate.add<eng::MeshRenderer>(eng::Mesh::cylinder(0.34f, 0.03f, 48),
                                 Color{0.32f, 0.35f, 0.42f, 1}, "metal");
    for (int i = 0; i < 4; ++i) {
        auto& mark = w.create("Mark" + std::to_string(i + 1), &parent);
        mark.setLocalEulerAngles({0, 45.f * static_cast<float>(i), 0});
        mark.setLocalPosition({0, 0.017f, 0});
        mark.add<eng::MeshRenderer>(eng::Mesh::box({0.62f, 0.004f, 0.015f}),
                                    Color{0.2f, 0.22f, 0.27f, 1});
    }
    return parent;
}

// One row of a stats card: caption, bar and figure.
void statRow(eng::World& w, eng::Object& panel, const std::string& name, float y,
             const std::string& caption, float fraction, const std::string& figure) {
    auto& c = eng::ui::label(w, panel, name + "Caption", Anchors::top(), {-60, y}, {220, 36},
                             caption, 24, parts::kMuted);
    c.setAlignment(TextAlignment::Left);
    auto& v = eng::ui::label(w, panel, name, Anchors::top(), {110, y}, {120, 36}, figure, 26);
    v.setAlignment(TextAlignment::Right);
    v.setBold(true);
    eng::ui::image(w, panel, name + "BarBack", Anchors::top(), {0, y - 28}, {340, 10}, kBarBack)
        .setRounded(true);
    auto& bar = eng::ui::image(w, panel, name + "Bar", Anchors::top(), {0, y - 28}, {340, 10},
                               parts::kGold);
    bar.setRounded(true);
    bar.setFill(eng::FillMethod::Horizontal, eng::FillOrigin::Left,
                std::clamp(fraction, 0.04f, 1.f));
}

std::string className(kits::WeaponClass c) {
    switch (c) {
    case kits::WeaponClass::Pistol:
        return "PISTOL";
    case kits::WeaponClass::Rifle:
        return "ASSAULT RIFLE";
    case kits::WeaponClass::Shotgun:
        return "SHOTGUN";
    case kits::WeaponClass::Sniper:
        return "SNIPER RIFLE";
    case kits::WeaponClass::Smg:
        return "SUBMACHINE GUN";
    case kits::WeaponClass::Melee:
        return "MELEE";
    case kits::WeaponClass::Unarmed:
        break;
    }
    return "";
}

std::string oneDecimal(float v) {
    int tenths = static_cast<int>(v * 10.f + 0.5f);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// The stats card of one weapon; the bars compare it with the best of its list.
eng::Object& specPanel(eng::World& w, eng::Object& card, const std::string& name,
                       const WeaponEntry& e, const std::vector<WeaponEntry>& list) {
    float maxDamage = 1, maxRate = 1, maxMag = 1, maxRange = 1;
    for (auto& o : list) {
        maxDamage = std::max(maxDamage, o.spec.damage * static_cast<float>(o.spec.pellets));
        maxRate = std::max(maxRate, o.spec.fireRate);
        maxMag = std::max(maxMag, static_cast<float>(o.spec.magazine));
        maxRange = std::max(maxRange, o.spec.range);
    }
    const kits::WeaponSpec& s = e.spec;
    auto& panel = eng::ui::element(w, card, name, Anchors::stretch(), {0, 0}, {0, 0});
    auto& title = eng::ui::label(w, panel, "WeaponName", Anchors::top(), {0, -44}, {360, 48},
                                 s.name, 34, {1, 1, 1, 1});
    title.setBold(true);
    // The class on the left and the weapon's icon, drawn from its model, on the right.
    eng::ui::label(w, panel, "WeaponClass", Anchors::top(), {-80, -84}, {200, 30},
                   className(s.weaponClass), 22, parts::kGold)
        .setAlignment(TextAlignment::Left);
    eng::ui::image(w, panel, "IconPlate", Anchors::top(), {105, -84}, {130, 50}, {1, 1, 1, 0.14f},
                   "rounded")
        .setRaycastTarget(false);
    eng::ui::image(w, panel, "WeaponIcon", Anchors::top(), {105, -84}, {120, 45}, {1, 1, 1, 1},
                   kits::weaponIconName(s.name))
        .setRaycastTarget(false);
    const float damage = s.damage * static_cast<float>(s.pellets);
    std::string damageText = std::to_string(static_cast<int>(s.damage));
    if (s.pellets > 1) damageText += " x" + std::to_string(s.pellets);
    statRow(w, panel, "Damage", -126, "Damage", damage / maxDamage, damageText);
    if (s.isFirearm()) {
        statRow(w, panel, "FireRate", -186, "Fire rate", s.fireRate / maxRate,
                oneDecimal(s.fireRate) + "/s");
        statRow(w, panel, "Magazine", -246, "Magazine", static_cast<float>(s.magazine) / maxMag,
                std::to_string(s.magazine));
        statRow(w, panel, "Range", -306, "Range", s.range / maxRange,
                std::to_string(static_cast<int>(s.range)) + " m");
    } else {
        statRow(w, panel, "FireRate", -186, "Speed", s.fireRate / maxRate,
                oneDecimal(s.fireRate) + "/s");
        statRow(w, panel, "Range", -246, "Reach", s.range / maxRange, oneDecimal(s.range) + " m");
    }
    return panel;
}

// A button named `name` that calls `op` of the shop: its place takes presses from the first
// frame while its face ("Face") arrives (parts::soundButton).
eng::Object& button(eng::World& w, eng::Object& parent, const std::string& name, Anchors anchors,
                    Vec2 offset, Vec2 size, Color color, WeaponSelection& shop,
                    const std::string& op, const std::string& caption, eng::Value arg = {}) {
    eng::Object& o = parts::soundButton(w, parent, anchors, offset, size, color, shop, op, caption,
                                        std::move(arg));
    o.setName(name);
    return o;
}

// The notice over the shop: why a press did nothing, with the offer of an owned weapon.
eng::Object& noticePage(eng::World& w, eng::Object& canvas, WeaponSelection& shop) {
    auto& page =
        eng::ui::image(w, canvas, "ShopNotice", Anchors::stretch(), {0, 0}, {0, 0}, parts::kScrim);
    eng::Object& p = page.object();
    eng::Object& card = parts::card(w, p, "NoticeCard", {0, 30}, {720, 320});
    auto& text = eng::ui::label(w, card, "ShopNoticeText", Anchors::top(), {0, -100}, {640, 150},
                                "", parts::kBodyType, Color{1, 1, 1, 1});
    text.setBold(true);
    shop.ShopNoticeText = &text;
    eng::Object& use =
        button(w, p, "UseOwnedBtn", Anchors::center(), {-140, -70}, {360, parts::kThumbHeight},
               parts::kGreen, shop, "UseOwnedWeapon", "USE WEAPON 1");
    parts::captionOf(use).setFontSize(parts::kCaptionType + 2);
    parts::captionOf(use).object().setName("UseOwnedText");
    shop.UseOwnedBtn = &use;
    shop.UseOwnedText = use.find("Face/UseOwnedText")->get<eng::Label>();
    button(w, p, "HideShopNotice", Anchors::center(), {170, -70}, {220, parts::kThumbHeight},
           parts::kGrey, shop, "HideShopNotice", "CLOSE");
    p.setActive(false);
    shop.ShopNotice = &p;
    return p;
}

eng::Object& lockSign(eng::World& w, eng::Object& parent, WeaponSelection& shop) {
    auto& lock = eng::ui::element(w, parent, "Lock", Anchors::center(), {-95, 190}, {340, 60});
    auto& badge = eng::ui::image(w, lock, "Badge", Anchors::center(), {0, 0}, {340, 60},
                                 Color{0.05f, 0.06f, 0.09f, 0.85f});
    badge.setRounded(true);
    badge.setRaycastTarget(false);
    // A padlock drawn from a ring and a block.
    eng::ui::image(w, lock, "Shackle", Anchors::center(), {-135, 10}, {30, 34}, parts::kRed, "ring")
        .setRaycastTarget(false);
    eng::ui::image(w, lock, "Body", Anchors::center(), {-135, -6}, {38, 28}, parts::kRed)
        .setRaycastTarget(false);
    eng::ui::label(w, lock, "LockedText", Anchors::center(), {-55, 0}, {130, 44}, "LOCKED", 26,
                   parts::kRed)
        .setBold(true);
    eng::ui::image(w, lock, "Coin", Anchors::center(), {40, 0}, {28, 28}, parts::kGold, "circle")
        .setRaycastTarget(false);
    auto& price = eng::ui::label(w, lock, "Price", Anchors::center(), {120, 0}, {120, 44}, "0", 30,
                                 parts::kGold);
    price.setAlignment(TextAlignment::Left);
    price.setBold(true);
    shop.Price = &price;
    return lock;
}

} // namespace

void buildWeaponSelection(eng::SceneBuild& build) {
    eng::World& w = build.world();
    parts::audioManager(w);
    eng::Object& parent = stand(w);

    auto& shopObject = w.create("WeaponSelection");
    auto& shop = shopObject.add<WeaponSelection>();
    shop.WeaponParent = &parent;

    auto& canvas = eng::ui::canvas(w, "Canvas");
    auto& page = eng::ui::element(w, canvas, "ShopPage", Anchors::stretch(), {0, 0}, {0, 0});

    // --- the top bar: back, title, money. The bar and the buttons' faces drop in; the
    // buttons themselves stay put and take presses from the first frame. ---
    const float h = parts::kThumbHeight;
    auto& top = eng::ui::element(w, page, "TopBar", Anchors::topStrip(), {0, -58}, {0, h + 12});
    auto& bar = eng::ui::image(w, top, "Bar", Anchors::stretch(), {0, 0}, {0, 0},
                               Color{0.05f, 0.06f, 0.09f, 0.88f});
    eng::Object& back = button(w, top, "GotoMenu", Anchors::left(), {110, 0}, {180, h},
                               parts::kGrey, shop, "GotoMenu", "BACK");
    auto& title = eng::ui::label(w, bar.object(), "Title", Anchors::center(), {0, 0}, {600, 64},
                                 "WEAPON SHOP", 44, parts::kGold);
    title.setBold(true);
    eng::ui::image(w, bar.object(), "Coin", Anchors::right(), {-302, 0}, {40, 40}, parts::kGold,
                   "circle")
        .setRaycastTarget(false);
    auto& money = eng::ui::label(w, bar.object(), "MoneyText", Anchors::right(), {-180, 0},
                                 {180, 60}, "0", 40, parts::kGold);
    money.setAlignment(TextAlignment::Left);
    money.setBold(true);
    shop.MoneyText = &money;
    eng::Object& plus = button(w, top, "ShowStore", Anchors::right(), {-62, 0}, {h, h},
                               parts::kGreen, shop, "ShowStore", "+");

    // --- the category tabs: the faces slide, the buttons stay ---
    auto& tabs = eng::ui::element(w, page, "TypeButtons", Anchors::left(), {150, 40}, {240, 340});
    const char* tabNames[] = {"Primary", "Secondary", "Melee"};
    const char* tabCaptions[] = {"PRIMARY", "SECONDARY", "MELEE"};
    for (int k = 0; k < 3; ++k) {
        eng::Object& tab = button(w, tabs, tabNames[k], Anchors::center(),
                                  {0, 116.f - 116.f * static_cast<float>(k)}, {230, h}, kTabColor,
                                  shop, "SelUpdateType", tabCaptions[k], eng::Value(k + 1));
        parts::captionOf(tab).setFontSize(parts::kCaptionType + 2);
        // The chosen tab gets its shadow back and slides out of the row.
        eng::Object& face = parts::faceOf(tab);
        face.get<eng::Shadow>()->setEffectColor(parts::kGold);
        face.get<eng::Shadow>()->setEffectDistance({-6, 0});
        shop.TypeButtons.emplace_back(&face);
    }

    // --- the weapon on show: arrows, lock and price ---
    shop.prevBtn = &button(w, page, "prevBtn", Anchors::center(), {-330, -10}, {84, 110},
                           parts::kPanelColor, shop, "prev", "<");
    shop.nextBtn = &button(w, page, "nextBtn", Anchors::center(), {120, -10}, {84, 110},
                           parts::kPanelColor, shop, "next", ">");
    shop.Lock = &lockSign(w, page, shop);

    // --- the stats card: one panel per weapon, shown with its weapon. It ends above the
    // continue button. ---
    eng::Object& card = parts::card(w, page, "SpecsCard", {400, 55}, {390, 360});
    auto addCategory = [&](const std::vector<WeaponEntry>& list, const char* prefix,
                           std::vector<eng::Handle<eng::Object>>& models,
                           std::vector<eng::Handle<eng::Object>>& specs, std::vector<int>& prices) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            models.emplace_back(
                &weaponModel(w, parent, std::string(prefix) + "Weapon" + n, list[i].spec));
            specs.emplace_back(
                &specPanel(w, card, std::string(prefix) + "Spec" + n, list[i], list));
            prices.push_back(list[i].price);
        }
    };
    addCategory(primaryWeapons(), "P", shop.pWeapons, shop.pSpecs, shop.PrimaryPrices);
    addCategory(secondaryWeapons(), "S", shop.sWeapons, shop.sSpecs, shop.SecPrices);
    addCategory(meleeWeapons(), "M", shop.mWeapons, shop.mSpecs, shop.MeleePrices);
    for (const WeaponEntry& e : primaryWeapons())
        shop.PrimaryNames.push_back(e.spec.name);

    // --- the action row ---
    auto& row = eng::ui::element(w, page, "ActionRow", Anchors::bottomStrip(), {0, 66}, {0, h});
    // The two middle buttons stand higher than the row, above the advert banner's band.
    constexpr float kAboveBanner = parts::kBannerBand + 10 + parts::kThumbHeight / 2 - 66;
    eng::Object& action = button(w, row, "BuyButtonAction", Anchors::center(), {-95, kAboveBanner},
                                 {300, h}, parts::kGreen, shop, "BuyButtonAction", "Select");
    eng::Label& actionText = parts::captionOf(action);
    actionText.object().setName("ButtonText");
    shop.ButtonText = &actionText;
    eng::Object& coins = button(w, row, "BuyBtn", Anchors::center(), {170, kAboveBanner}, {210, h},
                                parts::kBlue, shop, "ShowStore", "GET COINS");
    parts::captionOf(coins).setFontSize(parts::kCaptionType + 2);
    shop.BuyBtn = &coins;
    // Pressed, it dims its face, the picture the player sees.
    eng::Object& select = button(w, row, "Selectbtn", Anchors::right(), {-170, 0}, {280, h},
                                 parts::kBlue, shop, "Select", "READY");
    eng::Object& selectFace = parts::faceOf(select);
    eng::Label& selectText = parts::captionOf(select);
    selectText.object().setName("SelectText");
    shop.SelectText = &selectText;
    shop.Selectbtn = &select;
    eng::Object& play = button(w, page, "NextPlaybtn", Anchors::bottomRight(), {-170, 182},
                               {280, h}, parts::kGreen, shop, "Continue", "CONTINUE");
    play.setActive(false);
    shop.NextPlaybtn = &play;

    noticePage(w, canvas, shop);

    // Entrance: the bar and its buttons drop in, the card slides from the right, the action
    // row's buttons rise; every button takes presses at its place all the while.
    auto& entrance = page.add<Trackstweener>();
    entrance.movefrom_obj = {&bar.object(), &parts::faceOf(back), &parts::faceOf(plus)};
    entrance.fromRight_obj.emplace_back(&card);
    entrance.fromDown_obj = {&parts::faceOf(action), &parts::faceOf(coins), &selectFace};

    // Back closes the notice, else goes back to the menu.
    parts::backKey(w)
        .then("ShopNotice", "ShopNotice/HideShopNotice")
        .then("TopBar/GotoMenu", "TopBar/GotoMenu");
}

} // namespace scenes
