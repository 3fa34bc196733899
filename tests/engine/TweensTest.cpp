// Tests of the tween library, driven through World::advance like the game drives it: to- and
// from-forms, defaults, delays, loop types, stop, time scale, objects that die mid-tween,
// requests made from callbacks, and rotations interpolated as plain numbers.
#include "engine/Tweens.h"
#include "engine/Component.h"
#include "engine/Fadable.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneBuild.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using eng::Ease;
using eng::Loop;
using eng::Object;
using eng::Quat;
using eng::Tweens;
using eng::Vec3;

namespace {

// An image-like component with an opacity.
class Tint : public eng::Component, public eng::Fadable {
public:
    // The default of 0.8 lies between 0 and 1, so a fade towards 0 and a fade from 0 both give a
    // visible change.
    explicit Tint(float a = 0.8f) : a_(a) {}
    float alpha() const override { return a_; }
    void setAlpha(float a) override { a_ = a; }

private:
    float a_;
};

// Sample times in the tests are multiples of this step, and some checks count frames: one second
// is ten steps, which the value tween test relies on.
constexpr float kFrame = 0.1f;

class TweensTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so objects, time scale and log entries do not
    // carry over. The world must stay declared above the reference below, because members are
    // initialised in declaration order.
    eng::World w;
    Tweens& tw = w.tweens();

    void run(float seconds) { w.advanceFor(seconds, kFrame); }
};

// Read-back angles are in [0, 360); near 0 they may come back as 359.99...
float signedDegrees(float d) {
    // 359.99 becomes -0.01, which a comparison with 0 under a small tolerance accepts; 180 itself
    // stays 180.
    return d > 180.f ? d - 360.f : d;
}

// A quaternion and its negation are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so the default eps
// lets through about 0.5 degrees and an eps of 1e-4 about 1.6 degrees.
bool sameRotation(Quat a, Quat b, float eps = 1e-5f) {
    return std::abs(glm::dot(a, b)) > 1.f - eps;
}

// A macro keeps the caller's line in the failure message. Each argument is evaluated once, into a
// local, and the do/while makes it a single statement. Arguments must not mention a_ or e_, since
// those would name the locals declared here.
#define EXPECT_VEC_NEAR(actual, expected, eps)                                                     \
    do {                                                                                           \
        Vec3 a_ = (actual), e_ = (expected);                                                       \
        EXPECT_NEAR(a_.x, e_.x, eps);                                                              \
        EXPECT_NEAR(a_.y, e_.y, eps);                                                              \
        EXPECT_NEAR(a_.z, e_.z, eps);                                                              \
    } while (0)

// One kind of tween: how to request it, how to read what it drives.
struct Kind {
    // Also a key: endValue and the from-form test compare this text to pick out the kinds that
    // drive one coordinate or the opacity. Renaming a kind here without changing them would give
    // it the wrong expected value.
    const char* name;
    // Takes a whole vector for every kind; moveYTo uses only its y and fadeTo only its x. The
    // request is returned so that a test can chain delay, ease and callbacks onto it.
    std::function<Tweens::Request(Tweens&, Object&, Vec3 value)> request;
    // An opacity comes back in x with zeros in y and z, so one vector comparison serves all kinds.
    std::function<Vec3(Object&)> read;
};

// Built on the first call and kept for the whole run. The lambdas capture nothing, so the table
// holds no reference to any test's world.
const std::vector<Kind>& toKinds() {
    static const std::vector<Kind> kinds = {
        {"moveTo", [](Tweens& t, Object& o, Vec3 v) { return t.moveTo(o, v); },
         [](Object& o) { return o.position(); }},
        {"moveLocalTo", [](Tweens& t, Object& o, Vec3 v) { return t.moveLocalTo(o, v); },
         [](Object& o) { return o.localPosition(); }},
        {"scaleTo", [](Tweens& t, Object& o, Vec3 v) { return t.scaleTo(o, v); },
         [](Object& o) { return o.localScale(); }},
        {"moveYTo", [](Tweens& t, Object& o, Vec3 v) { return t.moveYTo(o, v.y); },
         [](Object& o) { return o.position(); }},
        {"fadeTo", [](Tweens& t, Object& o, Vec3 v) { return t.fadeTo(o, v.x); },
         [](Object& o) { return Vec3(o.get<Tint>()->alpha(), 0, 0); }},
    };
    return kinds;
}

