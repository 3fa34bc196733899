// Delayed calls, routines and the time scale.
#include "Recorder.h"

#include "engine/Scheduler.h"

#include <gtest/gtest.h>

using namespace eng;
using enginetest::only;
using enginetest::Recorder;
using enginetest::Trace;

namespace {

// Checks when delayed calls and routines run by logging an operation's name with the scaled time
// at which it ran. Operations are registered by name in the constructor, and invoke and call look
// them up by that name. World time moves only through advance, so each test picks frame lengths
// that make the due times exact. The list belongs to the test and must outlive the world.
struct Timed : Behaviour {
    std::vector<std::pair<std::string, double>>* out;
    explicit Timed(std::vector<std::pair<std::string, double>>& o) : out(&o) {
        op("A", &Timed::A);
        op("B", &Timed::B);
        op("Chain", &Timed::Chain);
        routineOp("Pop", &Timed::Pop);
    }
    void A() { out->push_back({"A", world().time().time}); }
    void B() { out->push_back({"B", world().time().time}); }
    // Schedules another call while the scheduler is running this one. Run at 0.2, it makes A due
    // at 0.7.
    void Chain() {
        out->push_back({"Chain", world().time().time});
        invoke("A", 0.5f);
    }
    // Logs three entries: one at once when started, one when the scaled wait is over, and one a
    // frame after that.
    Routine Pop(float wait) {
        out->push_back({"pop-begin", world().time().time});
        co_await WaitSeconds(wait);
        out->push_back({"pop-mid", world().time().time});
        co_await NextFrame{};
        out->push_back({"pop-end", world().time().time});
    }
};

} // namespace

TEST(Scheduler, DelayedCallsFireInScaledTimeInDueOrder) {
    World w;
    std::vector<std::pair<std::string, double>> out;
    auto& t = w.create("T").add<Timed>(out);
    // Asked for out of due order on purpose, so the result cannot simply mirror the order of the
    // requests.
    t.invoke("B", 0.3f);
    t.invoke("A", 0.1f);
    t.invoke("Chain", 0.2f);
    // Twenty frames of 0.05 reach 1.0, past the chained call at 0.7. The delays are multiples of
    // the frame length, so each call is due on a frame and its logged time can be checked closely.
    for (int i = 0; i < 20; ++i)
        w.advance(0.05f);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].first, "A");
    EXPECT_NEAR(out[0].second, 0.1, 1e-6);
    EXPECT_EQ(out[1].first, "Chain");
    EXPECT_EQ(out[2].first, "B");
    EXPECT_EQ(out[3].first, "A");
    EXPECT_NEAR(out[3].second, 0.7, 1e-6);
}

TEST(Scheduler, TimeScaleZeroHoldsCallsRoutinesAndPhysicsButNotUpdates) {
    Trace trace;
    World w;
    std::vector<std::pair<std::string, double>> out;
    auto& o = w.create("T");
    auto& t = o.add<Timed>(out);
    o.add<Recorder>(trace, "R");
    w.advance(0.02f);
    t.invoke("A", 0.1f);
    t.startRoutine(t.Pop(0.1f));
    ASSERT_EQ(out.size(), 1u) << "a routine runs at once up to its first wait";
    trace.clear();
    w.setTimeScale(0);
    // Thirty frames of 0.05 add 1.5 of unscaled time to the 0.02 already passed, while scaled time
    // stands still. Waits of 0.1 would have ended long ago had they followed unscaled time.
    for (int i = 0; i < 30; ++i)
        w.advance(0.05f);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(only(trace, "fixed").size(), 0u);
    EXPECT_EQ(only(trace, "update").size(), 30u);
    EXPECT_NEAR(w.time().unscaledTime, 0.02 + 1.5, 1e-5);
    w.setTimeScale(1);
    // The 0.1 waits end in the second frame and the routine's last part runs in the third, so four
    // frames are enough. A comes before pop-mid although both fall due together: calls run ahead
    // of routines.
    for (int i = 0; i < 4; ++i)
        w.advance(0.05f);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].first, "A");
    EXPECT_EQ(out[2].first, "pop-mid");
    EXPECT_EQ(out[3].first, "pop-end");
}

TEST(Scheduler, CallsAndRoutinesDieWithTheirObject) {
    World w;
    std::vector<std::pair<std::string, double>> out;
    auto& o = w.create("T");
    auto& t = o.add<Timed>(out);
    t.invoke("A", 0.1f);
    t.startRoutine(t.Pop(0.1f));
    o.destroy();
    for (int i = 0; i < 10; ++i)
        w.advance(0.05f);
    EXPECT_EQ(out.size(), 1u) << "only the routine's first slice ran";
    // Zero counts show that the entries were removed, not merely skipped when they came due.
    EXPECT_EQ(w.scheduler().callCount(), 0u);
    EXPECT_EQ(w.scheduler().routineCount(), 0u);
}

TEST(Scheduler, CancelAndStop) {
    World w;
    std::vector<std::pair<std::string, double>> out;
    auto& t = w.create("T").add<Timed>(out);
    t.invoke("A", 0.1f);
    t.invoke("B", 0.1f);
    EXPECT_TRUE(t.isInvoking("A"));
    // Cancelling goes by name, so B stays scheduled although it is due at the same moment.
    t.cancelInvoke("A");
    EXPECT_FALSE(t.isInvoking("A"));
    auto id = t.startRoutine(t.Pop(0.1f));
    t.stopRoutine(id);
    for (int i = 0; i < 10; ++i)
        w.advance(0.05f);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].first, "pop-begin");
    EXPECT_EQ(out[1].first, "B");
}

