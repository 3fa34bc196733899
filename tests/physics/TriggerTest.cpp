// Trigger notices: entered once, stay every physics step, left once; nothing while time is
// stopped; "left" when the other side is switched off, disabled or destroyed; static scenery
// never fills a trigger; game code that changes the world inside a notice.
#include "PhysicsTestKit.h"

#include "physics/CharacterMover.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

#include <gtest/gtest.h>

using namespace eng;
using namespace physics;
using namespace physicstest;

namespace {

// A 2 m trigger zone at the origin and a kinematic box that code moves in and out of it.
// The box is big enough inside the zone to touch it at several points at once.
struct TriggerZone : ::testing::Test {
    Notes notes; // outlives the world, whose end may still report "left"
    World w;
    Object* zone = nullptr;
    Object* visitor = nullptr;
    TriggerLog* zoneLog = nullptr;

    void SetUp() override {
        zone = &w.create("Zone");
        zone->add<BoxCollider>(Vec3(2)).setTrigger(true);
        zoneLog = &zone->add<TriggerLog>(notes);
        visitor = &w.create("Visitor");
        visitor->setPosition(Vec3(-5, 0, 0));
        visitor->add<Rigidbody>().setKinematic(true);
        visitor->add<BoxCollider>(Vec3(1.5f));
        visitor->add<TriggerLog>(notes);
    }
    void moveVisitor(float x) { visitor->setPosition(Vec3(x, 0, 0)); }
};

} // namespace

TEST_F(TriggerZone, EnteredOnceStayEveryStepLeftOnceToBothSides) {
    steps(w, 2);
    EXPECT_TRUE(take(notes).empty());

    moveVisitor(0.2f);
    steps(w, 1);
    EXPECT_EQ(take(notes), (Notes{"Zone enter Visitor", "Visitor enter Zone"}));

    steps(w, 3);
    EXPECT_EQ(take(notes), (Notes{"Zone stay Visitor", "Visitor stay Zone", "Zone stay Visitor",
                                  "Visitor stay Zone", "Zone stay Visitor", "Visitor stay Zone"}))
        << "one stay per step, however many points the boxes touch at";

    moveVisitor(5);
    steps(w, 1);
    EXPECT_EQ(take(notes), (Notes{"Zone exit Visitor", "Visitor exit Zone"}));
    steps(w, 3);
    EXPECT_TRUE(take(notes).empty());
    EXPECT_EQ(PhysicsWorld::of(w).triggerPairCount(), 0u);
}

TEST_F(TriggerZone, StayCountFollowsPhysicsStepsNotFrames) {
    moveVisitor(0);
    steps(w, 1);
    take(notes);
    // Ten frames of 0.01 s are five physics steps.
    for (int i = 0; i < 10; ++i)
        w.advance(0.01f);
    int zoneStays = 0;
    for (auto& n : take(notes))
        zoneStays += n == "Zone stay Visitor";
    EXPECT_EQ(zoneStays, 5);
}

TEST_F(TriggerZone, NothingWhileTimeScaleIsZero) {
    moveVisitor(0);
    steps(w, 1);
    take(notes);
    w.setTimeScale(0);
    steps(w, 10);
    moveVisitor(5);
    steps(w, 10);
    EXPECT_TRUE(take(notes).empty());
    w.setTimeScale(1);
    steps(w, 1);
    EXPECT_EQ(take(notes), (Notes{"Zone exit Visitor", "Visitor exit Zone"}));
}

