// The character mover against walls, steps, slopes and ceilings, at walking and running
// speeds and in single long moves.
#include "PhysicsTestKit.h"

#include "physics/CharacterMover.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;
using namespace physics;
using namespace physicstest;

namespace {

constexpr float kRadius = 0.4f;

// Flat ground (top at y = 0) and a mover standing on it at the origin, feet at its origin.
// Movers are moved directly here, so scenery moved after it was made needs syncTransforms().
struct Course {
    World w;
    Object* player = nullptr;
    CharacterMover* mover = nullptr;

    Course() {
        staticBox(w, "Ground", Vec3(0, -0.5f, 0), Vec3(100, 1, 100));
        player = &w.create("Player");
        player->setPosition(Vec3(0, 0.05f, 0));
        mover = &player->add<CharacterMover>(kRadius, 1.8f);
        walk(Vec3(0), 5); // settle onto the ground
    }
    // simpleMove for n physics steps of kStep.
    void walk(Vec3 velocity, int n) {
        for (int i = 0; i < n; ++i)
            mover->simpleMove(velocity, kStep);
    }
    Vec3 feet() const { return player->position(); }

    // A ramp of triangles rising along +z from z = start at `degrees`, 6 m wide and `run` deep.
    void ramp(float degrees, float start = 1, float run = 8) {
        float rise = run * std::tan(glm::radians(degrees));
        std::vector<Vec3> v{
            {-3, 0, start}, {3, 0, start}, {3, rise, start + run}, {-3, rise, start + run}};
        auto& o = w.create("Ramp");
        o.add<MeshCollider>(v, std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    }
};

struct Walk : ::testing::Test, Course {};

} // namespace

TEST_F(Walk, StandsOnTheGround) {
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(feet().y, 0, 0.02f);
    EXPECT_TRUE(mover->collisionFlags() & CharacterMover::Below);
}

TEST_F(Walk, FallsUntilItLands) {
    player->setPosition(Vec3(0, 3, 0));
    walk(Vec3(0), 1);
    EXPECT_FALSE(mover->isGrounded());
    walk(Vec3(0), 60);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(feet().y, 0, 0.02f);
}

TEST(CharacterMover, ClimbsStepsUpToTheStepOffsetAndNoHigher) {
    struct Row {
        float height;
        bool climbs;
    };
    for (Row r :
         {Row{0.15f, true}, Row{0.3f, true}, Row{0.4f, false}, Row{0.5f, false}, Row{1.f, false}}) {
        SCOPED_TRACE(r.height);
        Course c;
        staticBox(c.w, "Step", Vec3(0, r.height / 2, 5), Vec3(6, r.height, 6)); // face at z = 2
        c.walk(Vec3(0, 0, 2), 150);
        if (r.climbs) {
            EXPECT_NEAR(c.feet().y, r.height, 0.02f);
            EXPECT_GT(c.feet().z, 4.f);
            EXPECT_TRUE(c.mover->isGrounded());
        } else {
            EXPECT_NEAR(c.feet().y, 0, 0.02f);
            EXPECT_NEAR(c.feet().z, 2 - kRadius, 0.03f);
            EXPECT_TRUE(c.mover->collisionFlags() & CharacterMover::Sides);
        }
    }
}

TEST_F(Walk, WalksDownStairsWithoutLeavingTheGround) {
    // Each stair 0.25 m lower and 1 m deep from z = 2, then a landing at -1 from z = 5.
    for (int i = 1; i <= 3; ++i)
        staticBox(w, "Stair" + std::to_string(i), Vec3(0, -0.25f * i - 0.5f, 1.5f + i),
                  Vec3(6, 1, 1));
    staticBox(w, "Landing", Vec3(0, -1.5f, 15), Vec3(6, 1, 20));
    w.find("Ground")->setPosition(Vec3(0, -0.5f, -48)); // ground ends at z = 2
    PhysicsWorld::of(w).syncTransforms();
    for (int i = 0; i < 200; ++i) {
        mover->simpleMove(Vec3(0, 0, 1.5f), kStep);
        ASSERT_TRUE(mover->isGrounded()) << "step " << i << " at z " << feet().z;
    }
    EXPECT_GT(feet().z, 5.5f);
    EXPECT_NEAR(feet().y, -1, 0.02f);
}

TEST_F(Walk, StopsAtAWallAtAnySpeed) {
    staticBox(w, "Wall", Vec3(0, 1.5f, 3), Vec3(10, 3, 0.1f)); // near face at z = 2.95
    const float stop = 2.95f - kRadius;
    for (float speed : {2.f, 10.f, 40.f}) {
        SCOPED_TRACE(speed);
        player->setPosition(Vec3(0, 0, 0));
        for (int i = 0; i < 100; ++i) {
            mover->simpleMove(Vec3(0, 0, speed), kStep);
            ASSERT_LT(feet().z, stop + 1e-3f);
        }
        EXPECT_NEAR(feet().z, stop, 0.03f);
        EXPECT_TRUE(mover->collisionFlags() & CharacterMover::Sides);
    }
    // One long move straight through it.
    player->setPosition(Vec3(0, 0, 0));
    mover->move(Vec3(0, 0, 50));
    EXPECT_NEAR(feet().z, stop, 0.03f);
}

TEST_F(Walk, SlidesAlongAWallMetAtAnAngle) {
    staticBox(w, "Wall", Vec3(0, 1.5f, 3), Vec3(40, 3, 0.4f)); // near face at z = 2.8
    const Vec3 dir = glm::normalize(Vec3(1, 0, 1));
    walk(dir * 4.f, 100); // 8 m along the diagonal
    EXPECT_NEAR(feet().z, 2.8f - kRadius, 0.03f);
    // Once at the wall it keeps the along-wall part of the walk: 4 / sqrt 2 m/s over 2 s,
    // less the first 2.4 m spent getting there.
    EXPECT_GT(feet().x, 5.f);
    EXPECT_TRUE(mover->isGrounded());
}

TEST_F(Walk, WalksUpAndDownAWalkableSlopeStayingOnIt) {
    ramp(30);
    const float tan30 = std::tan(glm::radians(30.f));
    // A capsule on a slope rests on its round bottom a little above the surface at its axis.
    const float lift = kRadius * (1 / std::cos(glm::radians(30.f)) - 1);
    walk(Vec3(0, 0, 2), 50); // to the foot of the ramp and onto it
    for (int i = 0; i < 100; ++i) {
        mover->simpleMove(Vec3(0, 0, 2), kStep);
        ASSERT_TRUE(mover->isGrounded()) << "going up, step " << i;
        float surface = std::max(0.f, (feet().z - 1) * tan30);
        ASSERT_NEAR(feet().y, surface + lift, 0.05f) << "going up, step " << i;
    }
    EXPECT_GT(feet().z, 4.5f);
    for (int i = 0; i < 150; ++i) {
        mover->simpleMove(Vec3(0, 0, -2), kStep);
        ASSERT_TRUE(mover->isGrounded()) << "going down, step " << i;
    }
    EXPECT_LT(feet().z, 1.f);
    // Standing still on the slope it does not creep down.
    walk(Vec3(0, 0, 2), 100);
    Vec3 at = feet();
    walk(Vec3(0), 100);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(glm::length(feet() - at), 0, 0.01f);
}

TEST_F(Walk, WillNotClimbASlopeTooSteep) {
    ramp(60);
    walk(Vec3(0, 0, 3), 150);
    EXPECT_LT(feet().y, 0.2f);
    EXPECT_LT(feet().z, 1.f);
    EXPECT_TRUE(mover->isGrounded()) << "still on the flat ground at the foot";
}

TEST_F(Walk, SlidesOffASteepSlopeItIsDroppedOn) {
    ramp(60);
    player->setPosition(Vec3(0, 8, 1 + 6 / std::tan(glm::radians(60.f)))); // 2 m above the face
    walk(Vec3(0), 10);
    float z0 = feet().z;
    bool everGrounded = false;
    for (int i = 0; i < 200 && feet().y > 0.3f; ++i) {
        walk(Vec3(0), 1);
        everGrounded = everGrounded || mover->isGrounded();
    }
    EXPECT_FALSE(everGrounded);
    EXPECT_LT(feet().z, z0 - 1.f) << "slid down and back along the face";
}

TEST_F(Walk, HeadHitsTheCeilingOnAJump) {
    staticBox(w, "Ceiling", Vec3(0, 2.5f, 0), Vec3(10, 0.2f, 10)); // underside at 2.4
    mover->setVerticalSpeed(6);
    unsigned flags = 0;
    for (int i = 0; i < 20; ++i)
        flags |= mover->simpleMove(Vec3(0), kStep);
    EXPECT_TRUE(flags & CharacterMover::Above);
    EXPECT_LT(feet().y + 1.8f, 2.4f + 1e-3f);
}

TEST_F(Walk, OtherMoversAndBodiesBlockButOwnChildrenDoNot) {
    auto& head = w.create("Head", player);
    head.setLocalPosition(Vec3(0, 1.7f, 0));
    head.add<SphereCollider>(0.15f);
    auto& other = w.create("Other");
    other.setPosition(Vec3(0, 0, 3));
    auto& otherMover = other.add<CharacterMover>(kRadius, 1.8f);
    otherMover.simpleMove(Vec3(0), kStep);
    walk(Vec3(0, 0, 2), 100);
    EXPECT_NEAR(feet().z, 3 - 2 * kRadius, 0.03f);
    EXPECT_NEAR(feet().y, 0, 0.02f) << "own head did not lift it";
}

TEST_F(Walk, SwitchedOffMoverDoesNotMove) {
    mover->setEnabled(false);
    EXPECT_EQ(mover->move(Vec3(1, 0, 0)), CharacterMover::None);
    EXPECT_NEAR(feet().x, 0, 1e-6f);
}

TEST_F(Walk, PushedOutOfSomethingThatMovedIntoIt) {
    auto& crate = staticBox(w, "Crate", Vec3(0, 0.5f, 3), Vec3(1));
    crate.setPosition(Vec3(0, 0.5f, 0.7f)); // overlaps the capsule by 0.2 m
    PhysicsWorld::of(w).syncTransforms();
    walk(Vec3(0), 2);
    EXPECT_NEAR(feet().z, 0.2f - kRadius, 0.03f);
}