TEST(Scheduler, UnknownOperationIsLoggedNotScheduled) {
    World w;
    std::vector<std::pair<std::string, double>> out;
    auto& t = w.create("T").add<Timed>(out);
    t.invoke("Nope", 0.1f);
    EXPECT_TRUE(w.log().contains("no operation 'Nope'"));
    EXPECT_EQ(w.scheduler().callCount(), 0u);
}

TEST(Scheduler, ThrowingRoutineIsLoggedAndEnds) {
    struct Bad : Behaviour {
        int steps = 0;
        Routine Run() {
            ++steps;
            co_await NextFrame{};
            ++steps;
            // Thrown after a wait, so the exception comes up inside advance rather than in
            // startRoutine. The scheduler has to catch it there, or it would end the test.
            throw std::runtime_error("bad routine");
        }
    };
    World w;
    auto& b = w.create("B").add<Bad>();
    b.startRoutine(b.Run());
    for (int i = 0; i < 5; ++i)
        w.advance(0.02f);
    EXPECT_EQ(b.steps, 2);
    EXPECT_EQ(w.log().count("bad routine"), 1u);
    EXPECT_EQ(w.scheduler().routineCount(), 0u);
}

TEST(Scheduler, RoutineOperationStartsByName) {
    World w;
    std::vector<std::pair<std::string, double>> out;
    auto& t = w.create("T").add<Timed>(out);
    // The name was registered with routineOp, so the call starts a routine and passes 0.2 on as
    // its wait. The second entry is therefore logged at 0.2.
    t.call("Pop", 0.2f);
    for (int i = 0; i < 10; ++i)
        w.advance(0.05f);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NEAR(out[1].second, 0.2, 1e-6);
}

TEST(Scheduler, PhysicsStepsFollowScaledTimeAtTheFixedRate) {
    Trace trace;
    World w;
    w.create("R").add<Recorder>(trace, "R");
    w.advance(0.f);  // starts
    w.advance(0.1f); // 5 fixed steps of 0.02
    EXPECT_EQ(only(trace, "fixed").size(), 5u);
    w.setTimeScale(0.5f);
    trace.clear();
    w.advance(0.1f);  // 0.05 scaled: 2 steps, 0.01 carried
    w.advance(0.02f); // +0.01: one more
    EXPECT_EQ(only(trace, "fixed").size(), 3u);
}

TEST(Scheduler, AOneFrameWaitAlwaysEndsInALaterFrame) {
    // Started from a start step, a per-frame step, a routine pass and before any frame: the
    // wait ends in the frame after the one it began in, never in the same frame's pass.
    struct Stepper : Behaviour {
        bool fromStart = false, fromUpdate = false;
        std::vector<long long>* frames = nullptr;
        Routine Run() {
            const long long began = world().time().frameCount;
            co_await NextFrame{};
            frames->push_back(world().time().frameCount - began);
            co_await NextFrame{};
            frames->push_back(world().time().frameCount - began);
        }
        void start() override {
            if (fromStart) startRoutine(Run());
        }
        void update() override {
            // Testing for one exact frame starts the routine once; otherwise each update would
            // start another and add to the list.
            if (fromUpdate && world().time().frameCount == 3) startRoutine(Run());
        }
    };
    struct Case {
        const char* from;
        bool start, update, beforeAnyFrame;
    };
    for (const Case& c :
         {Case{"start step", true, false, false}, Case{"per-frame step", false, true, false},
          Case{"outside a frame", false, false, true}}) {
        SCOPED_TRACE(c.from);
        World w;
        std::vector<long long> frames;
        auto& s = w.create("S").add<Stepper>();
        // Set before the first advance, because start runs there and may begin a routine that
        // needs the list and the flags.
        s.frames = &frames;
        s.fromStart = c.start;
        s.fromUpdate = c.update;
        if (c.beforeAnyFrame) s.startRoutine(s.Run());
        // The latest routine begins in frame 3 and ends in frame 5, so eight frames cover all
        // cases.
        for (int i = 0; i < 8; ++i)
            w.advance(0.02f);
        EXPECT_EQ(frames, (std::vector<long long>{1, 2}));
    }
}

// Calls that fall due at the same moment run in the order they were asked for, whichever
// behaviour asked and whatever was due before them (not grouped by behaviour, not in heap
// order).
TEST(Scheduler, CallsDueAtTheSameMomentRunInTheOrderAsked) {
    Trace trace;
    World w;
    std::vector<Recorder*> r;
    for (const char* name : {"R0", "R1", "R2"})
        r.push_back(&w.create(name).add<Recorder>(trace, name));
    w.advance(0.05f);
    trace.clear();
    Trace expected;
    r[1]->invoke("Ping", 0.1f); // due earlier: runs first
    expected.push_back("R1.Ping");
    for (int i = 0; i < 40; ++i) {
        // As 7 leaves 1 when divided by 3, i * 7 alone would cycle 0, 1, 2. Adding i / 5 shifts
        // the cycle every five calls: i = 4 gives 1, and i = 5 gives 36 % 3 = 0 instead of 2.
        // Grouping by behaviour would thus change the order.
        Recorder* who = r[std::size_t((i * 7 + i / 5) % 3)];
        who->invoke("Ping", 0.2f);
        expected.push_back(who->label() + ".Ping");
    }
    for (int i = 0; i < 10; ++i)
        w.advance(0.05f);
    // Filtering by suffix drops the update and fixed lines that the same frames add to the trace.
    EXPECT_EQ(only(trace, "Ping"), expected);
}
