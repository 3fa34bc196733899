// The combat interface: the hit marker's kind and how long it shows, a stronger mark kept over
// a weaker one, the damage vignette following the wound and fading, the arc turned toward the
// shooter, the low-health state, and the reload ring and prompt.
#include "controls/CombatHUD.h"

#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "kits/FpsPlayer.h"
#include "kits/WeaponIcon.h"

#include <gtest/gtest.h>

namespace {

// The world owns the player and the HUD; the two pointers only refer to them and are good while w
// lives and the objects are not destroyed. One frame is run at the end of the constructor, so a
// test starts with both already updated once.
struct Rig {
    eng::World w;
    CombatHUD* hud = nullptr;
    kits::FpsPlayer* player = nullptr;
    Rig() {
        player = &kits::FpsPlayer::create(w, {0, 0, 0});
        hud = &w.create("CombatHUD").add<CombatHUD>();
        w.advance(1.f / 60);
    }
    void run(float s) { w.advanceFor(s, 1.f / 60); }
};

TEST(CombatHUD, TheMarkerShowsTheHitsKindForItsTimeAndAStrongerMarkStays) {
    Rig r;
    // Rig registers no service itself, so adding the component must be enough for the world to
    // find the HUD as its CombatFeedback.
    EXPECT_EQ(r.w.service<kits::CombatFeedback>(), r.hud);
    struct Case {
        kits::HitKind kind;
        float seconds;
    };
    // The times are read from the HUD's own fields, so tuning them does not break the test.
    for (Case c : {Case{kits::HitKind::Body, r.hud->markerSeconds},
                   Case{kits::HitKind::Head, r.hud->markerSeconds},
                   Case{kits::HitKind::Kill, r.hud->killMarkerSeconds}}) {
        r.hud->playerHit(c.kind, {});
        EXPECT_TRUE(r.hud->markerShown());
        EXPECT_EQ(r.hud->markerKind(), c.kind);
        // Checks 0.05 s before the end and again 0.05 s after it. That is three frames of 1/60 s
        // on each side, enough to absorb the rounding to whole frames.
        r.run(c.seconds - 0.05f);
        EXPECT_TRUE(r.hud->markerShown());
        r.run(0.1f);
        EXPECT_FALSE(r.hud->markerShown());
    }
    // The last marker has run out by now, so the kill starts from an empty display and the weaker
    // body hit arrives while it is showing.
    r.hud->playerHit(kits::HitKind::Kill, {});
    r.hud->playerHit(kits::HitKind::Body, {});
    EXPECT_EQ(r.hud->markerKind(), kits::HitKind::Kill) << "a kill's mark is not cut short";
}

TEST(CombatHUD, TheVignetteFollowsTheDamageAndFades) {
    Rig r;
    r.hud->playerHurt(5, {0, 0, 10});
    float small = r.hud->vignetteStrength();
    EXPECT_GT(small, 0);
    r.run(2.f);
    // An exact comparison: the fade has to arrive at 0 and not just come near it. It also means
    // that the next wound is measured alone, without a rest of the first.
    EXPECT_EQ(r.hud->vignetteStrength(), 0);
    r.hud->playerHurt(30, {0, 0, 10});
    EXPECT_GT(r.hud->vignetteStrength(), small) << "a bigger wound, a stronger tint";
    EXPECT_LE(r.hud->vignetteStrength(), 1);
}

TEST(CombatHUD, TheArcPointsTowardTheShooter) {
    Rig r;
    eng::Object* view = r.player->cameraObject();
    ASSERT_NE(view, nullptr);
    struct Case {
        eng::Vec3 local; // the shooter in the view's frame
        float angle;
    };
    // The angle runs clockwise from straight ahead, from 0 up to 360: a shooter on the left gives
    // 270 and not -90.
    for (Case c : {Case{{0, 0, 20}, 0}, Case{{20, 0, 0}, 90}, Case{{0, 0, -20}, 180},
                   Case{{-20, 0, 0}, 270}}) {
        // Builds the world position from the view's own axes, so the expected angles hold
        // whichever way the player happens to face. The local height is not used.
        eng::Vec3 from = view->position() + view->right() * c.local.x + view->forward() * c.local.z;
        r.hud->playerHurt(1, from);
        EXPECT_TRUE(r.hud->arcShown());
        EXPECT_NEAR(r.hud->arcAngle(), c.angle, 0.5f);
    }
    r.run(r.hud->arcSeconds + 0.1f);
    EXPECT_FALSE(r.hud->arcShown());
}

TEST(CombatHUD, BelowAQuarterOfHealthTheLowHealthStateShows) {
    Rig r;
    // 0.3 and 0.2 of full health lie on either side of the quarter. Health is set directly, so a
    // few frames must run before the HUD's state is checked.
    r.player->hitPoints = 0.3f * r.player->maxHitPoints;
    r.run(0.1f);
    EXPECT_FALSE(r.hud->lowHealth());
    r.player->hitPoints = 0.2f * r.player->maxHitPoints;
    r.run(0.1f);
    EXPECT_TRUE(r.hud->lowHealth());
    r.player->heal(r.player->maxHitPoints);
    r.run(0.1f);
    EXPECT_FALSE(r.hud->lowHealth());
}

TEST(CombatHUD, TheLowHealthStateDrainsTheViewOfColorAndGivesItBack) {
    Rig r;
    // A reference, so each check below reads the current setting and not a copy from the start.
    const float& grey = r.w.renderSettings().desaturation;
    r.run(0.5f);
    EXPECT_EQ(grey, 0.f);
    r.player->hitPoints = 0.2f * r.player->maxHitPoints;
    r.run(0.1f);
    // After 0.1 s the value must lie strictly between 0 and its target, which a sudden switch
    // would fail; 2 s later it must have arrived.
    EXPECT_GT(grey, 0.f);
    EXPECT_LT(grey, r.hud->lowHealthDesaturation) << "it eases in";
    r.run(2.f);
    EXPECT_FLOAT_EQ(grey, r.hud->lowHealthDesaturation);
    r.player->heal(r.player->maxHitPoints);
    r.run(2.f);
    EXPECT_EQ(grey, 0.f);
    r.player->hitPoints = 0.2f * r.player->maxHitPoints;
    r.run(2.f);
    // The setting belongs to the world and outlives the HUD, so a HUD destroyed while the view is
    // grey has to put the color back itself.
    r.hud->object().destroy();
    r.run(0.1f);
    EXPECT_EQ(grey, 0.f) << "the next scene starts in color";
}

TEST(CombatHUD, TheReloadRingShowsWhileReloadingAndThePromptWhenEmpty) {
    Rig r;
    // Each readout is a new one with its other fields at their defaults. The HUD must show the
    // latest readout alone, so the prompt goes once a reload starts, and a melee weapon clears
    // both.
    kits::WeaponReadout empty;
    empty.magazineEmpty = true;
    empty.canReload = true;
    r.hud->weaponState(empty);
    EXPECT_TRUE(r.hud->reloadPromptShown());
    EXPECT_FALSE(r.hud->reloadRingShown());
    kits::WeaponReadout reloading;
    reloading.reloading = true;
    reloading.reloadShare = 0.4f;
    r.hud->weaponState(reloading);
    EXPECT_TRUE(r.hud->reloadRingShown());
    EXPECT_FALSE(r.hud->reloadPromptShown());
    kits::WeaponReadout melee;
    melee.melee = true;
    r.hud->weaponState(melee);
    EXPECT_FALSE(r.hud->reloadRingShown());
    EXPECT_FALSE(r.hud->reloadPromptShown());
}

} // namespace

