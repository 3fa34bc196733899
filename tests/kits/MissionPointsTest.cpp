// The places where the kit meets the mission, driven through the kit's own operations (shots
// fired from the player's weapon through ray casts, damage to the player, an empty weapon) and
// checked against a recording set of mission hooks and the log.
#include "KitFixture.h"

#include "engine/SettingsStore.h"
#include "kits/CharacterRegistry.h"
#include "kits/HumanoidPose.h"
#include "kits/Weapon.h"

#include <functional>

namespace kittest {
namespace {

// One row of the table that kitCallsTheMissionAtItsPoints runs. The drive function sets the scene
// and acts, checking numbers on the way; afterwards the test body compares the three lists with
// what RecordingHooks and the world's log hold. An empty list checks nothing.
struct PointCase {
    const char* name;
    // Builds what the case needs and drives it; returns nothing, the fixture holds the outcome.
    std::function<void(KitFixture&, RecordingHooks&)> drive;
    // Other calls may come between the listed ones, but a name listed twice needs two recorded
    // calls.
    std::vector<std::string> expectedCalls; // in this order, among the recorded calls
    std::vector<std::string> absentCalls;
    std::vector<std::string> expectedLog;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PointCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const PointCase& c, std::ostream* os) {
    *os << c.name;
}

// KitFixture brings the test base class and the world, the second base brings GetParam. The
// table's lambdas are not members, so they reach the world only through KitFixture's public
// members.
class MissionPoints : public KitFixture, public ::testing::WithParamInterface<PointCase> {};

// The two frames advance the whole world, so a player made earlier has started too by the time
// this returns. That is why the cases call makePlayer first and can shoot straight away.
kits::Enemy& soldierAt(KitFixture& f, eng::Vec3 at, kits::Enemy::Setup s = {}) {
    auto& e = kits::Enemy::create(f.w, at, 180.f, s);
    f.frames(2); // started, registered, colliders in place
    return e;
}

// Returns the part of `want` that was not found in order, so an empty result means a match. With
// have {enemyKilled, headShot} and want {headShot, enemyKilled}, only headShot is matched, i ends
// at 1 and {enemyKilled} comes back.
std::vector<std::string> subsequenceMissing(const std::vector<std::string>& have,
                                            const std::vector<std::string>& want) {
    // Counts the wanted entries matched so far and is also the index of the next one, so it must
    // be compared with the size before want[i] is read.
    std::size_t i = 0;
    for (auto& h : have)
        if (i < want.size() && h == want[i]) ++i;
    return {want.begin() + static_cast<long>(i), want.end()};
}

TEST_P(MissionPoints, kitCallsTheMissionAtItsPoints) {
    const PointCase& c = GetParam();
    floor();
    // Has to exist before drive makes the player, or the calls made at the player's start would go
    // unrecorded. As a local it is destroyed before the fixture's world, which its destructor
    // still uses.
    RecordingHooks hooks{w};
    c.drive(*this, hooks);
    EXPECT_TRUE(subsequenceMissing(hooks.calls, c.expectedCalls).empty())
        << "missing from the calls, in order: "
        << ::testing::PrintToString(subsequenceMissing(hooks.calls, c.expectedCalls))
        << "\nrecorded: " << ::testing::PrintToString(hooks.calls);
    // Checked after the whole drive, so a call listed here must not come at any stage of the case,
    // its last steps included.
    for (auto& a : c.absentCalls)
        EXPECT_EQ(hooks.count(a), 0) << a;
    for (auto& line : c.expectedLog)
        EXPECT_TRUE(w.log().contains(line)) << line;
}

// The name of each row becomes part of a GoogleTest test name, so it must be unique and hold only
// letters, digits and underscores.
const PointCase kPoints[] = {
    {"p1_soldier_killed_by_body_shots_counts_once",
     [](KitFixture& f, RecordingHooks& h) {
         f.makePlayer();
         auto& e = soldierAt(f, {0, 0, 10});
         for (int i = 0; i < 3; ++i)
             f.shootAt(KitFixture::bodyOf(e));
         EXPECT_FALSE(e.dead()) << "three body hits of 30 leave 10 of 100";
         EXPECT_EQ(h.kills, 0);
         f.shootAt(KitFixture::bodyOf(e));
         EXPECT_TRUE(e.dead());
         // The corpse's colliders are gone, so aim where it fell: the kill is not counted again.
         e.takeHit(50, "Body", e.object().position(), {0, 0, 1});
         EXPECT_EQ(h.kills, 1);
     },
     {"enemyKilled"},
     {"civilianKilled", "headShot"},
     {"EnemyKilled1"}},
    {"p1_civilian_killed_fails_and_is_not_counted",
     [](KitFixture& f, RecordingHooks& h) {
         f.makePlayer();
         kits::Enemy::Setup s;
         s.name = "Civilian";
         s.civilian = true;
         auto& e = soldierAt(f, {1, 0, 8}, s);
         // At the head 30 x 4 = 120 exceeds the 100 hit points, so one shot is enough and headShot
         // is expected ahead of civilianKilled.
         f.shootAt(KitFixture::headOf(e));
         EXPECT_TRUE(e.dead());
         // RecordingHooks raises kills only in enemyKilled, which must not be called here. The
         // expected log line therefore ends in 0, where the soldier's ends in 1.
         EXPECT_EQ(h.kills, 0);
     },
     {"headShot", "civilianKilled"},
     {"enemyKilled"},
     {"EnemyKilled0"}},
    {"p2_health_reported_at_start_damage_and_heal",
     [](KitFixture& f, RecordingHooks& h) {
         auto& p = f.makePlayer();
         // The first frame runs the player's start, which makes the first of the four expected
         // healthChanged calls. The other three come from 100 to 70, 70 to 80 and 80 to 0.5.
         f.frames(1);
         EXPECT_FLOAT_EQ(p.hitPoints, 100);
         p.applyDamage(30);
         p.heal(10);
         EXPECT_FLOAT_EQ(p.hitPoints, 80);
         p.applyDamage(79.5f); // 0.5 left: below 1
         EXPECT_EQ(h.count("playerOutOfHealth"), 1);
         // Comparing the total number of calls catches a report of any kind from the ignored hit,
         // not just another playerOutOfHealth.
         std::size_t before = h.calls.size();
         p.applyDamage(10); // ignored below 1
         EXPECT_EQ(h.calls.size(), before);
         EXPECT_FLOAT_EQ(p.hitPoints, 0.5f);
         EXPECT_FALSE(p.dead()) << "the revive offer decides, not the kit";
         // Nothing about the player changes here: with hooks in place, dead() follows the
         // mission's answer.
         h.dead = true;
         EXPECT_TRUE(p.dead());
     },
     {"healthChanged", "healthChanged", "healthChanged", "healthChanged", "playerOutOfHealth"},
     {},
     {}},
    {"p9_head_hit_pops_head_shot_and_kills",
     [](KitFixture& f, RecordingHooks& h) {
         f.makePlayer();
         auto& e = soldierAt(f, {-2, 0, 15});
         f.shootAt(KitFixture::headOf(e));
         EXPECT_TRUE(e.dead()) << "30 x 4 at the head";
         EXPECT_EQ(h.kills, 1);
     },
     {"headShot", "enemyKilled"},
     {},
     {"EnemyKilled1"}},
    {"p10_death_by_animation_handed_to_the_walker",
     [](KitFixture& f, RecordingHooks&) {
         f.makePlayer();
         kits::Enemy::Setup s;
         s.name = "Walker";
         s.deathByAnimation = true;
         auto& e = soldierAt(f, {0, 0, 6}, s);
         f.shootAt(KitFixture::headOf(e));
         EXPECT_TRUE(e.pose()->dying());
         // makePlayer's onLastShot callback fills bulletsAt. It stays empty because lastTarget is
         // false in this case, so an ordinary kill starts no bullet flight.
         EXPECT_TRUE(f.bulletsAt.empty());
     },
     {"headShot", "enemyKilled", "diedByAnimation Walker"},
     {},
     {}},
    {"p10_last_target_waits_for_the_bullet",
     [](KitFixture& f, RecordingHooks& h) {
         f.makePlayer();
         kits::Enemy::Setup s;
         s.name = "Walker";
         s.deathByAnimation = true;
         auto& e = soldierAt(f, {0, 0, 6}, s);
         // Set before the shot, since the kit's answer to the kill depends on it: onLastShot is
         // called, and the fall and the diedByAnimation call are held back.
         h.lastTarget = true;
         // Kept as a copy from before the shot, so the later comparison does not depend on what
         // the body does after the hit.
         eng::Vec3 head = KitFixture::headOf(e);
         f.shootAt(head);
         EXPECT_TRUE(e.dead());
         EXPECT_FALSE(e.pose()->dying()) << "the fall waits for the bullet camera";
         // ASSERT leaves only this lambda, which is enough to protect bulletsAt[0] below; the
         // lists of calls and log lines are still checked afterwards.
         ASSERT_EQ(f.bulletsAt.size(), 1u);
         eng::Object* cam = f.player->cameraObject();
         // The bullet sets out one unit ahead of the camera along its view, not from the camera
         // itself.
         EXPECT_LT(glm::length(f.bulletsAt[0] - (cam->position() + cam->forward())), 1e-3f);
         EXPECT_EQ(f.inv->lastHitObject(), &e.object());
         // The ray stops at the surface of the head while the aim was at a point inside it, hence
         // the wide tolerance.
         EXPECT_LT(glm::length(f.inv->lastTargetHitPoint() - head), 0.2f);
         // On a character already dead this starts the fall that was held back. The absent list is
         // checked later, so this call must not report diedByAnimation either.
         e.die();
         EXPECT_TRUE(e.pose()->dying());
     },
     {"headShot", "enemyKilled"},
     {"diedByAnimation Walker"},
     {"EnemyKilled1"}},
};

// Naming the tests after the rows lets a single point be picked with a filter, where the default
// would be a bare index.
INSTANTIATE_TEST_SUITE_P(Points, MissionPoints, ::testing::ValuesIn(kPoints),
                         [](const auto& info) { return std::string(info.param.name); });

using MissionPointsTest = KitFixture;

TEST_F(MissionPointsTest, p3AmmoReportedEveryFrameForFirearmsOnly) {
    floor();
    RecordingHooks hooks{w};
    makePlayer();
    frames(1);
    // Counted as a difference, because the frames before this one have already reported.
    int before = hooks.ammoReports;
    frames(10);
    // Exactly one report per frame, although the ammunition did not change in any of them.
    EXPECT_EQ(hooks.ammoReports - before, 10);
    EXPECT_EQ(hooks.lastMag, 30);
    EXPECT_EQ(hooks.lastSpare, 120);
    // Aimed at empty space: the shot is there only to take one round, 30 to 29.
    shootAt({0, 1.6f, 50});
    EXPECT_EQ(hooks.lastMag, 29);

    // Slot 0 is unarmed: nothing to report while it is in hand.
    w.log().clear();
    // The change of weapon is a routine that runs on over the following frames, so the 40 frames
    // (0.8 s) must pass before the reports are counted again.
    inv->startRoutine(inv->selectWeapon(0, false, false));
    frames(40);
    ASSERT_EQ(inv->currentWeaponIndex(), 0);
    int reports = hooks.ammoReports;
    frames(5);
    EXPECT_EQ(hooks.ammoReports, reports);
}

TEST_F(MissionPointsTest, p4EmptyWeaponAsksForTheNextOnceAPull) {
    floor();
    RecordingHooks hooks{w};
    makePlayer();
    frames(1);
    kits::Weapon* rifle = inv->currentWeapon();
    ASSERT_TRUE(rifle);
    // Magazine and spare are both emptied by hand; with rounds left in the spare, the pull would
    // start a reload instead.
    rifle->bulletsInMagazine = 0;
    rifle->spareBullets = 0;
    in->fireHold = true;
    frames(5); // held: one attempt, not one per frame
    // This released frame ends the first pull. Without it the trigger set below would still be the
    // same pull, and the unchanged count would prove nothing about switching.
    in->fireHold = false;
    frames(1);
    EXPECT_EQ(hooks.count("outOfAmmo"), 1);
    EXPECT_EQ(w.log().count("OutoffAmmoo"), 1u);
    EXPECT_TRUE(inv->switching()) << "the kit moves on to a weapon that can still fight";

    // During the switch a pull is not an empty-weapon attempt.
    in->fireHold = true;
    frames(1);
    in->fireHold = false;
    EXPECT_EQ(hooks.count("outOfAmmo"), 1);
}

TEST_F(MissionPointsTest, p4EmptyMagazineWithSpareReloadsInstead) {
    floor();
    RecordingHooks hooks{w};
    makePlayer();
    frames(1);
    inv->currentWeapon()->bulletsInMagazine = 0;
    in->fireHold = true;
    frames(2);
    // Let go before the reload ends, or the fresh magazine would be fired from and no longer hold
    // 30.
    in->fireHold = false;
    EXPECT_TRUE(inv->reloading());
    frames(60); // reload time 1 s
    EXPECT_EQ(inv->currentWeapon()->bulletsInMagazine, 30);
    // The 30 rounds come out of the spare: 120 - 30 = 90.
    EXPECT_EQ(inv->currentWeapon()->spareBullets, 90);
    EXPECT_EQ(hooks.count("outOfAmmo"), 0);
}

TEST_F(MissionPointsTest, p5PlayerStartEndsTheSetUpFreeze) {
    floor();
    RecordingHooks hooks{w};
    makePlayer();
    // Set before the first frame, so the player's start has to run and lift the freeze while no
    // game time passes.
    w.setTimeScale(0); // as mission set-up leaves it
    frames(1);
    EXPECT_FLOAT_EQ(w.timeScale(), 1.f);
    EXPECT_EQ(hooks.count("healthChanged"), 1);
}

TEST_F(MissionPointsTest, p6SlotOneHoldsTheStoredPrimary) {
    struct Case {
        int stored;
        bool present;
        const char* expected;
    };
    // A stored number that names no weapon of the list gets the first one, like a missing key.
    const Case cases[] = {
        {3, true, "P3"}, {1, true, "P1"}, {0, false, "P1"}, {9, true, "P1"}, {-2, true, "P1"},
    };
    for (const Case& c : cases) {
        // Each case gets its own world, so neither the stored number nor the player of one case
        // reaches the next.
        eng::World world;
        if (c.present) world.store().setInt("SelWeapon1", c.stored);
        auto& p = kits::FpsPlayer::create(world, {0, 0, 0});
        auto* inventory = p.object().get<kits::WeaponInventory>();
        // The stored number counts from 1: 3 picks P3, the third entry. With four weapons in the
        // list, 9 and -2 lie outside and fall back to P1.
        for (int i = 1; i <= 4; ++i) {
            kits::WeaponSpec s = testRifle();
            s.name = "P" + std::to_string(i);
            inventory->primaryWeapons.push_back(s);
        }
        inventory->secondaryWeapons = {testRifle()};
        // Slots are filled in this first frame, not in create, which is why the lists can still be
        // set after the player exists.
        world.advance(kFrame);
        ASSERT_TRUE(inventory->slot(1)) << c.stored;
        EXPECT_EQ(inventory->slot(1)->spec.name, c.expected) << "stored " << c.stored;
        EXPECT_EQ(inventory->currentWeaponIndex(), 1);
        EXPECT_EQ(inventory->slot(0)->spec.weaponClass, kits::WeaponClass::Unarmed);
        EXPECT_EQ(inventory->slot(2)->spec.name, "TestRifle");
    }
}

TEST_F(MissionPointsTest, p7HideAllSwitchesOffEveryRegisteredCharacter) {
    floor();
    auto& a = kits::Enemy::create(w, {0, 0, 5}, 0, {});
    kits::Enemy::Setup civ;
    civ.civilian = true;
    civ.name = "Civilian";
    auto& b = kits::Enemy::create(w, {3, 0, 5}, 0, civ);
    auto& bystander = w.create("Lamp");
    frames(1);
    auto& registry = kits::CharacterRegistry::of(w);
    EXPECT_EQ(registry.characters().size(), 2u);
    registry.hideAll();
    EXPECT_FALSE(a.object().activeSelf());
    EXPECT_FALSE(b.object().activeSelf());
    EXPECT_TRUE(bystander.activeSelf());
    // A destroyed character drops out without harm.
    a.object().destroy();
    frames(1);
    EXPECT_EQ(registry.characters().size(), 1u);
    // By now one character is destroyed and the other already inactive; hiding again must cope
    // with both.
    registry.hideAll();
}

TEST_F(MissionPointsTest, p7IndicatorCopiedPerCharacterUnderTheCanvas) {
    w.registerTemplate("Indicator", [](eng::World& world) -> eng::Object& {
        return world.create("EnemyIndicator");
    });
    auto& canvas = w.create("CanvasMain");
    // Away from the origin on purpose: a copy left at its default position would fail the distance
    // check below.
    canvas.setPosition({640, 360, 0});
    auto& registry = kits::CharacterRegistry::of(w);
    // Template and canvas are set before the enemies are created, so both are known when the
    // characters start and get their copies.
    registry.indicatorTemplate = "Indicator";
    registry.indicatorCanvas = &canvas;
    auto& a = kits::Enemy::create(w, {0, 0, 5}, 0, {});
    auto& b = kits::Enemy::create(w, {3, 0, 5}, 0, {});
    frames(1);
    ASSERT_EQ(canvas.childCount(), 2u);
    eng::Object* ind = registry.indicatorOf(a.object());
    ASSERT_TRUE(ind);
    EXPECT_EQ(ind->parent(), &canvas);
    EXPECT_LT(glm::length(ind->position() - canvas.position()), 1e-3f);
    // 500 is far above the 100 hit points, so this kills at once, without a player or a weapon.
    // Only this character's indicator may go; the other one's must stay.
    a.takeHit(500, "Body", {}, {});
    EXPECT_FALSE(ind->activeSelf()) << "no indicator for a character that is down";
    ASSERT_TRUE(registry.indicatorOf(b.object()));
    EXPECT_TRUE(registry.indicatorOf(b.object())->activeSelf());
    registry.hideAll();
    EXPECT_FALSE(ind->activeSelf());
}

TEST_F(MissionPointsTest, p8DeathPlaysTheSoundAndStopsMovement) {
    floor();
    RecordingHooks hooks{w};
    auto& p = makePlayer();
    // The samples are silence, since the clip is recognised by its pointer and never listened to.
    auto clip = std::make_shared<eng::AudioClip>("DeathCry", 44100, std::vector<float>(100, 0.f));
    p.deathSound = clip;
    frames(5);
    // Throws away the events of the first frames, so whatever is found below was caused by die().
    w.audio().takeEvents();
    p.die();
    auto events = w.audio().takeEvents();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [&](const eng::AudioEvent& e) { return e.clip == clip; }));
    eng::Vec3 at = p.object().position();
    in->moveY = 1;
    frames(30);
    EXPECT_LT(glm::length(p.object().position() - at), 1e-3f);
    // hooks.dead is still false, so die() makes the player dead without the mission's word, unlike
    // damage, which leaves that to the hooks.
    EXPECT_TRUE(p.dead());
    // Nor does a dead player fire.
    int shots = inv->shotsFired();
    in->fireHold = true;
    frames(5);
    EXPECT_EQ(inv->shotsFired(), shots);
}

TEST_F(MissionPointsTest, withNoHooksTheKitPlaysOn) {
    floor();
    // Guards the point of the test: a service provided by the fixture would make everything below
    // pass for the wrong reason.
    ASSERT_EQ(w.service<kits::MissionHooks>(), nullptr);
    auto& p = makePlayer();
    auto& e = kits::Enemy::create(w, {0, 0, 8}, 180, {});
    frames(2);
    shootAt(headOf(e));
    EXPECT_TRUE(e.dead());
    inv->currentWeapon()->bulletsInMagazine = 0;
    inv->currentWeapon()->spareBullets = 0;
    shootAt({0, 1, 10});
    EXPECT_TRUE(w.log().contains("OutoffAmmoo"));
    p.applyDamage(150);
    EXPECT_TRUE(p.dead()) << "with no mission to offer a revive, the player dies";
    // Runs on after the death, so a later step that needs the hooks would show up too.
    frames(5);
}

} // namespace
} // namespace kittest
