// The weapons' icons as the atlas gets them: one for every weapon of the shop, each drawn
// from that weapon's own model, so no two look alike; a muzzle to the right; fists none.
#include "scenes/Weapons.h"

#include "kits/WeaponIcon.h"
#include "kits/WeaponModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

double coverage(const eng::PictureImage& img, int x0, int x1) {
    double sum = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = x0; x < x1; ++x)
            sum += img.at(x, y)[3] / 255.0;
    return sum / (static_cast<double>(img.height) * (x1 - x0));
}

// Mean difference of two pictures over every channel, 0..255.
double difference(const eng::PictureImage& a, const eng::PictureImage& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return sum / static_cast<double>(a.rgba.size());
}

TEST(WeaponIcons, EveryWeaponHasItsOwnIconDrawnFromItsModel) {
    const auto icons = scenes::weaponIcons();
    const std::size_t weapons = scenes::primaryWeapons().size() +
                                scenes::secondaryWeapons().size() + scenes::meleeWeapons().size();
    ASSERT_EQ(icons.size(), weapons);
    std::set<std::string> names;
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.name);
        names.insert(icon.name);
        ASSERT_EQ(icon.width, kits::kWeaponIconWidth);
        ASSERT_EQ(icon.height, kits::kWeaponIconHeight);
        // A shape that fills a good part of its picture without touching the picture's rim.
        double all = coverage(icon, 0, icon.width);
        EXPECT_GT(all, 0.08);
        EXPECT_LT(all, 0.75);
        EXPECT_EQ(coverage(icon, 0, 1), 0) << "clear of the left edge";
        EXPECT_EQ(coverage(icon, icon.width - 1, icon.width), 0) << "clear of the right edge";
    }
    EXPECT_EQ(names.size(), icons.size()) << "one picture name a weapon";
    for (std::size_t i = 0; i < icons.size(); ++i)
        for (std::size_t j = i + 1; j < icons.size(); ++j) {
            SCOPED_TRACE(icons[i].name + " and " + icons[j].name);
            EXPECT_GT(difference(icons[i], icons[j]), 3.0);
        }
}

// The icons are drawn several at once; each must come out as drawn alone, in list order.
TEST(WeaponIcons, DrawnTogetherAsEachIsDrawnAlone) {
    const auto icons = scenes::weaponIcons();
    std::vector<const kits::WeaponSpec*> specs;
    for (const auto* list :
         {&scenes::primaryWeapons(), &scenes::secondaryWeapons(), &scenes::meleeWeapons()})
        for (const auto& e : *list)
            specs.push_back(&e.spec);
    ASSERT_EQ(icons.size(), specs.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const auto alone = kits::weaponIcon(*specs[i]);
        SCOPED_TRACE(alone.name);
        EXPECT_EQ(icons[i].name, alone.name);
        EXPECT_TRUE(icons[i].rgba == alone.rgba);
    }
}

TEST(WeaponIcons, AGunPointsRightAndFistsHaveNone) {
    const auto& rifle = scenes::primaryWeapons().front().spec;
    const auto icon = kits::weaponIcon(rifle);
    EXPECT_EQ(icon.name, kits::weaponIconName(rifle.name));
    // The stock is at the left, the thin barrel at the right: more of the left half is drawn.
    EXPECT_GT(coverage(icon, 0, icon.width / 2), coverage(icon, icon.width / 2, icon.width));
    kits::WeaponSpec fists;
    EXPECT_TRUE(kits::weaponIcon(fists).rgba.empty());
}

} // namespace