TEST_F(TriggerZone, TheOtherSideLeavingSendsLeftToTheZoneOnly) {
    struct Case {
        const char* what;
        std::function<void(TriggerZone&)> leave, comeBack;
    };
    const Case cases[] = {
        {"switched off", [](TriggerZone& f) { f.visitor->setActive(false); },
         [](TriggerZone& f) { f.visitor->setActive(true); }},
        {"collider disabled",
         [](TriggerZone& f) { f.visitor->get<BoxCollider>()->setEnabled(false); },
         [](TriggerZone& f) { f.visitor->get<BoxCollider>()->setEnabled(true); }},
        {"parent switched off",
         [](TriggerZone& f) {
             auto& parent = f.w.create("Parent");
             f.visitor->setParent(&parent);
             parent.setActive(false);
         },
         [](TriggerZone& f) { f.visitor->parent()->setActive(true); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        moveVisitor(0);
        steps(w, 2);
        take(notes);
        c.leave(*this);
        // At once, not at the next step: the visitor's own behaviours are not told.
        EXPECT_EQ(take(notes), (Notes{"Zone exit Visitor"}));
        steps(w, 3);
        EXPECT_TRUE(take(notes).empty());
        c.comeBack(*this);
        steps(w, 1);
        EXPECT_EQ(take(notes), (Notes{"Zone enter Visitor", "Visitor enter Zone"}));
        moveVisitor(5);
        steps(w, 1);
        take(notes);
    }
}

TEST_F(TriggerZone, DestroyedVisitorSendsLeftOnceAndNothingAfter) {
    moveVisitor(0);
    steps(w, 2);
    take(notes);
    visitor->destroy();
    steps(w, 1); // the step still sees it, then the end of the frame removes it
    EXPECT_EQ(take(notes), (Notes{"Zone stay Visitor", "Visitor stay Zone", "Zone exit Visitor"}));
    steps(w, 3);
    EXPECT_TRUE(take(notes).empty());
    EXPECT_EQ(PhysicsWorld::of(w).triggerPairCount(), 0u);
}

TEST_F(TriggerZone, DestroyedZoneSendsLeftToTheVisitor) {
    moveVisitor(0);
    steps(w, 2);
    take(notes);
    zone->destroy();
    w.advance(0.005f); // no physics step in this frame
    EXPECT_EQ(take(notes), (Notes{"Visitor exit Zone"}));
    steps(w, 2);
    EXPECT_TRUE(take(notes).empty());
}

TEST_F(TriggerZone, DisabledBehaviourHearsNothing) {
    zoneLog->setEnabled(false);
    moveVisitor(0);
    steps(w, 2);
    EXPECT_EQ(take(notes), (Notes{"Visitor enter Zone", "Visitor stay Zone"}));
}

TEST_F(TriggerZone, ZoneThatSwitchesTheVisitorOffOnEntryHearsLeftAndNoStay) {
    zoneLog->onEnter = [](Collider& c) { c.object().setActive(false); };
    moveVisitor(0);
    steps(w, 3);
    EXPECT_EQ(take(notes), (Notes{"Zone enter Visitor", "Zone exit Visitor"}));
}

TEST_F(TriggerZone, ZoneThatDisablesItselfOnEntryEndsThePair) {
    // The way a collected pickup stops its own volume from reporting.
    zoneLog->onEnter = [this](Collider&) { zone->get<BoxCollider>()->setEnabled(false); };
    moveVisitor(0);
    steps(w, 3);
    EXPECT_EQ(take(notes), (Notes{"Zone enter Visitor", "Visitor exit Zone"}));
}

TEST_F(TriggerZone, ZoneThatDestroysTheVisitorInsideANotice) {
    zoneLog->onStay = [](Collider& c) { c.object().destroy(); };
    moveVisitor(0);
    steps(w, 4);
    EXPECT_EQ(take(notes), (Notes{"Zone enter Visitor", "Visitor enter Zone", "Zone stay Visitor",
                                  "Visitor stay Zone", "Zone exit Visitor"}));
}

TEST(Triggers, StaticSceneryNeverFillsATriggerButAMoverDoes) {
    Notes notes; // outlives the world, whose end may still report "left"
    World w;
    staticBox(w, "Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    auto& zone = staticBox(w, "Zone", Vec3(0, 0.5f, 0), Vec3(2, 2, 2));
    zone.get<BoxCollider>()->setTrigger(true);
    zone.add<TriggerLog>(notes);
    steps(w, 3);
    EXPECT_TRUE(take(notes).empty()) << "the zone overlaps the ground";

    auto& player = w.create("Player");
    player.setPosition(Vec3(-4, 0, 0));
    auto& mover = player.add<CharacterMover>();
    for (int i = 0; i < 100 && notes.empty(); ++i) {
        mover.simpleMove(Vec3(3, 0, 0), kStep);
        steps(w, 1);
    }
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front(), "Zone enter Player");
}

TEST(Triggers, TriggersDoNotReportEachOtherAndMasksApply) {
    Notes notes; // outlives the world, whose end may still report "left"
    World w;
    auto& zone = w.create("Zone");
    zone.add<BoxCollider>(Vec3(2)).setTrigger(true);
    zone.add<TriggerLog>(notes);

    auto& otherZone = w.create("OtherZone");
    otherZone.add<Rigidbody>().setKinematic(true);
    otherZone.add<SphereCollider>(0.5f).setTrigger(true);

    auto& ghost = w.create("Ghost");
    ghost.add<Rigidbody>().setKinematic(true);
    auto& ghostShape = ghost.add<SphereCollider>(0.5f);
    ghostShape.setLayers(1u << 3);
    zone.get<BoxCollider>()->setMask(~(1u << 3));

    steps(w, 2);
    EXPECT_TRUE(take(notes).empty());
    zone.get<BoxCollider>()->setMask(kAllLayers);
    steps(w, 1);
    EXPECT_EQ(take(notes), (Notes{"Zone enter Ghost"}));
}

TEST(Triggers, PartsOfOneBodyArePairedSeparately) {
    Notes notes; // outlives the world, whose end may still report "left"
    World w;
    auto& zone = w.create("Zone");
    zone.add<BoxCollider>(Vec3(2)).setTrigger(true);
    zone.add<TriggerLog>(notes);
    std::vector<std::string> parts;
    zone.get<TriggerLog>()->onEnter = [&](Collider& c) { parts.push_back(c.part); };

    auto& soldier = w.create("Soldier");
    soldier.setPosition(Vec3(0, -1.5f, 0));
    soldier.add<Rigidbody>().setKinematic(true);
    soldier.add<SphereCollider>(0.3f, Vec3(0, 0, 0)).part = "Body";
    soldier.add<SphereCollider>(0.2f, Vec3(0, 1.6f, 0)).part = "Head";
    steps(w, 1);
    EXPECT_EQ(parts, (std::vector<std::string>{"Head"})) << "only the head reaches into the zone";
    soldier.setPosition(Vec3(0, 0, 0));
    steps(w, 1);
    EXPECT_EQ(parts, (std::vector<std::string>{"Head", "Body"}))
        << "the head went out above, the body came in";
}

TEST(Triggers, StillSoldierInAZoneStaysReportedStepAfterStep) {
    // A soldier standing still goes to sleep in Bullet after a step; its head is a sphere on
    // a child object. Neither may drop out of the zone while they sleep.
    Notes notes;
    World w;
    auto& zone = w.create("Zone");
    zone.add<BoxCollider>(Vec3(4)).setTrigger(true);
    zone.add<TriggerLog>(notes);
    auto& soldier = w.create("Soldier");
    soldier.setPosition(Vec3(0, -1, 0));
    soldier.add<Rigidbody>().setKinematic(true);
    soldier.add<BoxCollider>(Vec3(0.5f, 1.5f, 0.5f), Vec3(0, 0.75f, 0));
    auto& head = w.create("Head", &soldier);
    head.setLocalPosition(Vec3(0, 1.6f, 0));
    head.add<SphereCollider>(0.15f);
    steps(w, 50);
    int soldierStays = 0, headStays = 0;
    for (auto& n : notes) {
        soldierStays += n == "Zone stay Soldier";
        headStays += n == "Zone stay Head";
    }
    EXPECT_EQ(soldierStays, 49);
    EXPECT_EQ(headStays, 49);
    // Moving again after sleeping is seen at once.
    take(notes);
    soldier.setPosition(Vec3(0, 10, 0));
    steps(w, 1);
    EXPECT_EQ(take(notes), (Notes{"Zone exit Soldier", "Zone exit Head"}));
}
