// Rigid bodies: falling and coming to rest, the force modes, drag, kinematic bodies moved by
// code, dynamic bodies placed by code, explosions, frozen rotation.
#include "PhysicsTestKit.h"

#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

#include <gtest/gtest.h>

using namespace eng;
using namespace physics;
using namespace physicstest;

namespace {

// A weightless 2 kg ball far from anything.
struct Floating : ::testing::Test {
    World w;
    Object* ball = nullptr;
    Rigidbody* body = nullptr;
    void SetUp() override {
        ball = &w.create("Ball");
        ball->setPosition(Vec3(0, 50, 0));
        ball->add<SphereCollider>(0.5f);
        body = &ball->add<Rigidbody>(2.f);
        // Without gravity, a velocity changes only through what the test itself applies, so
        // results can be compared with exact sums.
        body->setUseGravity(false);
        // Keeps a spin from fading, which the torque test needs. Linear drag is left at its
        // default, and the force table holds only while that is zero.
        body->angularDrag = 0;
    }
};

} // namespace

TEST(Rigidbody, SphereFallsOntoABoxAndRestsOnIt) {
    World w;
    staticBox(w, "Table", Vec3(0, 0.5f, 0), Vec3(4, 1, 4)); // top at y = 1
    auto& ball = w.create("Ball");
    ball.setPosition(Vec3(0.3f, 4, -0.2f));
    ball.add<SphereCollider>(0.5f);
    auto& body = ball.add<Rigidbody>(1.f);

    // Free fall covers about 1.25 m in this time, which puts the ball near y 2.75 at almost 5 m/s,
    // clear of both height limits.
    steps(w, 25); // half a second: falling, not yet down
    EXPECT_LT(ball.position().y, 3.f);
    EXPECT_GT(ball.position().y, 1.6f);
    EXPECT_LT(body.velocity().y, -3.f);

    steps(w, 150);
    // Resting height is the table top at 1 plus the radius 0.5.
    EXPECT_NEAR(ball.position().y, 1.5f, 0.02f);
    EXPECT_NEAR(ball.position().x, 0.3f, 0.02f);
    EXPECT_NEAR(ball.position().z, -0.2f, 0.02f);
    EXPECT_LT(glm::length(body.velocity()), 0.05f);
}

TEST_F(Floating, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Row {
        Rigidbody::ForceMode mode;
        float atOnce;    // speed right after the call
        float afterStep; // speed after one 0.02 s step
    };
    // 10 along x on a 2 kg body.
    const Row rows[] = {
        {Rigidbody::ForceMode::Force, 0.f, 10.f / 2 * kStep},
        {Rigidbody::ForceMode::Acceleration, 0.f, 10.f * kStep},
        {Rigidbody::ForceMode::Impulse, 5.f, 5.f},
        {Rigidbody::ForceMode::VelocityChange, 10.f, 10.f},
    };
    // The rows share one body, so each starts by clearing the velocity the last one left.
    for (auto& r : rows) {
        SCOPED_TRACE(int(r.mode));
        body->setVelocity(Vec3(0));
        body->addForce(Vec3(10, 0, 0), r.mode);
        // Force and Acceleration are held until a step runs, so the speed is still 0 here. Impulse
        // acts at once and divides by mass, 10 / 2 = 5; VelocityChange acts at once and ignores
        // mass.
        EXPECT_NEAR(body->velocity().x, r.atOnce, 1e-4f);
        steps(w, 1);
        EXPECT_NEAR(body->velocity().x, r.afterStep, 1e-4f);
        // If the force were kept, the first row would reach 0.3 after three steps instead of
        // staying at 0.1.
        steps(w, 2);
        EXPECT_NEAR(body->velocity().x, r.afterStep, 1e-4f) << "a force lasts one step only";
    }
}

TEST_F(Floating, ForceWaitsForTheNextStepAndMovesTheObject) {
    // With no mode given this acts as Force: 100 / 2 kg * 0.02 s = 1 m/s. The two half-length
    // frames below add up to the single step that applies it.
    body->addForce(Vec3(0, 0, 100));
    w.advance(0.01f); // no step yet
    EXPECT_EQ(body->velocity(), Vec3(0));
    w.advance(0.01f);
    EXPECT_NEAR(body->velocity().z, 1.f, 1e-4f);
    EXPECT_GT(ball->position().z, 0.f) << "the pose is written back to the object";
}

TEST_F(Floating, DragSlowsByOnePlusDragTimesStep) {
    body->drag = 2;
    body->setVelocity(Vec3(10, 0, 0));
    steps(w, 1);
    // Expects 10 / 1.04 = 9.615. The tolerance is tight enough to tell this from 10 * (1 - 0.04) =
    // 9.6.
    EXPECT_NEAR(body->velocity().x, 10 / (1 + 2 * kStep), 1e-3f);
}

