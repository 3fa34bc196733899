// Lifetimes: colliders and bodies destroyed in the middle of a frame (from physics steps,
// per-frame steps and trigger notices), scene changes and the world's own end leave no Bullet
// object behind and no notice to a dead behaviour. Run under the address sanitizer.
#include "PhysicsTestKit.h"

#include "engine/SceneBuild.h"
#include "physics/CharacterMover.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>

using namespace eng;
using namespace physics;
using namespace physicstest;

namespace {

class Hook : public Behaviour {
public:
    std::function<void(Hook&)> onFixed, onUpdate;
    void fixedUpdate() override {
        if (onFixed) onFixed(*this);
    }
    void update() override {
        if (onUpdate) onUpdate(*this);
    }
};

// A crowd of falling balls, kinematic soldiers with a head, movers and trigger zones, all
// overlapping so that every kind of pair exists when they go.
void crowd(World& w, Notes& notes, int n) {
    staticBox(w, "Ground", Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
    for (int i = 0; i < n; ++i) {
        float x = float(i) * 1.5f;
        auto& zone = staticBox(w, "Zone" + std::to_string(i), Vec3(x, 1, 0), Vec3(3, 2, 3));
        zone.get<BoxCollider>()->setTrigger(true);
        zone.add<TriggerLog>(notes);
        auto& ball = w.create("Ball" + std::to_string(i));
        ball.setPosition(Vec3(x, 1.5f, 0.5f));
        ball.add<SphereCollider>(0.3f);
        ball.add<Rigidbody>();
        ball.add<TriggerLog>(notes);
        auto& soldier = w.create("Soldier" + std::to_string(i));
        soldier.setPosition(Vec3(x, 0, -0.5f));
        soldier.add<Rigidbody>().setKinematic(true);
        soldier.add<BoxCollider>(Vec3(0.5f, 1.5f, 0.5f), Vec3(0, 0.75f, 0));
        auto& head = w.create("Head", &soldier);
        head.setLocalPosition(Vec3(0, 1.7f, 0));
        head.add<SphereCollider>(0.15f).part = "Head";
        head.add<TriggerLog>(notes);
        auto& walker = w.create("Walker" + std::to_string(i));
        walker.setPosition(Vec3(x, 0, 1));
        walker.add<CharacterMover>();
        walker.add<TriggerLog>(notes);
    }
}

} // namespace

TEST(Lifetime, DestroyingEverythingMidFrameLeavesNothingBehind) {
    Notes notes; // outlives the world, whose end may still report "left"
    World w;
    auto& pw = PhysicsWorld::of(w);
    crowd(w, notes, 6);
    steps(w, 3);
    EXPECT_GT(pw.triggerPairCount(), 0u);

    // Destroy from each kind of step, and a component alone.
    auto& hook = w.create("Hook").add<Hook>();
    hook.onFixed = [&](Hook&) {
        for (auto* name : {"Ball0", "Soldier1", "Walker2", "Zone3"})
            if (Object* o = w.find(name)) o->destroy();
    };
    hook.onUpdate = [&](Hook&) {
        for (auto* name : {"Ball4", "Soldier5", "Zone0"})
            if (Object* o = w.find(name)) o->destroy();
        if (Object* s = w.find("Soldier2"); s && s->get<Rigidbody>())
            s->get<Rigidbody>()->destroy();
        if (Object* b = w.find("Ball3"); b && b->get<SphereCollider>())
            b->get<SphereCollider>()->destroy();
    };
    w.find("Zone1")->get<TriggerLog>()->onStay = [&](Collider& c) { c.object().destroy(); };
    w.find("Zone2")->get<TriggerLog>()->onEnter = [&](Collider& c) { c.object().setActive(false); };
    steps(w, 5);
    hook.onFixed = hook.onUpdate = nullptr;
    for (auto* o : w.roots())
        if (o->name() != "Ground") o->destroy();
    steps(w, 2);
    EXPECT_EQ(pw.bulletObjectCount(), 1u) << "only the ground";
    EXPECT_EQ(pw.triggerPairCount(), 0u);
}

TEST(Lifetime, RemovingTheBodyLeavesItsCollidersAsScenery) {
    World w;
    auto& pw = PhysicsWorld::of(w);
    auto& soldier = w.create("Soldier");
    soldier.setPosition(Vec3(0, 0, 5));
    auto& body = soldier.add<Rigidbody>();
    body.setKinematic(true);
    soldier.add<SphereCollider>(0.5f).part = "Body";
    EXPECT_EQ(pw.bulletObjectCount(), 1u);
    EXPECT_EQ(soldier.get<SphereCollider>()->attachedRigidbody(), &body);
    body.destroy();
    steps(w, 1);
    EXPECT_EQ(pw.bulletObjectCount(), 1u);
    EXPECT_EQ(soldier.get<SphereCollider>()->attachedRigidbody(), nullptr);
    auto hit = pw.raycast(Vec3(0, 0, 0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->part, "Body");
    soldier.add<Rigidbody>().setKinematic(true);
    EXPECT_EQ(pw.bulletObjectCount(), 1u) << "the collider joined the new body";
    EXPECT_NE(soldier.get<SphereCollider>()->attachedRigidbody(), nullptr);
}

TEST(Lifetime, SceneChangeTakesTheOldSceneOutOfThePhysicsWorld) {
    Notes notes; // outlives the world, whose end may still report "left"
    World w;
    w.registerScene("Street", [&](SceneBuild& b) { crowd(b.world(), notes, 3); });
    w.registerScene("Empty", [](SceneBuild&) {});
    ASSERT_TRUE(w.loadSceneNow("Street"));
    auto& pw = PhysicsWorld::of(w);
    steps(w, 3);
    std::size_t full = pw.bulletObjectCount();
    EXPECT_GT(full, 10u);
    w.loadScene("Empty");
    steps(w, 1);
    EXPECT_EQ(pw.bulletObjectCount(), 0u);
    EXPECT_EQ(pw.triggerPairCount(), 0u);
    w.loadScene("Street");
    steps(w, 3);
    EXPECT_EQ(pw.bulletObjectCount(), full);
}

TEST(Lifetime, AsyncLoadedSceneJoinsOnlyWhenItOpens) {
    World w;
    w.registerScene("Street", [](SceneBuild& b) {
        b.world().create("Ground").add<BoxCollider>(Vec3(10, 1, 10));
        b.slice([&world = b.world()] { world.create("Crate").add<BoxCollider>(); });
    });
    auto& pw = PhysicsWorld::of(w);
    auto load = w.loadSceneAsync("Street");
    steps(w, 1);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(pw.bulletObjectCount(), 0u) << "the scene being built is not in the world yet";
    for (int i = 0; i < 10 && !load->isDone; ++i)
        steps(w, 1);
    ASSERT_TRUE(load->isDone);
    EXPECT_EQ(pw.bulletObjectCount(), 2u);
}

TEST(Lifetime, WorldEndsWithLivePairsBodiesAndMovers) {
    // Fails under the sanitizers if the world's end leaks a Bullet object or a notice reaches
    // freed memory.
    Notes notes;
    World w;
    crowd(w, notes, 4);
    steps(w, 3);
    ASSERT_GT(PhysicsWorld::of(w).triggerPairCount(), 0u);
}