// Separate from the to-forms because the value means something else here: it is where the motion
// begins, and the end is the state the object had at the request.
const std::vector<Kind>& fromKinds() {
    static const std::vector<Kind> kinds = {
        {"moveFrom", [](Tweens& t, Object& o, Vec3 v) { return t.moveFrom(o, v); },
         [](Object& o) { return o.position(); }},
        {"moveLocalFrom", [](Tweens& t, Object& o, Vec3 v) { return t.moveLocalFrom(o, v); },
         [](Object& o) { return o.localPosition(); }},
        {"scaleFrom", [](Tweens& t, Object& o, Vec3 v) { return t.scaleFrom(o, v); },
         [](Object& o) { return o.localScale(); }},
        {"moveXFrom", [](Tweens& t, Object& o, Vec3 v) { return t.moveXFrom(o, v.x); },
         [](Object& o) { return o.position(); }},
        {"fadeFrom", [](Tweens& t, Object& o, Vec3 v) { return t.fadeFrom(o, v.x); },
         [](Object& o) { return Vec3(o.get<Tint>()->alpha(), 0, 0); }},
    };
    return kinds;
}

// Without a parent, world and local position agree. The start values differ from the values the
// table tests pass in every coordinate, so a tween that did nothing would be noticed.
Object& makeTarget(eng::World& w, const char* name) {
    Object& o = w.create(name);
    o.setLocalPosition({1, 2, 3});
    o.setLocalScale({2, 2, 2});
    o.add<Tint>(0.8f);
    return o;
}

// What a to-tween of this kind should end on, given the value passed to the request.
Vec3 endValue(const Kind& k, Object& o, Vec3 value) {
    if (std::string(k.name) == "moveYTo") return {o.position().x, value.y, o.position().z};
    if (std::string(k.name) == "fadeTo") return {value.x, 0, 0};
    return value;
}

} // namespace

TEST_F(TweensTest, ToFormsLandExactlyOnTheTargetAtTheEnd) {
    const Vec3 value{0.25f, 7.5f, -4.f};
    for (const Kind& k : toKinds()) {
        SCOPED_TRACE(k.name);
        Object& o = makeTarget(w, k.name);
        Vec3 expected = endValue(k, o, value);
        bool completed = false;
        // No duration is passed, so the default of one second applies. In-out-sine still has about
        // 2.4% of the way left at 0.9 s; for the shortest way, the fade from 0.8 to 0.25, that is
        // about 0.013, well clear of the 1e-3 limit below.
        k.request(tw, o, value).ease(Ease::InOutSine).onComplete([&] { completed = true; });

        run(0.9f);
        Vec3 before = k.read(o);
        EXPECT_GT(glm::length(before - expected), 1e-3f) << "still on its way at 0.9 s";
        EXPECT_FALSE(completed);
        EXPECT_TRUE(tw.isTweening(o));

        run(0.1f);
        Vec3 at = k.read(o);
        // Exact equality on purpose: the last step has to give the target itself, not a value
        // interpolated to within rounding of it.
        EXPECT_EQ(at.x, expected.x);
        EXPECT_EQ(at.y, expected.y);
        EXPECT_EQ(at.z, expected.z);
        EXPECT_TRUE(completed);
        EXPECT_FALSE(tw.isTweening(o));

        run(0.5f);
        EXPECT_EQ(k.read(o), at) << "nothing moves it after the end";
        o.destroy();
        // Destruction waits for the end of a frame, so one more is run before the next kind
        // starts.
        run(kFrame);
    }
    EXPECT_EQ(tw.count(), 0u);
}

