// The small motion behaviours: the spinner's rate in degrees per second of scaled time about
// its own up axis, the z-axis spinners' steady 72 degrees per second or their shrink-away, the
// swinging camera's ping-pong, the texture scroll by the run's scaled clock, the follow rig
// copying the pose even while time is held, and the stick-pushed body's force.
#include "controls/ArrowCam.h"
#include "controls/MoveObject.h"
#include "controls/Rotate.h"
#include "controls/SlowRotateCamera.h"
#include "controls/offsetmover.h"
#include "controls/rotaoeanti.h"
#include "controls/rotateNew.h"
#include "kits/Joystick.h"
#include "kits/OnScreenStick.h"

#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/SceneBuild.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace eng;
using namespace physics;

namespace {

// The axis has to be a unit vector. Multiplied on the right of a rotation, the result turns about
// the object's own axis; on the left, it would turn about the parent's.
Quat turn(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// Same rotation (either sign of the quaternion).
::testing::AssertionResult sameRotation(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. Normalizing first
    // keeps length drift from many small multiplications out of the comparison.
    const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    // The dot product is the cosine of half the angle between the two, so this margin accepts a
    // difference of up to about half a degree.
    if (d > 1.f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rotations differ by " << glm::degrees(2.f * std::acos(std::min(d, 1.f)))
           << " degrees";
}

// Runs `seconds` of real time in frames of dt at the given time scale.
void run(World& w, float seconds, float dt, float scale = 1.f) {
    // The scale stays set on the world after the call, so a test that steps the world itself
    // afterwards inherits it.
    w.setTimeScale(scale);
    // Rounding matters because a float quotient such as 1.25 / 0.05 can land just under 25, and
    // plain truncation would lose a frame. The count is of real frames: 2 s at scale 0.5 still
    // runs 2 s of frames but passes only 1 s of scaled time.
    const int frames = int(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) {
        w.input().beginFrame();
        w.advance(dt);
    }
}

// An object under a turned, moved parent, with its own tilt, so that "its own axis" and
// "through its own position" differ from the world's.
struct Decoration {
    // Members are initialized in the order they are declared here, and the object's creation takes
    // the parent's address, so the parent must stay ahead of it.
    World& w;
    Object& parent;
    Object& obj;
    Quat startLocal;
    Vec3 startWorldPos;
    explicit Decoration(World& world)
        : w(world), parent(world.create("Base")), obj(world.create("Fan", &parent)) {
        parent.setPosition(Vec3(3, 1, -2));
        parent.setRotation(quatFromEuler(Vec3(0, 40, 0)));
        obj.setLocalPosition(Vec3(1, 2, 0.5f));
        obj.setLocalEulerAngles(Vec3(30, 15, 10));
        // Both start values are taken after the whole pose is set and before a test adds its
        // behaviour. The rotation is kept in local space because the expected turns are composed
        // there, the position in world space to catch any drift.
        startLocal = obj.localRotation();
        startWorldPos = obj.position();
    }
};

} // namespace

// Each case gets a fresh world, so neither the clock nor the pose carries over from the case
// before.
TEST(Rotate, TurnsAboutItsOwnUpAxisBySpeedTimesScaledFrameTime) {
    struct Case {
        const char* name;
        float speed;
        float seconds;
        float dt;
        float scale;
        float degrees; // expected turn about the own up axis
    };
    // The expected turn is speed x real seconds x time scale, whatever the frame length: 90 x 2 x
    // 0.5 = 90 for the half-scale case, and -45 x 2 = -90 for the negative one.
    const Case cases[] = {
        {"a quarter turn per second at 90", 90, 1.f, 0.1f, 1.f, 90},
        {"frame length does not matter", 90, 1.f, 0.02f, 1.f, 90},
        {"held at time scale 0", 90, 2.f, 0.1f, 0.f, 0},
        {"half time scale, half the turn", 90, 2.f, 0.1f, 0.5f, 90},
        {"negative speed turns the other way", -45, 2.f, 0.05f, 1.f, -90},
        {"the default speed is one degree a second", 1, 30.f, 0.1f, 1.f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Decoration d(w);
        auto& r = d.obj.add<Rotate>();
        EXPECT_FLOAT_EQ(r.Speed, 1.f);
        r.Speed = c.speed;
        run(w, c.seconds, c.dt, c.scale);
        // The turn stands to the right of the tilted start rotation, so a spin about the parent's
        // or the world's up axis would fail here.
        EXPECT_TRUE(
            sameRotation(d.obj.localRotation(), d.startLocal * turn(c.degrees, Vec3(0, 1, 0))));
        const Vec3 p = d.obj.position();
        EXPECT_NEAR(glm::distance(p, d.startWorldPos), 0.f, 1e-4f) << "it turns in place";
    }
}

TEST(ZSpinners, SpinAtSeventyTwoDegreesASecondAboutTheirOwnZOrShrinkAway) {
    enum Kind { Anti, New };
    struct Case {
        const char* name;
        Kind kind;
        bool changeSize;
        float seconds;
        float scale;
        float zDegrees; // expected turn about the own z axis
        float size;     // expected uniform local scale
    };
    // At 72 degrees a second, 1.25 s gives 90. 50 s is exactly ten whole turns, so 51.25 s must
    // show the same 90 again; a spin that stopped at 50 s would show 0. Shrinking takes 0.5 of
    // scale a second, which reaches 0 after 2 s and must stay there: at 4 s an unclamped scale
    // would be -1.
    const Case cases[] = {
        {"backward spin, a quarter turn in 1.25 s", Anti, false, 1.25f, 1.f, -90, 1},
        {"forward spin, a quarter turn in 1.25 s", New, false, 1.25f, 1.f, 90, 1},
        {"backward spin keeps going past the 50 s loop", Anti, false, 51.25f, 1.f, -90, 1},
        {"forward spin keeps going past the 50 s loop", New, false, 51.25f, 1.f, 90, 1},
        {"spin held at time scale 0", New, false, 3.f, 0.f, 0, 1},
        {"shrink: half size after 1 s, no spin", Anti, true, 1.f, 1.f, 0, 0.5f},
        {"shrink: nothing left after 2 s", Anti, true, 2.f, 1.f, 0, 0},
        {"shrink: stays gone", New, true, 4.f, 1.f, 0, 0},
        {"shrink held at time scale 0", New, true, 2.f, 0.f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Decoration d(w);
        // The two behaviours are separate types that spin in opposite directions, so each needs
        // its own branch, though the default and the switch are handled alike.
        if (c.kind == Anti) {
            auto& b = d.obj.add<rotaoeanti>();
            EXPECT_FALSE(b.ChangeSize);
            b.ChangeSize = c.changeSize;
        } else {
            auto& b = d.obj.add<rotateNew>();
            EXPECT_FALSE(b.ChangeSize);
            b.ChangeSize = c.changeSize;
        }
        run(w, c.seconds, 0.05f, c.scale);
        // The rotation is checked in the shrinking cases too, where zDegrees is 0: with ChangeSize
        // on, the object must not spin at all.
        EXPECT_TRUE(
            sameRotation(d.obj.localRotation(), d.startLocal * turn(c.zDegrees, Vec3(0, 0, 1))));
        const Vec3 s = d.obj.localScale();
        EXPECT_NEAR(s.x, c.size, 1e-3f);
        EXPECT_NEAR(s.y, c.size, 1e-3f);
        EXPECT_NEAR(s.z, c.size, 1e-3f);
    }
}

TEST(SlowRotateCamera, SwingsToItsHeadingAndBackSixSecondsEachWayAtAnEvenPace) {
    struct Case {
        float seconds;
        float scale;
        float heading;
    };
    // Starts at heading 20 with pitch 10 and roll 5; target 80.
    const Case cases[] = {
        {3.f, 1.f, 50},  {6.f, 1.f, 80},  {7.5f, 1.f, 65},
        {12.f, 1.f, 20}, {15.f, 1.f, 50}, {4.f, 0.f, 20}, // held
    };
    // The swing covers 60 degrees in 6 s, so 10 degrees a second. At 7.5 s it is 1.5 s into the
    // way back: 80 - 15 = 65. At 15 s it is 3 s into the second round: 20 + 30 = 50.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at scale " + std::to_string(c.scale));
        World w;
        Object& cam = w.create("MenuCamera");
        cam.setLocalEulerAngles(Vec3(10, 20, 5));
        // RotateValue is the heading to reach, not an amount to add: from 20 the camera turns
        // round at 80, not at 100.
        cam.add<SlowRotateCamera>().RotateValue = 80;
        run(w, c.seconds, 0.05f, c.scale);
        // Comparing whole rotations also proves that pitch 10 and roll 5 survive the swing.
        EXPECT_TRUE(sameRotation(cam.localRotation(), quatFromEuler(Vec3(10, c.heading, 5))))
            << "heading " << cam.localEulerAngles().y;
    }
}

TEST(offsetmover, ScrollsAlongVByTheRunsScaledClockWhicheverSceneIsOpen) {
    struct Phase {
        float seconds;
        float scale;
    };
    struct Case {
        const char* name;
        float scrollSpeed;
        std::vector<Phase> phases;
        float v;
    };
    // The offset is scroll speed x all scaled time since the world began, including the second
    // before the scene opens: (1 + 2) x 0.5 = 1.5, and (1 + 0 + 2) x 0.5 = 1.5 with the held
    // phase. It is not wrapped to a tile, so ten seconds give 5, not 0.
    const Case cases[] = {
        // Every case opens the scene after one second at time scale 1.
        {"1.5 three seconds into the run", 0.5f, {{2.f, 1.f}}, 1.5f},
        {"keeps going past whole tiles", 0.5f, {{9.f, 1.f}}, 5.f},
        {"held while time is", 0.5f, {{4.f, 0.f}, {2.f, 1.f}}, 1.5f},
        {"scroll speed scales it", 2.f, {{0.5f, 1.f}}, 3.f},
        {"backwards with a negative speed", -0.25f, {{1.f, 1.f}}, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // The scroller's scene opens a second into the run; the clock is the run's, not the
        // scene's. Another renderer with the same look must stay still.
        run(w, 1.f, 0.05f);
        // The builder captures the case by reference. That holds because the world, and the
        // builder registered with it, end with this pass of the loop.
        w.registerScene("Street", [&](SceneBuild& b) {
            MeshRenderer::Material look;
            look.texture = "window";
            Object& sign = b.world().create("Sign");
            sign.add<MeshRenderer>(Mesh::plane(), look);
            sign.add<offsetmover>().scrollSpeed = c.scrollSpeed;
            b.world().create("Twin").add<MeshRenderer>(Mesh::plane(), look);
        });
        // A failed load must end the test here, because the lookups below are dereferenced without
        // a check.
        ASSERT_TRUE(w.loadSceneNow("Street"));
        for (const Phase& p : c.phases)
            run(w, p.seconds, 0.05f, p.scale);
        const Vec2 off = w.find("Sign")->get<MeshRenderer>()->material.textureOffset;
        EXPECT_FLOAT_EQ(off.x, 0.f);
        EXPECT_NEAR(off.y, c.v, 1e-4f);
        EXPECT_EQ(w.find("Twin")->get<MeshRenderer>()->material.textureOffset, Vec2(0));
    }
}

TEST(offsetmover, AnObjectWithoutARendererSaysSoOnceAndTheFrameGoesOn) {
    World w;
    w.create("Bare").add<offsetmover>();
    Object& other = w.create("Fan");
    other.add<Rotate>().Speed = 90;
    run(w, 1.f, 0.1f);
    // Ten frames ran, so a count of one shows that the message is not repeated each frame. The
    // fan's full quarter turn shows that the other behaviours kept updating.
    EXPECT_EQ(w.log().count("offsetmover: no renderer on Bare"), 1u);
    EXPECT_TRUE(sameRotation(other.localRotation(), turn(90, Vec3(0, 1, 0))));
}

TEST(ArrowCam, CopiesThePlayersWorldPoseEveryFrameEvenWhileTimeIsHeld) {
    struct Case {
        const char* name;
        float scale;
    };
    const Case cases[] = {{"running", 1.f}, {"held", 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // Both under turned parents, so only a world-space copy lines them up.
        Object& body = w.create("PlayerBody");
        body.setPosition(Vec3(5, 0, 2));
        body.setRotation(quatFromEuler(Vec3(0, 70, 0)));
        Object& player = w.create("Player", &body);
        player.setLocalPosition(Vec3(0, 1.6f, 0.2f));
        player.setLocalEulerAngles(Vec3(12, 0, 0));
        Object& rigBase = w.create("RigBase");
        rigBase.setPosition(Vec3(-4, 3, 9));
        rigBase.setRotation(quatFromEuler(Vec3(20, -30, 10)));
        Object& rig = w.create("ArrowCamera", &rigBase);
        rig.add<ArrowCam>().Player = Handle<Object>(&player);

        w.setTimeScale(c.scale);
        for (int i = 0; i < 3; ++i) {
            // The body moves before the frame runs and carries the player along as its child. The
            // rig must match within that same frame, so a copy that lagged one frame behind would
            // fail.
            body.setPosition(body.position() + Vec3(0.5f, 0, 0));
            body.setRotation(body.rotation() * turn(15, Vec3(0, 1, 0)));
            w.input().beginFrame();
            w.advance(0.1f);
            EXPECT_NEAR(glm::distance(rig.position(), player.position()), 0.f, 1e-4f);
            EXPECT_TRUE(sameRotation(rig.rotation(), player.rotation()));
        }
    }
}

TEST(ArrowCam, WithoutItsPlayerItStaysPutAndSaysSoOnce) {
    World w;
    Object& player = w.create("Player");
    Object& rig = w.create("ArrowCamera");
    rig.setPosition(Vec3(1, 2, 3));
    auto& cam = rig.add<ArrowCam>();
    cam.Player = Handle<Object>(&player);
    player.setPosition(Vec3(7, 0, 0));
    run(w, 0.2f, 0.1f);
    // This first proves that the rig was following, so that staying put after the player is
    // destroyed means something. It then keeps the last copied position rather than going back to
    // (1, 2, 3).
    EXPECT_EQ(rig.position(), Vec3(7, 0, 0));

    player.destroy();
    run(w, 0.5f, 0.1f);
    EXPECT_EQ(rig.position(), Vec3(7, 0, 0));
    EXPECT_EQ(w.log().count("ArrowCam: no Player for ArrowCamera"), 1u);
}

namespace {

// A 2 kg weightless crate on its own, far from anything.
struct Crate : ::testing::Test {
    // The world must be declared before the crate, whose initializer creates the object in it.
    World w;
    Object& crate = w.create("Crate");
    Rigidbody* body = nullptr;
    MoveObject* mover = nullptr;
    void SetUp() override {
        crate.setPosition(Vec3(0, 20, 0));
        crate.add<BoxCollider>(Vec3(1));
        body = &crate.add<Rigidbody>(2.f);
        // Without gravity the pushes are the only thing that changes the velocity, so y can be
        // expected to stay at 0.
        body->setUseGravity(false);
        mover = &crate.add<MoveObject>();
        w.advance(0.02f);
    }
};

} // namespace

TEST_F(Crate, EachMovePushesAlongWorldXAndZByAxisTimesFrameTimeTimesAThousand) {
    struct Case {
        const char* name;
        Vec2 axis;
        float frameDt;
        float scale;
        Vec3 force; // newtons for the next physics step
    };
    const Case cases[] = {
        {"stick up at 60 fps: about 16.7 along z", {0, 1}, 1.f / 60, 1.f, {0, 0, 1000.f / 60}},
        {"stick right at 30 fps", {1, 0}, 1.f / 30, 1.f, {1000.f / 30, 0, 0}},
        {"stick down-left, half way", {-0.5f, -0.5f}, 0.02f, 1.f, {-10, 0, -10}},
        {"a frozen game does not push", {0, 1}, 1.f / 60, 0.f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The crate is shared by all the cases, so the speed from the last one is cleared and the
        // velocity read below is the gain of a single step.
        body->setVelocity(Vec3(0));
        w.setTimeScale(c.scale);
        w.advance(c.frameDt); // the frame whose time the push uses
        // Move has to come between the two advances: it scales the push by the length of the frame
        // just run, and the next physics step uses it up.
        mover->Move(c.axis);
        // Time runs again before the step, even for the frozen case. Its zero velocity then means
        // that no force was added, not that physics stood still.
        w.setTimeScale(1.f);
        const float stepped = float(w.time().fixedTime);
        w.advance(0.02f); // exactly one physics step
        // Frame lengths such as 1/60 s are no multiple of the 0.02 s step, so the test confirms
        // that one step ran; the expected speed is only right for one.
        ASSERT_NEAR(float(w.time().fixedTime) - stepped, 0.02f, 1e-5f);
        const Vec3 v = body->velocity();
        // For the stick up at 60 fps: 16.67 N / 2 kg x 0.02 s = 0.167 m/s.
        const Vec3 want = c.force / 2.f * 0.02f; // F / m × step
        EXPECT_NEAR(v.x, want.x, 1e-4f);
        EXPECT_NEAR(v.y, 0.f, 1e-6f);
        EXPECT_NEAR(v.z, want.z, 1e-4f);
    }
}

TEST_F(Crate, AnOnScreenStickDrivesItThroughMove) {
    // An operation name the mover does not know is reported as false, which is why the stick below
    // is bound to "Move" by name.
    EXPECT_FALSE(mover->callAxisOp("moveMobile", Vec2(0, 1)));
    Object& canvas = ui::canvas(w);
    Object& base =
        ui::image(w, canvas, "JoyStick", Anchors::bottomLeft(), {200, 200}, {240, 240}).object();
    base.add<kits::Joystick>();
    auto& stick = base.add<kits::OnScreenStick>();
    stick.bind(*mover, "Move");
    w.advance(1.f / 60);
    const Vec3 start = crate.position();

    w.input().beginFrame();
    w.ui().pointerDown(1, {200, 200});
    w.advance(1.f / 60);
    for (int i = 0; i < 30; ++i) {
        w.input().beginFrame();
        // The finger moves in the first frame only; for the other 29 the stick must keep pushing
        // from its held position.
        if (i == 0) w.ui().pointerMove(1, {200, 320}); // full deflection up
        w.advance(1.f / 60);
    }
    // One push at full deflection adds about 0.167 m/s, so passing 1 m/s takes more than six of
    // them and proves that the push repeats.
    EXPECT_GT(body->velocity().z, 1.f);
    EXPECT_NEAR(body->velocity().x, 0.f, 1e-4f);
    EXPECT_GT(crate.position().z, start.z + 0.1f);

    w.input().beginFrame();
    w.ui().pointerUp(1, {200, 320});
    w.advance(1.f / 60);
    // One more physics step uses up any force still waiting from before the release, so the speed
    // read next is a steady one to compare with.
    w.advance(0.02f);
    const float coasting = body->velocity().z;
    for (int i = 0; i < 10; ++i)
        w.advance(1.f / 60);
    EXPECT_NEAR(body->velocity().z, coasting, 1e-4f) << "no push once the stick is let go";
    EXPECT_FALSE(w.log().contains("no receiver"));
}

TEST(MoveObject, WithoutARigidBodyItSaysSoOnce) {
    World w;
    auto& m = w.create("Crate").add<MoveObject>();
    w.advance(1.f / 60);
    m.Move(Vec2(0, 1));
    // The second call uses another axis, yet the missing body is still reported only once.
    m.Move(Vec2(1, 0));
    EXPECT_EQ(w.log().count("MoveObject: no rigid body on Crate"), 1u);
}
