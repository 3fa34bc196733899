// Ray casts, sphere casts and overlaps: which object and body part a query meets, where and
// how far; triggers and layers; colliders that code moves, scales or switches off.
#include "PhysicsTestKit.h"

#include "engine/Mesh.h"
#include "physics/CapsuleCollider.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <optional>

using namespace eng;
using namespace physics;
using namespace physicstest;

namespace {

constexpr float kTol = 5e-3f; // Bullet's ray test against round shapes is good to a few mm

// A row of targets 9 to 10 m in front of the origin along +z, a trigger zone halfway, and a
// soldier whose body and head are two parts of one kinematic body.
struct Range : ::testing::Test {
    World w;

    // Runs no physics step. The tests cast straight after it, so they rely on a new collider being
    // visible to queries once added, with its trigger flag and layers already in force.
    void SetUp() override {
        // The top face lies at y = 0, so every y below reads as a height above the ground.
        staticBox(w, "Ground", Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
        staticBox(w, "Crate", Vec3(0, 1, 10), Vec3(2));
        auto& ball = w.create("Ball");
        ball.setPosition(Vec3(5, 1, 10));
        ball.add<SphereCollider>(1.f);
        auto& pillar = w.create("Pillar");
        pillar.setPosition(Vec3(-5, 1.5f, 10));
        pillar.add<CapsuleCollider>(0.5f, 3.f);
        auto& soldier = w.create("Soldier");
        soldier.setPosition(Vec3(10, 0, 10));
        soldier.add<Rigidbody>().setKinematic(true);
        // The height includes the round caps: 1.4 m centred at 0.7 spans y 0 to 1.4. The head
        // spans 1.45 to 1.75, so a level ray at y 1.6 clears the body and meets the head alone.
        soldier.add<CapsuleCollider>(0.3f, 1.4f, Vec3(0, 0.7f, 0)).part = "Body";
        soldier.add<SphereCollider>(0.15f, Vec3(0, 1.6f, 0)).part = "Head";
        auto& zone = staticBox(w, "Zone", Vec3(0, 1, 5), Vec3(2));
        // The zone fills z 4 to 6 on the line from the origin to the crate. A ray along it
        // therefore ends at z 4 when triggers count and at the crate's face, z 9, when they do
        // not.
        zone.get<BoxCollider>()->setTrigger(true);
        auto& hidden = staticBox(w, "Hidden", Vec3(-10, 1, 10), Vec3(2));
        // Bit 1 alone: a kAllLayers query meets this box, while one limited to kDefaultLayer has
        // to pass through it.
        hidden.get<BoxCollider>()->setLayers(1u << 1);
        // A closed box made of triangles: a ray crosses it twice.
        auto& block = w.create("Block");
        block.setPosition(Vec3(15, 1, 10));
        block.add<MeshCollider>(*Mesh::box(Vec3(2)));
    }
    // Asks the physics world as it stands, without syncing first. A test that has moved an object
    // must step or call syncTransforms before it can expect the new pose here.
    std::optional<RaycastHit> ray(Vec3 o, Vec3 d, float max = 1e9f, std::uint32_t mask = kAllLayers,
                                  bool triggers = false) {
        return PhysicsWorld::of(w).raycast(o, d, max, mask, triggers);
    }
};

} // namespace

TEST_F(Range, RaysReportObjectPartPointNormalAndDistance) {
    // The point and normal are compared only when object is set, so rows that expect a miss leave
    // them at zero.
    struct Row {
        const char* what;
        Vec3 origin, dir;
        float max;
        std::uint32_t mask;
        bool triggers;
        const char* object; // nullptr: no hit
        const char* part;
        Vec3 point, normal;
    };
    const Vec3 fwd(0, 0, 1);
    // The off-centre ray runs 0.6 above the middle of a ball of radius 1, so it meets the surface
    // sqrt(1 - 0.36) = 0.8 before the centre: z 9.2, normal (0, 0.6, -0.8). The "too short" ray
    // ends at z 8.9, just before the crate's face at 9.
    const Row rows[] = {
        {"box face, trigger in between ignored",
         {0, 1, 0},
         fwd,
         1e9f,
         kAllLayers,
         false,
         "Crate",
         "",
         {0, 1, 9},
         {0, 0, -1}},
        {"trigger when asked for",
         {0, 1, 0},
         fwd,
         1e9f,
         kAllLayers,
         true,
         "Zone",
         "",
         {0, 1, 4},
         {0, 0, -1}},
        {"sphere", {5, 1, 0}, fwd, 1e9f, kAllLayers, false, "Ball", "", {5, 1, 9}, {0, 0, -1}},
        {"sphere off centre",
         {5, 1.6f, 0},
         fwd,
         1e9f,
         kAllLayers,
         false,
         "Ball",
         "",
         {5, 1.6f, 10 - 0.8f},
         {0, 0.6f, -0.8f}},
        {"capsule",
         {-5, 1, 0},
         fwd,
         1e9f,
         kAllLayers,
         false,
         "Pillar",
         "",
         {-5, 1, 9.5f},
         {0, 0, -1}},
        {"head of a body",
         {10, 1.6f, 0},
         fwd,
         1e9f,
         kAllLayers,
         false,
         "Soldier",
         "Head",
         {10, 1.6f, 9.85f},
         {0, 0, -1}},
        {"body of a body",
         {10, 0.7f, 0},
         fwd,
         1e9f,
         kAllLayers,
         false,
         "Soldier",
         "Body",
         {10, 0.7f, 9.7f},
         {0, 0, -1}},
        {"down onto the ground",
         {3, 5, 3},
         {0, -1, 0},
         1e9f,
         kAllLayers,
         false,
         "Ground",
         "",
         {3, 0, 3},
         {0, 1, 0}},
        {"slanted direction is normalised",
         {0, 1, 1},
         {0, 0, 7},
         1e9f,
         kAllLayers,
         false,
         "Crate",
         "",
         {0, 1, 9},
         {0, 0, -1}},
        {"other layer hit by default",
         {-10, 1, 0},
         fwd,
         1e9f,
         kAllLayers,
         false,
         "Hidden",
         "",
         {-10, 1, 9},
         {0, 0, -1}},
        {"other layer masked out",
         {-10, 1, 0},
         fwd,
         1e9f,
         kDefaultLayer,
         false,
         nullptr,
         "",
         {},
         {}},
        {"too short", {0, 1, 0}, fwd, 8.9f, kAllLayers, false, nullptr, "", {}, {}},
        {"mesh", {15, 1, 0}, fwd, 1e9f, kAllLayers, false, "Block", "", {15, 1, 9}, {0, 0, -1}},
        {"mesh from behind faces the ray",
         {15, 1, 30},
         -fwd,
         1e9f,
         kAllLayers,
         false,
         "Block",
         "",
         {15, 1, 11},
         {0, 0, 1}},
        {"inside a convex collider does not see it",
         {0, 1, 10},
         {0, 1, 0},
         20,
         kAllLayers,
         false,
         nullptr,
         "",
         {},
         {}},
        {"zero direction", {0, 1, 0}, {0, 0, 0}, 1e9f, kAllLayers, false, nullptr, "", {}, {}},
        {"zero length", {0, 1, 0}, fwd, 0, kAllLayers, false, nullptr, "", {}, {}},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        auto hit = ray(r.origin, r.dir, r.max, r.mask, r.triggers);
        // Leaving the row here also keeps the zero normal of a miss row away from glm::normalize
        // below, which would yield NaN.
        if (!r.object) {
            EXPECT_FALSE(hit) << "hit " << (hit && hit->object ? hit->object->name() : "");
            continue;
        }
        // A failed ASSERT leaves the whole test, not just this row, which keeps the lines below
        // from reading an empty result.
        ASSERT_TRUE(hit);
        ASSERT_TRUE(hit->object);
        EXPECT_EQ(hit->object->name(), r.object);
        EXPECT_EQ(hit->part, r.part);
        EXPECT_EQ(hit->collider->part, r.part);
        EXPECT_NEAR(hit->point.x, r.point.x, kTol);
        EXPECT_NEAR(hit->point.y, r.point.y, kTol);
        EXPECT_NEAR(hit->point.z, r.point.z, kTol);
        // Distance is in metres whatever the length of the direction: the row with direction (0,
        // 0, 7) starts at z 1 and must report 8, not 8 / 7.
        EXPECT_NEAR(hit->distance, glm::length(r.point - r.origin), kTol);
        // For unit vectors this allows about 2.6 degrees between the two normals. A normal
        // pointing the opposite way gives -1 and fails.
        EXPECT_NEAR(glm::dot(hit->normal, glm::normalize(r.normal)), 1.f, 1e-3f);
    }
}

TEST_F(Range, RaycastAllIsSortedAndReportsEachColliderOnce) {
    auto& pw = PhysicsWorld::of(w);
    // Along x at crate height: pillar, crate, ball, soldier's body, block (crossed twice).
    auto hits = pw.raycastAll(Vec3(-20, 0.7f, 10), Vec3(1, 0, 0), 1e9f, kAllLayers, false);
    std::vector<std::string> names;
    for (auto& h : hits)
        names.push_back(h.object->name() + (h.part.empty() ? "" : "/" + h.part));
    // The near sides lie at x -11, -5.5, -1, about 4.05, 9.7 and 14, which fixes this order. The
    // ray at y 0.7 passes below the soldier's head, so only the body is listed.
    EXPECT_EQ(names, (std::vector<std::string>{"Hidden", "Pillar", "Crate", "Ball", "Soldier/Body",
                                               "Block"}));
    // Strictly increasing distances prove the sorting but would accept the block twice, at 34 and
    // 36 m. The name list and the count rule that out.
    for (std::size_t i = 1; i < hits.size(); ++i)
        EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    ASSERT_EQ(hits.size(), 6u);
    EXPECT_NEAR(hits.back().point.x, 14, kTol) << "the block's near face, not its far one";

    // With triggers on, the zone joins the list without ending the ray: the crate behind it is
    // still reported.
    auto withTrigger = pw.raycastAll(Vec3(0, 1, 0), Vec3(0, 0, 1), 1e9f, kAllLayers, true);
    ASSERT_EQ(withTrigger.size(), 2u);
    EXPECT_EQ(withTrigger[0].object->name(), "Zone");
    EXPECT_EQ(withTrigger[1].object->name(), "Crate");
}

TEST_F(Range, SphereCastStopsWhereTheSphereTouches) {
    auto& pw = PhysicsWorld::of(w);
    // Distance is how far the sphere's centre travels: the face at z 9 less the radius 0.5 gives
    // 8.5. The point is the contact on the surface, so it stays at z 9. The trigger zone on the
    // way is ignored by default.
    auto hit = pw.sphereCast(Vec3(0, 1, 0), 0.5f, Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Crate");
    EXPECT_NEAR(hit->distance, 8.5f, 0.01f);
    EXPECT_NEAR(hit->point.z, 9, 0.01f);
    // A ray between the crate and the ball misses both; a fat sphere does not.
    EXPECT_FALSE(ray(Vec3(2.5f, 1, 0), Vec3(0, 0, 1), 12));
    // The path runs 1.5 m from the crate's side at x 1 and from the ball's at x 4, so a radius of
    // 1.6 reaches both. The sphere also starts 0.6 m deep in the ground, which must not count as
    // the hit.
    auto fat = pw.sphereCast(Vec3(2.5f, 1, 0), 1.6f, Vec3(0, 0, 1), 12);
    ASSERT_TRUE(fat);
    EXPECT_TRUE(fat->object->name() == "Crate" || fat->object->name() == "Ball");
}

TEST_F(Range, OverlapSphereFindsWhatItTouches) {
    // At the neck: the top of the body and the head.
    auto found = PhysicsWorld::of(w).overlapSphere(Vec3(10, 1.45f, 10), 0.2f);
    // The query spans y 1.25 to 1.65, reaching the body's top at 1.4 and the head's underside at
    // 1.45. The checks below expect the order in which SetUp added the two parts.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->part, "Body");
    EXPECT_EQ(found[1]->part, "Head");
    EXPECT_TRUE(PhysicsWorld::of(w).overlapSphere(Vec3(0, 1, 5), 0.5f).empty())
        << "triggers left out";
    EXPECT_EQ(PhysicsWorld::of(w).overlapSphere(Vec3(0, 1, 5), 0.5f, kAllLayers, true).size(), 1u);
}

TEST_F(Range, CollidersFollowTheirObjectsFromTheNextStep) {
    auto& crate = *w.find("Crate");
    // Moving an object changes only its own pose; the collider stays behind until a step or
    // syncTransforms. Hence 9 m now and 19 m after the step.
    crate.setPosition(Vec3(0, 1, 20));
    EXPECT_NEAR(ray(Vec3(0, 1, 0), Vec3(0, 0, 1))->distance, 9, kTol)
        << "queries see the last step";
    steps(w, 1);
    EXPECT_NEAR(ray(Vec3(0, 1, 0), Vec3(0, 0, 1))->distance, 19, kTol);

    // Scale and rotation as well, through a parent.
    auto& holder = w.create("Holder");
    crate.setParent(&holder);
    holder.setLocalScale(Vec3(2));
    // Brings the collider up to date without letting time pass. The parent's scale doubles offset
    // and size: centre (0, 2, 40), 4 m deep, near face at z 38.
    PhysicsWorld::of(w).syncTransforms();
    EXPECT_NEAR(ray(Vec3(0, 2, 0), Vec3(0, 0, 1))->distance, 38, kTol) << "crate at z 40, 4 m wide";
    holder.setLocalScale(Vec3(1));
    // A quarter turn about y takes the crate from z 20 to x 20. With the scale back at 1 its near
    // face is 19 m along +x.
    holder.setEulerAngles(Vec3(0, 90, 0)); // crate swings round to +x
    steps(w, 1);
    auto hit = ray(Vec3(0, 1, 0), Vec3(1, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Crate");
    EXPECT_NEAR(hit->distance, 19, kTol);
}

TEST_F(Range, SwitchedOffAndDisabledCollidersAreNotHit) {
    auto& crate = *w.find("Crate");
    // No step runs anywhere in this test: unlike a new position, switching an object or collider
    // on or off and resizing a box must show in the very next query.
    crate.setActive(false);
    auto hit = ray(Vec3(0, 1, 0), Vec3(0, 0, 1), 30);
    EXPECT_FALSE(hit && hit->object->name() == "Crate");
    crate.setActive(true);
    EXPECT_EQ(ray(Vec3(0, 1, 0), Vec3(0, 0, 1))->object->name(), "Crate");
    crate.get<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(ray(Vec3(0, 1, 0), Vec3(0, 0, 1), 30));
    crate.get<BoxCollider>()->setEnabled(true);
    // A 4 m box still centred at z 10 has its near face at z 8.
    crate.get<BoxCollider>()->setSize(Vec3(4));
    EXPECT_NEAR(ray(Vec3(0, 1, 0), Vec3(0, 0, 1))->distance, 8, kTol)
        << "a resized box takes effect at once";
}

TEST_F(Range, HitHandlesGoEmptyWhenTheTargetIsDestroyed) {
    auto hit = ray(Vec3(10, 1.6f, 0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit && hit->object);
    // The object is removed at the end of a frame, not inside this call, so the step below is
    // needed before the handles can be expected empty.
    w.find("Soldier")->destroy();
    steps(w, 1);
    EXPECT_FALSE(hit->object);
    EXPECT_FALSE(hit->collider);
    EXPECT_EQ(hit->part, "Head") << "the copied label stays readable";
    auto after = ray(Vec3(10, 1.6f, 0), Vec3(0, 0, 1), 30);
    EXPECT_FALSE(after);
}

TEST(Raycast, ShortAndLongRaysOntoALargeSlabHitWhereTheyShould) {
    // A street is a few large boxes; feet probes are short rays and shots are long ones.
    World w;
    staticBox(w, "Street", Vec3(0, -0.5f, 100), Vec3(40, 1, 220));
    auto& pw = PhysicsWorld::of(w);
    int misses = 0;
    float worst = 0;
    // Integer division and remainder lay the probes out in a grid: 37 columns from x -19 to about
    // 18, and rows from z 1 to about 179, all inside the slab's edges.
    for (int i = 0; i < 300; ++i) {
        Vec3 at(-19 + 38 * float(i % 37) / 37, 0, 1 + 200 * float(i / 37) / 9);
        auto shortRay = pw.raycast(at + Vec3(0, 0.026f, 0), Vec3(0, -1, 0), 0.2f);
        // Starts 40 m back and 1.6 m up and aims exactly at the same spot, about 40.03 m away,
        // well within the limit of 100.
        auto longRay = pw.raycast(at + Vec3(0, 1.6f, -40), glm::normalize(Vec3(0, -1.6f, 40)), 100);
        if (!shortRay || !longRay) {
            ++misses;
            continue;
        }
        worst = std::max(worst, std::abs(shortRay->distance - 0.026f));
        // Measured off the surface: at this grazing angle a millimetre off is 2.5 cm along.
        worst = std::max(worst, std::abs(longRay->point.y));
    }
    // Misses are counted apart because they skip the error measurement: if every ray missed, worst
    // would still be 0 and pass.
    EXPECT_EQ(misses, 0);
    EXPECT_LT(worst, 5e-3f);
}