TEST_F(TweensTest, FromFormsJumpAtOnceHoldThroughTheDelayAndReturn) {
    const Vec3 from{0.f, 0.f, 0.f};
    for (const Kind& k : fromKinds()) {
        SCOPED_TRACE(k.name);
        Object& o = makeTarget(w, k.name);
        // Has to be read before the request, which changes the object straight away. This is also
        // the value the tween must return to.
        Vec3 own = k.read(o);
        Vec3 jumped = own;
        if (std::string(k.name) == "moveXFrom")
            jumped.x = from.x; // the other coordinates stay
        else if (std::string(k.name) == "fadeFrom")
            jumped.x = from.x;
        else
            jumped = from;

        // The jump belongs to the request call itself, before delay and ease are chained on, so
        // neither can postpone it.
        k.request(tw, o, from).delay(0.3f).ease(Ease::Linear);
        EXPECT_EQ(k.read(o), jumped) << "at the request, before any frame";

        // This ends just as the delay does, with no motion time used yet, so the value must still
        // equal the jumped one exactly.
        run(0.3f);
        EXPECT_EQ(k.read(o), jumped) << "held while the delay runs";

        // Half of the default one second. moveFrom, going from (0, 0, 0) back to (1, 2, 3), should
        // be at (0.5, 1, 1.5).
        run(0.5f);
        EXPECT_VEC_NEAR(k.read(o), (jumped + own) * 0.5f, 1e-4f);

        run(0.5f);
        EXPECT_EQ(k.read(o), own) << "back where it was at the request";
        EXPECT_FALSE(tw.isTweening(o));
    }
}