TEST_F(Floating, ExplosionPushesAwayAndFadesWithDistance) {
    ball->setPosition(Vec3(3, 50, 0));
    // Lets the body take up the new position before the blast measures its distance. No step runs
    // between the blasts below, so all three see the ball 3 m away.
    steps(w, 1);
    body->addExplosionForce(10, Vec3(0, 50, 0), 5, 0, Rigidbody::ForceMode::Impulse);
    // At 3 m of a 5 m radius, 1 - 3 / 5 = 0.4 of the strength is left: 10 * 0.4 / 2 kg = 2 m/s.
    EXPECT_NEAR(body->velocity().x, 10 * (1 - 3.f / 5) / 2, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 0, 1e-4f);
    body->setVelocity(Vec3(0));
    // Ball and blast centre are at the same height, so any upward speed can come only from the
    // modifier of 3.
    body->addExplosionForce(10, Vec3(0, 50, 0), 5, 3, Rigidbody::ForceMode::VelocityChange);
    EXPECT_GT(body->velocity().y, 0.f) << "the upwards modifier lifts";
    body->setVelocity(Vec3(0));
    body->addExplosionForce(10, Vec3(0, 50, 0), 2.5f, 0, Rigidbody::ForceMode::Impulse);
    EXPECT_EQ(body->velocity(), Vec3(0)) << "out of range";
}

TEST_F(Floating, FrozenRotationIgnoresTorque) {
    body->addTorque(Vec3(0, 1, 0), Rigidbody::ForceMode::VelocityChange);
    steps(w, 1);
    EXPECT_NEAR(body->angularVelocity().y, 1, 1e-4f);
    body->setFreezeRotation(true);
    // Freezing must clear the existing spin at once, as no step has run since the call.
    EXPECT_EQ(body->angularVelocity(), Vec3(0));
    body->addTorque(Vec3(0, 1, 0), Rigidbody::ForceMode::VelocityChange);
    Quat before = ball->rotation();
    steps(w, 5);
    EXPECT_EQ(body->angularVelocity(), Vec3(0));
    EXPECT_NEAR(glm::dot(before, ball->rotation()), 1.f, 1e-6f);
}

TEST_F(Floating, CodeThatPlacesADynamicBodyIsObeyed) {
    body->setVelocity(Vec3(1, 0, 0));
    steps(w, 2);
    ball->setPosition(Vec3(-20, 10, 0));
    steps(w, 1);
    // One step at 1 m/s adds 0.02 to the new x, giving -19.98. A body that ignored the move would
    // still be near x 0.
    EXPECT_NEAR(ball->position().x, -20 + kStep, 1e-4f)
        << "starts from where it was put, velocity kept";
    EXPECT_NEAR(ball->position().y, 10, 1e-4f);
}

TEST(Rigidbody, KinematicBodyFollowsCodeReportsItsSpeedAndPushesDynamicOnes) {
    World w;
    staticBox(w, "Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    auto& pusher = w.create("Pusher");
    pusher.setPosition(Vec3(-3, 1, 0));
    auto& kin = pusher.add<Rigidbody>();
    kin.setKinematic(true);
    pusher.add<BoxCollider>(Vec3(1, 2, 2));

    auto& crate = w.create("Crate");
    crate.setPosition(Vec3(0, 0.5f, 0));
    crate.add<BoxCollider>(Vec3(1));
    crate.add<Rigidbody>(1.f);
    steps(w, 20); // the crate settles and sleeps

    for (int i = 0; i < 100; ++i) {
        // Move and step must alternate one to one: the reported speed comes from the change of
        // pose over a step, 0.04 m / 0.02 s = 2 m/s.
        pusher.setPosition(pusher.position() + Vec3(0.04f, 0, 0)); // 2 m/s
        steps(w, 1);
        // The gap between the two boxes is 2 m, or 50 moves, so this reads the speed well before
        // contact.
        if (i == 10) {
            EXPECT_NEAR(kin.velocity().x, 2.f, 1e-3f);
        }
    }
    EXPECT_NEAR(pusher.position().x, 1.f, 1e-4f) << "nothing pushes a kinematic body back";
    // The pusher's front face ends at x 1.5, so a crate pushed along has its centre near 2 or
    // beyond; the limit leaves slack.
    EXPECT_GT(crate.position().x, 1.4f) << "the crate was shoved ahead of it";
}

TEST(Rigidbody, BodyWithoutCollidersStillFalls) {
    World w;
    auto& o = w.create("Stone");
    o.setPosition(Vec3(0, 10, 0));
    o.add<Rigidbody>();
    steps(w, 50);
    // Bullet updates velocity before position, so 50 steps fall about 5.00 m rather than the exact
    // 4.905. The tolerance covers that gap.
    EXPECT_NEAR(o.position().y, 10 - 0.5f * 9.81f * 1.0f, 0.15f);
}

TEST(Rigidbody, GravityCanBeChanged) {
    World w;
    auto& o = w.create("Stone");
    o.add<SphereCollider>(0.1f);
    auto& b = o.add<Rigidbody>();
    // Set after the body was added, so the change has to reach bodies that already exist. One
    // second at 5 m/s² gives the 5 m/s expected along z, and y must stay 0 because the old gravity
    // is replaced, not added to.
    PhysicsWorld::of(w).setGravity(Vec3(0, 0, 5));
    steps(w, 50);
    EXPECT_NEAR(b.velocity().z, 5.f, 1e-3f);
    EXPECT_NEAR(b.velocity().y, 0.f, 1e-3f);
}
