// Soldiers: shooting only after a reaction delay, hitting a player in the open sometimes but not
// always, never through a wall; start-shooting once; patrols; spawners; the death falls.
#include "KitFixture.h"

#include "kits/AnimatorParams.h"
#include "kits/CharacterRegistry.h"
#include "kits/EnemySpawner.h"
#include "kits/HumanoidPose.h"

namespace kittest {
namespace {

// Each test creates soldiers with Enemy::create, steps the world with frames() and then reads
// shots, damage, colliders, parameters or pose. Tests that measure fire first place a player with
// huge health at the origin and count hits from the health lost. Most soldiers stand along +z with
// heading 180, so they face back toward that player. A frame or more runs between creating a
// soldier and commanding it, and time, not the call itself, brings the shots.
class EnemyTest : public KitFixture {
public:
    // A player that cannot run out of health, so every hit shows in its hit points.
    kits::FpsPlayer& sturdyPlayer(eng::Vec3 at) {
        auto& p = makePlayer(at);
        // Raised before the first frame, so that hitPoints starts from the new maximum and
        // damageTaken() begins at 0.
        p.maxHitPoints = 1e6f;
        frames(1);
        return p;
    }
    // Reads the fixture's player, so sturdyPlayer() must have run first.
    float damageTaken() const { return player->maxHitPoints - player->hitPoints; }
};

TEST_F(EnemyTest, shootsAfterItsReactionAndHitsSomeButNotAllShotsAtRange) {
    floor();
    sturdyPlayer({0, 0, 0});
    auto& e = kits::Enemy::create(w, {0, 0, 30}, 180, {});
    frames(2);
    e.StartShooting();
    // Stops 0.2 s short of the reaction time, ten frames of 0.02 s; the cast rounds down, so the
    // check can only come earlier.
    frames(int((e.reactionTime - 0.2f) / kFrame));
    EXPECT_EQ(e.shotsFired(), 0) << "no shot inside the reaction time";
    EXPECT_FLOAT_EQ(damageTaken(), 0);
    frames(int(60 / kFrame)); // a minute under fire
    int shots = e.shotsFired();
    // Hits are not counted directly: lost health divided by the damage of one shot gives them, and
    // rounding removes the float error of the subtraction.
    int hits = int(std::lround(damageTaken() / e.shotDamage));
    EXPECT_GT(shots, 30);
    RecordProperty("hits", hits);
    RecordProperty("shots", shots);
    EXPECT_GT(hits, shots / 10) << hits << " of " << shots;
    // Integer bounds: with 40 shots, more than 4 and fewer than 36 must hit.
    EXPECT_LT(hits, shots * 9 / 10) << hits << " of " << shots;
}

TEST_F(EnemyTest, cannotShootThroughAWall) {
    floor();
    sturdyPlayer({0, 0, 0});
    // The wall spans x -3 to 3 and is 3 m high, halfway between the two.
    box("Wall", {0, 1.5f, 10}, {6, 3, 0.4f});
    auto& e = kits::Enemy::create(w, {0, 0, 20}, 180, {});
    frames(2);
    e.StartShooting();
    frames(int(20 / kFrame));
    EXPECT_FALSE(e.seesTarget());
    EXPECT_EQ(e.shotsFired(), 0);
    EXPECT_FLOAT_EQ(damageTaken(), 0);

    // Step out from behind the wall: the soldier finds the player and, after reacting, fires.
    player->object().setPosition({8, 0, 0});
    // From x 8 the line to the soldier at z 20 crosses z 10 at x 4, one metre clear of the wall's
    // edge.
    frames(int(10 / kFrame));
    EXPECT_TRUE(e.seesTarget());
    EXPECT_GT(e.shotsFired(), 0);
}

TEST_F(EnemyTest, startShootingOnlyOnceAndNotAtCivilians) {
    floor();
    sturdyPlayer({0, 0, 0});
    auto& e = kits::Enemy::create(w, {0, 0, 50}, 180, {});
    // Far below the 50 m to the player, so the raise made by StartShooting shows.
    e.attackRange = 5;
    frames(2);
    e.StartShooting();
    EXPECT_FLOAT_EQ(e.attackRange, 1000.f) << "the alert reaches across the map";
    // Lowered again: a second call that repeated the alert would put 1000 back at once.
    e.attackRange = 5;
    e.StartShooting();
    EXPECT_FLOAT_EQ(e.attackRange, 5.f) << "a second call does nothing";
    frames(int(2.1f / kFrame));
    EXPECT_FLOAT_EQ(e.attackRange, 1000.f) << "renewed every 2 s";

    kits::Enemy::Setup civ;
    civ.civilian = true;
    auto& c = kits::Enemy::create(w, {2, 0, 5}, 180, civ);
    frames(1);
    c.StartShooting();
    frames(100);
    EXPECT_FALSE(c.shooting());
    EXPECT_EQ(c.shotsFired(), 0);
}

TEST_F(EnemyTest, startShootingByName) {
    floor();
    sturdyPlayer({0, 0, 0});
    auto& e = kits::Enemy::create(w, {0, 0, 10}, 180, {});
    frames(1);
    // The method is found by its text name, so renaming it would still compile and only fail here.
    e.object().sendMessage("StartShooting");
    EXPECT_TRUE(e.shooting());
}

TEST_F(EnemyTest, patrolsBetweenItsPoints) {
    floor();
    kits::Enemy::Setup s;
    s.patrolPoints = {{0, 0, 0}, {0, 0, 6}};
    auto& e = kits::Enemy::create(w, {0, 0, 0}, 0, s);
    e.patrolWait = 0.5f;
    auto* params = e.object().get<kits::AnimatorParams>();
    eng::Object* leg = e.pose()->joints().leftUpperLeg.get();
    float farthest = 0, widestStride = 0;
    bool walked = false;
    for (int i = 0; i < int(8 / kFrame); ++i) {
        // Sampled after each frame, because the farthest point and the widest stride are passed
        // long before the loop ends.
        frames(1);
        farthest = std::max(farthest, e.object().position().z);
        walked = walked || params->getBool("Walk");
        float swing = glm::degrees(glm::angle(leg->localRotation()));
        widestStride = std::max(widestStride, swing);
    }
    EXPECT_GT(widestStride, 15.f) << "the legs swing while it walks";
    EXPECT_NEAR(farthest, 6.f, 0.05f);
    EXPECT_TRUE(walked);
    // The 8 s must cover the 6 m out, the half-second wait and over a metre of the return.
    EXPECT_LT(e.object().position().z, 5.f) << "on its way back";
}

TEST_F(EnemyTest, leavesAWalkersAnimationParametersAlone) {
    floor();
    kits::Enemy::Setup s;
    s.deathByAnimation = true;
    auto& e = kits::Enemy::create(w, {0, 0, 5}, 180, s);
    auto* params = e.object().get<kits::AnimatorParams>();
    // Set from outside, as a walker's own code would; a soldier that wrote its parameters each
    // frame would clear it within ten frames.
    params->setBool("Run", true);
    frames(10);
    EXPECT_TRUE(params->getBool("Run"));
}

TEST_F(EnemyTest, deathFallsTheFigureAndLaterDamageIsIgnored) {
    floor();
    // Attached before the hit so that the kill is counted.
    RecordingHooks hooks{w};
    auto& e = kits::Enemy::create(w, {0, 0, 5}, 180, {});
    frames(1);
    e.StartShooting();
    auto r = e.takeHit(200, "Body", {}, {0, 0, 1});
    EXPECT_TRUE(r.killed);
    EXPECT_FALSE(e.shooting());
    EXPECT_FALSE(e.bodyCollider()->enabled());
    EXPECT_FALSE(e.headCollider()->enabled());
    frames(60);
    ASSERT_TRUE(e.pose()->fallen());
    // Pushed along +z, the figure lies along +z: its up axis now points along the push.
    eng::Object* root = e.pose()->joints().root.get();
    // A dot product above 0.7 means the two directions are within about 46 degrees.
    EXPECT_GT(glm::dot(root->up(), eng::Vec3(0, 0, 1)), 0.7f);
    auto again = e.takeHit(200, "Head", {}, {0, 0, 1});
    EXPECT_FALSE(again.applied);
    EXPECT_EQ(hooks.kills, 1);
    EXPECT_EQ(hooks.count("headShot"), 0) << "no head shot for a corpse";
}

TEST_F(EnemyTest, walkersDieTriggerTakesTheFigureDown) {
    floor();
    kits::Enemy::Setup s;
    s.deathByAnimation = true;
    auto& e = kits::Enemy::create(w, {0, 0, 5}, 180, s);
    frames(1);
    e.object().get<kits::AnimatorParams>()->setTrigger("Die");
    // No takeHit is called: the trigger alone must start the fall and also mark the soldier dead.
    // Two frames leave room for both, whichever component updates first.
    frames(2);
    EXPECT_TRUE(e.pose()->dying());
    EXPECT_TRUE(e.dead());
    EXPECT_FALSE(e.bodyCollider()->enabled());
}

TEST_F(EnemyTest, spawnerBringsSoldiersUpToItsCount) {
    floor();
    sturdyPlayer({0, 0, 0});
    auto& o = w.create("Spawner");
    auto& sp = o.add<kits::EnemySpawner>();
    sp.spawnPoints = {{5, 0, 20}, {-5, 0, 20}};
    sp.interval = 1;
    sp.count = 3;
    frames(1);
    EXPECT_EQ(sp.spawned(), 0);
    o.sendMessage("StartSpawning");
    // Five seconds at one per second is time enough for more than three, so it is the count that
    // stops the spawning.
    frames(int(5 / kFrame));
    EXPECT_EQ(sp.spawned(), 3);
    EXPECT_EQ(sp.alive(), 3);
    EXPECT_FALSE(sp.spawning());
    ASSERT_EQ(sp.soldiers().size(), 3u);
    EXPECT_LT(glm::length(sp.soldiers()[1]->object().position() - eng::Vec3(-5, 0, 20)), 1e-3f);
    EXPECT_TRUE(sp.soldiers()[0]->shooting());
    // Three, although a player is in the world too: the registry holds the soldiers without him.
    EXPECT_EQ(kits::CharacterRegistry::of(w).characters().size(), 3u);
    sp.soldiers()[0]->takeHit(500, "Body", {}, {});
    EXPECT_EQ(sp.alive(), 2);
}

} // namespace
} // namespace kittest