TEST_F(TweensTest, RequestDefaultsAreOneSecondNoDelayOutExpoNoLoop) {
    Object& o = w.create("A");
    bool completed = false;
    tw.moveLocalTo(o, {1, 0, 0}).onComplete([&] { completed = true; });

    run(0.5f);
    // Out-expo is 1 - 2^(-10t), which gives 0.96875 here. A different default curve, duration or
    // delay would miss this value.
    EXPECT_NEAR(o.localPosition().x, 1.f - std::exp2(-5.f), 1e-5f); // out-expo at t = 0.5
    run(0.5f);
    EXPECT_EQ(o.localPosition().x, 1.f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(tw.count(), 0u);

    // Fifty 0.02 s frames add up to a hair under 1 s in floats; the tween still ends on the
    // fiftieth, not one frame late.
    Object& b = w.create("B");
    tw.moveLocalTo(b, {1, 0, 0});
    // Calls the world directly because run always steps by kFrame.
    w.advanceFor(1.f, 0.02f);
    EXPECT_EQ(b.localPosition().x, 1.f);
    EXPECT_FALSE(tw.isTweening(b));
}

TEST_F(TweensTest, DelayHoldsAndAToFormStartsWhereTheObjectIsWhenTheDelayEnds) {
    Object& o = w.create("A");
    tw.moveLocalTo(o, {10, 0, 0}, 1.f).delay(0.5f).ease(Ease::Linear);
    run(0.4f);
    EXPECT_EQ(o.localPosition().x, 0.f);
    EXPECT_TRUE(tw.isTweening(o));
    o.setLocalPosition({4, 0, 0}); // something else moved it during the delay

    // The first 0.1 s uses up the delay. The motion then starts from 4, so halfway is 4 + 6 * 0.5
    // = 7; a start captured at the request would give 5.
    run(0.6f); // 0.5 s into the motion
    EXPECT_NEAR(o.localPosition().x, 7.f, 1e-4f);
    run(0.5f);
    EXPECT_EQ(o.localPosition().x, 10.f);
}

TEST_F(TweensTest, LoopAndPingPongPositionsAtSampleTimes) {
    struct Case {
        Loop loop;
        Ease curve;
        // Seconds since the request, not since the previous case.
        float at;
        float expected;
    };
    // A Loop case restarts every second: 2.3 s is 0.3 into the third pass, so x is 3. Ping-pong
    // repeats every two seconds: 3.8 s is 0.2 before the end of a way back, so x is 2. In-quad at
    // 0.7 gives 10 * 0.49 = 4.9. No Loop case samples a whole second, where x jumps from 10 back
    // to 0.
    const Case cases[] = {
        {Loop::Loop, Ease::Linear, 0.5f, 5.f},
        {Loop::Loop, Ease::Linear, 1.5f, 5.f},
        {Loop::Loop, Ease::Linear, 2.3f, 3.f},
        {Loop::Loop, Ease::Linear, 9.7f, 7.f},
        {Loop::PingPong, Ease::Linear, 0.5f, 5.f},
        {Loop::PingPong, Ease::Linear, 1.f, 10.f},
        {Loop::PingPong, Ease::Linear, 1.2f, 8.f},
        {Loop::PingPong, Ease::Linear, 2.f, 0.f},
        {Loop::PingPong, Ease::Linear, 2.5f, 5.f},
        {Loop::PingPong, Ease::Linear, 3.8f, 2.f},
        // The way back retraces the way out: 0.3 s before and after the turn are alike.
        {Loop::PingPong, Ease::InQuad, 0.7f, 4.9f},
        {Loop::PingPong, Ease::InQuad, 1.3f, 4.9f},
        {Loop::Loop, Ease::InQuad, 1.3f, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << int(c.loop) << " ease "
                                        << eng::easeName(c.curve) << " at " << c.at);
        // A world per case starts each one at time zero with no tweens left from the case before,
        // since looping tweens do not end by themselves.
        eng::World world;
        Object& o = world.create("A");
        bool completed = false;
        world.tweens().moveLocalTo(o, {10, 0, 0}, 1.f).ease(c.curve).loop(c.loop).onComplete([&] {
            completed = true;
        });
        world.advanceFor(c.at, kFrame);
        EXPECT_NEAR(o.localPosition().x, c.expected, 1e-3f);
        EXPECT_TRUE(world.tweens().isTweening(o));
        // Reaching the end of a pass or turning round does not count as completion.
        EXPECT_FALSE(completed);
    }
}

TEST_F(TweensTest, SwingingCameraGoesSixSecondsEachWayForEver) {
    Object& cam = w.create("Cam");
    cam.setLocalEulerAngles({0, 0, 0});
    // Only the heading is changed; x and z are whatever the object reads back, possibly a hair
    // under 360.
    Vec3 target = cam.localEulerAngles();
    target.y = 60.f;
    tw.rotateTo(cam, target, 6.f).ease(Ease::Linear).loop(Loop::PingPong);

    // Each first number is a step added to the time so far, giving 3, 6, 9, 10.5, 13.5, 19.5 and
    // 49.5 s. A full swing takes 12 s, so 19.5 s is 7.5 s into the second one: 1.5 s past the turn
    // at 10 degrees a second, which is 45. At 49.5 s it is 1.5 s into the fifth, which is 15.
    const std::pair<float, float> samples[] = {{3.f, 30.f}, {3.f, 60.f}, {3.f, 30.f}, {1.5f, 15.f},
                                               {3.f, 15.f}, {6.f, 45.f}, {30.f, 15.f}};
    float t = 0;
    for (auto [step, y] : samples) {
        run(step);
        t += step;
        EXPECT_NEAR(cam.localEulerAngles().y, y, 1e-2f) << "at " << t << " s";
        EXPECT_NEAR(signedDegrees(cam.localEulerAngles().x), 0.f, 1e-3f);
        EXPECT_NEAR(signedDegrees(cam.localEulerAngles().z), 0.f, 1e-3f);
    }
}

TEST_F(TweensTest, RotateToInterpolatesAsPlainNumbers) {
    Object& o = w.create("A");
    o.setLocalEulerAngles({0, 10, 0});
    tw.rotateTo(o, {0, 350, 0}, 1.f).ease(Ease::Linear);
    run(0.3f);
    // 10 + 340 * 0.3 = 112. Along the shortest arc, only 20 degrees, the heading would go down
    // through 0 instead.
    EXPECT_NEAR(o.localEulerAngles().y, 112.f, 1e-2f);
    run(0.2f);
    EXPECT_NEAR(o.localEulerAngles().y, 180.f, 1e-2f) << "through the 340 degrees, not across 0";
    run(0.5f);
    EXPECT_TRUE(sameRotation(o.localRotation(), eng::quatFromEuler({0, 350, 0})));

    // A full 360 is a number like any other; a read-back hair under 360 is 0.
    Object& p = w.create("B");
    p.setLocalEulerAngles({0, 10, 0});
    tw.rotateTo(p, {359.9999f, 360, 0}, 1.f).ease(Ease::Linear);
    run(0.5f);
    // 10 + 350 * 0.5 = 185. If x were taken as a real 359.9999, it would be near 180 at this
    // point, which the next check rules out.
    EXPECT_NEAR(p.localEulerAngles().y, 185.f, 1e-2f);
    EXPECT_NEAR(signedDegrees(p.localEulerAngles().x), 0.f, 1e-3f);

    // Looking steeply down, the roll reads back as 359.99997; turning the heading with the
    // other angles copied from the object must not roll it a whole turn.
    Object& cam = w.create("Cam");
    cam.setLocalEulerAngles({80, 110, 0});
    Vec3 target = cam.localEulerAngles();
    target.y = 150.f;
    tw.rotateTo(cam, target, 1.f).ease(Ease::Linear);
    run(0.5f);
    // Halfway from 110 to 150 is 130, with pitch and roll unchanged. A roll travelling from 0 to
    // almost 360 would have the camera upside down here.
    EXPECT_TRUE(sameRotation(cam.localRotation(), eng::quatFromEuler({80, 130, 0}), 1e-4f));
}

TEST_F(TweensTest, RotateByCountsFullTurnsAboutTheObjectsOwnAxis) {
    Object& o = w.create("Spinner");
    const Quat start = eng::quatFromEuler({30, 90, 0});
    o.setLocalRotation(start);
    // The amount is in turns: -10 turns are -3600 degrees over 50 s, or -72 degrees a second. A
    // whole number of turns ends where it began, so the loop restarts without a visible jump.
    tw.rotateBy(o, {0, 0, 1}, -10.f, 50.f).ease(Ease::Linear).loop(Loop::Loop);

    // Multiplying on the right of start turns about the object's own axis; on the left it would
    // turn about the world's.
    auto expectedAt = [&](float degrees) {
        return start * glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1));
    };
    run(1.f);
    EXPECT_TRUE(sameRotation(o.localRotation(), expectedAt(-72.f)));
    // About the world's z axis it would be a different rotation.
    EXPECT_FALSE(sameRotation(o.localRotation(),
                              glm::angleAxis(glm::radians(-72.f), Vec3(0, 0, 1)) * start));
    run(0.5f);
    EXPECT_TRUE(sameRotation(o.localRotation(), expectedAt(-108.f)));
    run(50.f); // one whole cycle later, still turning at the same rate
    EXPECT_TRUE(sameRotation(o.localRotation(), expectedAt(-108.f), 1e-4f));
    EXPECT_TRUE(tw.isTweening(o));

    Object& q = w.create("Quarter");
    tw.rotateBy(q, {0, 1, 0}, 0.25f, 1.f);
    run(1.f);
    EXPECT_TRUE(sameRotation(q.localRotation(), glm::angleAxis(glm::radians(90.f), Vec3(0, 1, 0))));
    EXPECT_FALSE(tw.isTweening(q));
}

