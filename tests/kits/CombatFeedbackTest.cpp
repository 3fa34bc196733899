// What the kit tells the interface about a fight: the kind of every hit the player lands (a
// body hit, a head shot, a kill) from real shots, each wound with the shooter's position, the
// weapon in hand's reload and empty magazine, and the screen angle toward a shooter.
#include "KitFixture.h"

#include "kits/CombatFeedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorder : kits::CombatFeedback {
    std::vector<kits::HitKind> hits;
    std::vector<eng::Vec3> hurtFrom;
    std::vector<kits::WeaponReadout> readouts;
    void playerHit(kits::HitKind k, eng::Vec3) override { hits.push_back(k); }
    void playerHurt(float, eng::Vec3 from) override { hurtFrom.push_back(from); }
    void weaponState(const kits::WeaponReadout& r) override { readouts.push_back(r); }
};

class CombatFeedbackTest : public kittest::KitFixture {
protected:
    CombatFeedbackTest() : hooks(w) { w.services().provide<kits::CombatFeedback>(rec, owner); }
    kittest::RecordingHooks hooks;
    Recorder rec;
    eng::Tracked owner;
};

TEST(HitKind, AKillOutranksAHeadShotWhichOutranksABodyHit) {
    struct Case {
        bool head, killed;
        kits::HitKind kind;
    };
    for (Case c : {Case{false, false, kits::HitKind::Body}, Case{true, false, kits::HitKind::Head},
                   Case{false, true, kits::HitKind::Kill}, Case{true, true, kits::HitKind::Kill}})
        EXPECT_EQ(kits::hitKindOf(c.head, c.killed), c.kind) << c.head << c.killed;
}

TEST(ThreatAngle, ClockwiseFromStraightAheadInTheViewsOwnFrame) {
    eng::World w;
    auto& view = w.create("View");
    struct Case {
        float yaw;
        eng::Vec3 shooterLocal; // in the view's frame: x to its right, z ahead
        float angle;
    };
    const Case cases[] = {{0, {0, 0, 10}, 0},      {0, {10, 0, 0}, 90}, {0, {0, 0, -10}, 180},
                          {0, {-10, 0, 0}, 270},   {90, {0, 0, 10}, 0}, {90, {10, 0, 0}, 90},
                          {-135, {-7, 3, 7}, 315}, {30, {5, -2, 5}, 45}};
    for (const Case& c : cases) {
        view.setPosition({3, 1.6f, -4});
        view.setEulerAngles({0, c.yaw, 0});
        eng::Vec3 shooter = view.position() + view.right() * c.shooterLocal.x +
                            eng::Vec3(0, c.shooterLocal.y, 0) + view.forward() * c.shooterLocal.z;
        EXPECT_NEAR(kits::threatAngle(view.position(), view.forward(), view.right(), shooter),
                    c.angle, 0.01f)
            << "yaw " << c.yaw;
    }
    EXPECT_EQ(kits::threatAngle(view.position(), view.forward(), view.right(), view.position()), 0)
        << "a shot from where the player stands points nowhere in particular";
}

TEST_F(CombatFeedbackTest, EveryHitThePlayerLandsIsReportedWithItsKind) {
    floor();
    makePlayer({0, 0, 0});
    auto& e = kits::Enemy::create(w, {0, 0, 12}, 180, {});
    frames(3);
    e.hitPoints = 500; // a head shot alone does not kill
    shootAt(bodyOf(e));
    shootAt(headOf(e)); // a head shot, not yet a kill
    ASSERT_GT(e.hitPoints, 0);
    while (e.hitPoints > 0 && rec.hits.size() < 40)
        shootAt(bodyOf(e));
    ASSERT_GE(rec.hits.size(), 3u);
    EXPECT_EQ(rec.hits[0], kits::HitKind::Body);
    EXPECT_EQ(rec.hits[1], kits::HitKind::Head);
    EXPECT_EQ(rec.hits.back(), kits::HitKind::Kill);
    std::size_t n = rec.hits.size();
    shootAt(bodyOf(e)); // a dead body takes no hit
    EXPECT_EQ(rec.hits.size(), n);
}

TEST_F(CombatFeedbackTest, AWoundNamesWhereTheShotCameFrom) {
    floor();
    auto& p = makePlayer({0, 0, 0});
    p.maxHitPoints = p.hitPoints = 100000; // stays standing under a minute of fire
    auto& e = kits::Enemy::create(w, {6, 0, 20}, 200, {});
    frames(2);
    e.StartShooting();
    frames(int(30 / kittest::kFrame));
    ASSERT_FALSE(rec.hurtFrom.empty());
    for (eng::Vec3 from : rec.hurtFrom) {
        EXPECT_NEAR(from.x, 6, 0.5f);
        EXPECT_NEAR(from.z, 20, 0.5f);
    }
}

TEST_F(CombatFeedbackTest, TheReadoutFollowsTheReloadAndTheEmptyMagazine) {
    floor();
    makePlayer({0, 0, 0});
    frames(3);
    kits::Weapon* gun = inv->currentWeapon();
    ASSERT_NE(gun, nullptr);
    gun->bulletsInMagazine = 0;
    frames(1);
    ASSERT_FALSE(rec.readouts.empty());
    EXPECT_TRUE(rec.readouts.back().magazineEmpty);
    EXPECT_TRUE(rec.readouts.back().canReload);
    EXPECT_FALSE(rec.readouts.back().reloading);
    // Pulling the trigger on an empty magazine starts the reload; it runs for its full time.
    in->fireHold = true;
    frames(1);
    in->fireHold = false;
    int reloadingFrames = 0;
    float lastShare = -1;
    bool rising = true;
    for (int i = 0; i < int(2.f / kittest::kFrame); ++i) {
        frames(1);
        const auto& r = rec.readouts.back();
        if (!r.reloading) continue;
        ++reloadingFrames;
        rising = rising && r.reloadShare >= lastShare;
        lastShare = r.reloadShare;
    }
    EXPECT_NEAR(reloadingFrames * kittest::kFrame, kittest::testRifle().reloadTime,
                2 * kittest::kFrame);
    EXPECT_TRUE(rising);
    EXPECT_FALSE(rec.readouts.back().magazineEmpty);
}

TEST_F(CombatFeedbackTest, AMeleeWeaponHasNoAmmunitionToShow) {
    floor();
    makePlayer({0, 0, 0});
    inv->meleeWeapons = {kittest::testKnife()};
    frames(3);
    in->selectWeap3Press = true;
    frames(1);
    in->selectWeap3Press = false;
    frames(int(2.f / kittest::kFrame));
    ASSERT_FALSE(rec.readouts.empty());
    EXPECT_TRUE(rec.readouts.back().melee);
    EXPECT_GT(hooks.count("meleeInHand"), 0) << "the mission's counter is told to show no rounds";
}

} // namespace