namespace {

TEST(CombatHUD, TheIconsShowTheWeaponInHandAndTheNextAndNothingForFists) {
    Rig r;
    auto& cur = r.w.create("curwepIcon").add<eng::Image>("white");
    auto& next = r.w.create("nextwepIcon").add<eng::Image>("white");
    // The HUD works on images owned by the world through these pointers; the test sets them by
    // hand.
    r.hud->weaponIcon = &cur;
    r.hud->nextWeaponIcon = &next;
    kits::WeaponReadout rifle;
    rifle.weapon = "Scout Carbine";
    rifle.nextWeapon = "Sidearm";
    r.hud->weaponState(rifle);
    EXPECT_EQ(cur.picture(), kits::weaponIconName("Scout Carbine"));
    EXPECT_EQ(next.picture(), kits::weaponIconName("Sidearm"));
    EXPECT_TRUE(cur.enabled());
    kits::WeaponReadout fists;
    fists.melee = true;
    fists.nextWeapon = "Scout Carbine";
    // The two icons are handled separately: the current one is switched off for fists while the
    // next one still changes its picture.
    r.hud->weaponState(fists);
    EXPECT_FALSE(cur.enabled()) << "bare fists have no icon";
    EXPECT_EQ(next.picture(), kits::weaponIconName("Scout Carbine"));
    // Gone pictures are skipped, never reached through.
    r.w.destroy(cur.object());
    r.w.advance(1.f / 60);
    // No check follows, as the point is that this call gets through after the image behind
    // weaponIcon has been destroyed.
    r.hud->weaponState(rifle);
}

} // namespace