TEST_F(TweensTest, StopEndsEveryTweenOnTheObjectWhereItIs) {
    Object& o = makeTarget(w, "A");
    Object& other = w.create("B");
    int completions = 0;
    tw.moveLocalTo(o, {11, 2, 3}, 1.f).ease(Ease::Linear).onComplete([&] { ++completions; });
    tw.fadeTo(o, 0.f, 1.f).onComplete([&] { ++completions; });
    // The scale drops to 0 at once although the motion is 5 s away, so stop has to deal with a
    // tween that has changed the object but not begun to move it.
    tw.scaleFrom(o, Vec3(0), 1.f).delay(5.f).onComplete([&] { ++completions; }); // still waiting
    tw.moveLocalTo(other, {1, 0, 0}, 1.f).ease(Ease::Linear);

    run(0.5f);
    // Kept for exact comparison after the stop: the object must stay put, neither finishing nor
    // going back.
    const Vec3 pos = o.localPosition();
    const float alpha = o.get<Tint>()->alpha();
    EXPECT_NEAR(pos.x, 6.f, 1e-4f);
    EXPECT_EQ(o.localScale(), Vec3(0));

    tw.stop(o);
    EXPECT_FALSE(tw.isTweening(o));
    EXPECT_TRUE(tw.isTweening(other));
    EXPECT_EQ(tw.count(), 1u);

    // The waiting scale tween would have ended 6 s after its request, so this runs past every end
    // that could still call back or move something.
    run(6.f);
    EXPECT_EQ(o.localPosition(), pos);
    EXPECT_EQ(o.get<Tint>()->alpha(), alpha);
    EXPECT_EQ(o.localScale(), Vec3(0)) << "left at its from-value";
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(other.localPosition().x, 1.f) << "other objects' tweens go on";
}

TEST_F(TweensTest, StopOnOneRequestLeavesTheOthers) {
    Object& o = w.create("A");
    auto move = tw.moveLocalTo(o, {10, 0, 0}, 1.f).ease(Ease::Linear);
    tw.scaleTo(o, Vec3(3), 1.f).ease(Ease::Linear);
    run(0.5f);
    // Stops this tween alone, at x = 5; the scale tween on the same object must still reach 3.
    move.stop();
    EXPECT_FALSE(move.running());
    run(0.5f);
    EXPECT_NEAR(o.localPosition().x, 5.f, 1e-4f);
    EXPECT_EQ(o.localScale(), Vec3(3));
    // A request whose tween has ended is inert.
    move.delay(1.f).time(1.f).loop(Loop::Loop).ease(Ease::InQuad);
    run(1.f);
    EXPECT_NEAR(o.localPosition().x, 5.f, 1e-4f);
    EXPECT_EQ(tw.count(), 0u);
}

TEST_F(TweensTest, TimeScaleZeroHoldsTweensAndFromFormsStillJump) {
    Object& o = w.create("A");
    Object& panel = w.create("Panel");
    panel.setPosition({0, 100, 0});
    w.setTimeScale(0.f);
    tw.moveLocalTo(o, {10, 0, 0}, 1.f).ease(Ease::Linear);
    // With time scale 0 no frame moves this tween, so the 900 read below can only come from the
    // request itself.
    tw.moveYFrom(panel, 900.f, 0.5f).delay(0.2f);

    run(3.f);
    EXPECT_EQ(o.localPosition().x, 0.f);
    EXPECT_EQ(panel.position().y, 900.f) << "at its from-value at once, and held there";
    EXPECT_EQ(tw.count(), 2u);

    w.setTimeScale(0.5f);
    // run takes unscaled seconds. The move reaches half its way, while the panel has spent its 0.2
    // s delay and 0.3 s of its motion.
    run(1.f); // half a second of scaled time
    EXPECT_NEAR(o.localPosition().x, 5.f, 1e-4f);
    w.setTimeScale(1.f);
    run(0.5f);
    EXPECT_EQ(o.localPosition().x, 10.f);
    EXPECT_EQ(panel.position().y, 100.f);
}

TEST_F(TweensTest, SingleCoordinateMovesLeaveTheOthersToOtherTweens) {
    Object& parent = w.create("Canvas");
    // An offset and scaled parent makes world and local coordinates differ: the button's local
    // (10, 20, 0) is (25, 37, 2) in the world. A move that mixed the two up would miss the
    // expected positions.
    parent.setLocalPosition({5, -3, 2});
    parent.setLocalScale({2, 2, 2});
    Object& o = w.create("Button", &parent);
    o.setLocalPosition({10, 20, 0});
    const Vec3 own = o.position();

    tw.moveXFrom(o, own.x - 1200.f, 0.5f).delay(0.5f);
    tw.moveYFrom(o, own.y + 800.f, 0.5f).delay(0.1f);
    // Both jumps must hold together: the second request may not put x back. The tolerance allows
    // for float rounding at coordinates around 1000 converted through the parent.
    EXPECT_VEC_NEAR(o.position(), Vec3(own.x - 1200.f, own.y + 800.f, own.z), 2e-3f);
    // x has 0.1 s of delay left, while y is 0.3 s into its motion.
    run(0.4f);
    EXPECT_NEAR(o.position().x, own.x - 1200.f, 2e-3f) << "x still waiting";
    EXPECT_LT(o.position().y, own.y + 800.f) << "y on its way";
    // At 1.0 s the x move is just ending and the y move has been over since 0.6 s; each must have
    // left the other's coordinate alone.
    run(0.6f);
    EXPECT_VEC_NEAR(o.position(), own, 2e-3f);

    tw.moveYTo(o, own.y + 30.f, 1.5f).ease(Ease::InOutSine);
    run(1.5f);
    EXPECT_VEC_NEAR(o.position(), own + Vec3(0, 30, 0), 2e-3f);
}

TEST_F(TweensTest, ATweenDiesWithItsObject) {
    Object& parent = w.create("Panel");
    Object& child = w.create("Title", &parent);
    Object& lone = makeTarget(w, "Lone");
    Object& faded = makeTarget(w, "Faded");
    int completions = 0;
    tw.scaleFrom(child, Vec3(0), 1.f).onComplete([&] { ++completions; });
    tw.moveTo(lone, {5, 5, 5}, 1.f).loop(Loop::PingPong).onComplete([&] { ++completions; });
    // Counts every step, not just an end, so a single call after the object's death would show.
    tw.value(lone, 0.f, 1.f, 1.f, [&](float) { ++completions; });
    tw.fadeTo(faded, 0.f, 1.f).onComplete([&] { ++completions; });
    tw.moveTo(faded, {1, 1, 1}, 1.f).ease(Ease::Linear);
    run(0.2f);

    // The tween sits on the child, so destroying only the parent checks that death reaches down
    // the hierarchy.
    parent.destroy();
    lone.destroy();
    faded.get<Tint>()->destroy(); // the faded part goes, the object stays
    run(kFrame);                  // destruction happens at the end of this frame
    // What remains is the move on the object that lost only its component.
    EXPECT_EQ(tw.count(), 1u);
    // The value callback has already counted its steps while the object was alive; from here on,
    // any count comes from a dead target.
    completions = 0;
    run(2.f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tw.count(), 0u);
    EXPECT_EQ(faded.position(), Vec3(1, 1, 1)) << "its other tween ran to the end";
}

TEST_F(TweensTest, ATweenOnAnObjectOfAReplacedSceneIsDroppedWithoutTouchingIt) {
    w.registerScene("First", [](eng::SceneBuild& b) { b.world().create("Board"); });
    w.registerScene("Second", [](eng::SceneBuild& b) { b.world().create("Other"); });
    ASSERT_TRUE(w.loadSceneNow("First"));
    // Valid only until the scene is replaced; the pointer is not used again after loadScene.
    Object* board = w.find("Board");
    ASSERT_NE(board, nullptr);
    tw.scaleFrom(*board, Vec3(0), 1.f);
    tw.rotateBy(*board, {0, 0, 1}, 1.f, 5.f).loop(Loop::Loop);

    run(0.2f);
    w.loadScene("Second"); // the board is freed at the end of the next frame, after dropDead
    run(kFrame);
    run(1.f); // the sanitizer build catches any touch of the freed board
    EXPECT_EQ(tw.count(), 0u);

    // The same while time is held: advance is skipped, dropDead still forgets the tween.
    ASSERT_TRUE(w.loadSceneNow("First"));
    tw.moveTo(*w.find("Board"), {1, 2, 3}, 1.f);
    w.setTimeScale(0.f);
    ASSERT_TRUE(w.loadSceneNow("Second"));
    run(kFrame);
    EXPECT_EQ(tw.count(), 0u);
    w.setTimeScale(1.f);
    // With time running again, a tween that had been kept would be stepped in this frame.
    run(kFrame);
}

TEST_F(TweensTest, RequestsFromCallbacksAreSafe) {
    Object& o = w.create("A");
    std::vector<Object*> many;
    for (int i = 0; i < 200; ++i)
        many.push_back(&w.create("M" + std::to_string(i)));

    bool chainedDone = false;
    // Captured by reference, so everything named inside must outlive the frames run below; that
    // includes chainedDone, which is set by a callback requested from within this one.
    tw.moveLocalTo(o, {1, 0, 0}, 0.5f).onComplete([&] {
        // Enough new requests to move any storage they land in.
        for (Object* m : many)
            tw.moveLocalTo(*m, {0, 1, 0}, 0.5f).ease(Ease::OutBack);
        tw.moveLocalTo(o, {2, 0, 0}, 0.5f).ease(Ease::Linear).onComplete([&] {
            chainedDone = true;
        });
        tw.scaleFrom(o, Vec3(0), 0.5f); // a from-request jumps even from inside a frame
        EXPECT_EQ(o.localScale(), Vec3(0));
    });
    // A callback that stops its own object's tweens, including one that ends this frame.
    Object& s = w.create("S");
    // The move is requested before the scale, and both are due to end in the same frame. The stop
    // therefore comes after the move's last step and before the scale's.
    tw.moveLocalTo(s, {1, 0, 0}, 0.5f).onComplete([&] { tw.stop(s); });
    tw.scaleTo(s, Vec3(4), 0.5f);

    run(0.5f);
    EXPECT_EQ(o.localPosition().x, 1.f);
    // 200 moves from the loop, the chained move and the scale tween. Both tweens on s are gone.
    EXPECT_EQ(tw.count(), 202u);
    // One frame earlier the scale is already about 3.99, so only an exact comparison shows that
    // the final step was not taken.
    EXPECT_NE(s.localScale(), Vec3(4)) << "stopped before its last step";
    run(0.5f);
    EXPECT_TRUE(chainedDone);
    EXPECT_EQ(o.localPosition().x, 2.f);
    EXPECT_EQ(o.localScale(), Vec3(1));
    for (Object* m : many)
        EXPECT_EQ(m->localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(tw.count(), 0u);
}

TEST_F(TweensTest, ValueTweenHandsEveryStepToItsCallback) {
    Object& owner = w.create("Owner");
    std::vector<float> seen;
    auto r =
        tw.value(owner, 10.f, 20.f, 1.f, [&](float v) { seen.push_back(v); }).ease(Ease::Linear);
    EXPECT_TRUE(r.running());
    run(1.f);
    // One call per frame and none at the request: the first value is about 11, not 10. An assert,
    // because seen[4] below would be out of range in a shorter vector.
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_NEAR(seen[4], 15.f, 1e-4f);
    EXPECT_EQ(seen.back(), 20.f);
    EXPECT_FALSE(r.running());
}

TEST_F(TweensTest, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
    Object& a = w.create("A");
    Object& b = w.create("B");
    tw.moveLocalTo(a, {1, 0, 0}, 0.2f).onComplete([] { throw std::runtime_error("boom"); });
    // Would throw in each of the five frames if it were kept, which is why one log entry proves
    // that it was dropped.
    tw.value(a, 0, 1, 1.f, [](float) { throw std::runtime_error("bad step"); });
    // Requested last, so that the tween after the failing ones in the same frames is seen to reach
    // its target on time.
    tw.moveLocalTo(b, {1, 0, 0}, 0.5f);
    run(0.5f);
    EXPECT_TRUE(w.log().contains("A tween callback: boom"));
    EXPECT_EQ(w.log().count("bad step"), 1u) << "a failing step callback ends its tween";
    EXPECT_EQ(b.localPosition().x, 1.f);
    EXPECT_EQ(tw.count(), 0u);
}

TEST_F(TweensTest, FadeNeedsAFadableAndZeroTimeEndsAtOnce) {
    Object& plain = w.create("Plain");
    // An object without anything to fade gives an ended request rather than a null or an
    // exception, and delay can still be chained onto it.
    auto r = tw.fadeTo(plain, 0.f, 1.f).delay(1.f);
    EXPECT_FALSE(r.running());
    EXPECT_EQ(tw.count(), 0u);

    Object& o = w.create("A");
    bool completed = false;
    // Even with ping-pong set, a zero duration has no cycle to repeat: it goes to the target,
    // calls back and is gone after one frame.
    tw.moveLocalTo(o, {3, 0, 0}, 0.f).loop(Loop::PingPong).onComplete([&] { completed = true; });
    run(kFrame);
    EXPECT_EQ(o.localPosition().x, 3.f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(tw.count(), 0u);
}
