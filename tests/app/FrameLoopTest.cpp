// The frame loop without a device: the order of a frame (script input before the world's
// frame), the requests it carries out, when it stops, and the audio queue it empties.
#include "app/FrameLoop.h"
#include "app/InputScript.h"

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Input.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <time.h>

#include <sstream>

namespace {

// Records what the world shows a behaviour during update() and raises requests on fixed frames, so
// each test can check how the loop answers them. Tests set the two public frame numbers before
// run().
class Asker : public eng::Behaviour {
public:
    std::vector<std::string> seen;
    void update() override {
        // The first update sees 1, not 0, so the frame numbers below count from one.
        const long long f = world().time().frameCount;
        for (auto& t : world().input().touches())
            if (t.phase == eng::TouchPhase::Began)
                seen.push_back("began in frame " + std::to_string(f));
        // An equality test makes the request once in a run; the URL test relies on this when it
        // expects exactly one log line.
        if (f == 2) world().openURL("https://example.org/privacy");
        if (f == 3) world().requests().keepScreenAwake = true;
        if (f == quitAt) world().requests().quitRequested = true;
        if (f == busyFrame) burnCpu(0.02);
        // A sound is started in every update, so a loop that skipped draining in some frame would
        // leave events behind.
        if (auto* s = object().get<eng::AudioSource>())
            s->playOneShot(world().audio().clip("beep"));
    }
    // No frame count equals -1, so a test that leaves these two alone neither quits early nor
    // burns CPU.
    long long quitAt = -1;
    long long busyFrame = -1;

    // Spins until this thread has used `seconds` of CPU time.
    static void burnCpu(double seconds) {
        // Reads the thread's own CPU clock, because time spent asleep or preempted would count on
        // a wall clock but not in the CPU column under test.
        auto now = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
        };
        const double end = now() + seconds;
        volatile double sink = 0;
        while (now() < end)
            sink = sink + 1;
    }
};

struct FrameLoopRun : ::testing::Test {
    FrameLoopRun() {
        // Registered under the name that Asker looks up in each update.
        auto clip = std::make_shared<eng::AudioClip>("beep", 44100, std::vector<float>(100, 0.5f));
        world.audio().addClip(clip);
        auto& o = world.create("Asker");
        asker = &o.add<Asker>();
        o.add<eng::AudioSource>();
    }
    // With a fixed step the time follows from the frame number alone: frame 3 is at 0.3 s however
    // fast the machine runs.
    app::FrameLoopConfig headless(std::optional<long> frames) {
        app::FrameLoopConfig c;
        c.headless = true;
        c.fixedDt = 0.1;
        c.frames = frames;
        return c;
    }
    eng::World world;
    Asker* asker = nullptr;
};

} // namespace

TEST_F(FrameLoopRun, StopsAfterTheGivenFramesWithTheClockAtFramesTimesDt) {
    app::FrameLoop loop(world, headless(4));
    EXPECT_EQ(loop.run(), 0);
    EXPECT_EQ(loop.framesRun(), 4);
    EXPECT_EQ(world.time().frameCount, 4);
    // A tolerance is needed because 0.1 has no exact binary form.
    EXPECT_NEAR(world.time().unscaledTime, 0.4, 1e-6);
}

TEST_F(FrameLoopRun, WorkAfterTheFirstFrameRunsOnceBetweenTheFirstAndSecondFrames) {
    std::vector<long long> ranIn;
    app::FrameLoop loop(world, headless(4));
    // The recorded count shows both facts: the value 1 places the work after frame 1 and before
    // frame 2, and a single element means it ran once.
    loop.afterFirstFrame([&] { ranIn.push_back(world.time().frameCount); });
    EXPECT_EQ(loop.run(), 0);
    EXPECT_EQ(ranIn, std::vector<long long>{1});

    // A run of one frame ends before the work would be any use.
    bool ran = false;
    eng::World other;
    app::FrameLoop once(other, headless(1));
    once.afterFirstFrame([&] { ran = true; });
    EXPECT_EQ(once.run(), 0);
    EXPECT_FALSE(ran);
}

TEST_F(FrameLoopRun, AQuitRequestEndsTheRunAfterItsFrame) {
    asker->quitAt = 5;
    // The limit of 1000 is only a backstop; a count of 5 shows that the request ended the run and
    // that its own frame was still counted.
    app::FrameLoop loop(world, headless(1000));
    EXPECT_EQ(loop.run(), 0);
    EXPECT_EQ(loop.framesRun(), 5);
}

TEST_F(FrameLoopRun, HeadlessURLsAreLoggedNotOpenedAndTheQueueEmpties) {
    app::FrameLoop loop(world, headless(4));
    loop.run();
    EXPECT_EQ(world.log().count("Open URL: https://example.org/privacy"), 1u);
    EXPECT_TRUE(world.requests().urlsToOpen.empty());
    EXPECT_TRUE(world.requests().keepScreenAwake);
    EXPECT_TRUE(world.audio().takeEvents().empty()) << "every frame's sound events are drained";
}

TEST_F(FrameLoopRun, ScriptInputReachesBehavioursInTheFrameItFires) {
    app::InputScript script;
    std::istringstream in("0.25 tap 10 10\n");
    std::string error;
    ASSERT_TRUE(script.load(in, nullptr, error)) << error;
    app::FrameLoop loop(world, headless(5));
    loop.setScript(&script, nullptr);
    EXPECT_EQ(loop.run(), 0);
    // Frame 3 is the first whose time (0.3 s) reaches 0.25 s.
    EXPECT_EQ(asker->seen, std::vector<std::string>{"began in frame 3"});
}

TEST_F(FrameLoopRun, AScreenshotWithNothingRenderedFailsWithStatusTwo) {
    app::InputScript script;
    // The first frame is already at 0.1 s, so the screenshot falls due there and no frame
    // completes before it.
    std::istringstream in("0.1 screenshot shot.png\n");
    std::string error;
    ASSERT_TRUE(script.load(in, nullptr, error)) << error;
    app::FrameLoop loop(world, headless(5));
    loop.setScript(&script, nullptr);
    EXPECT_EQ(loop.run(), 2);
    EXPECT_NE(loop.error().find("shot.png"), std::string::npos) << loop.error();
    EXPECT_EQ(loop.framesRun(), 0) << "stops in the frame that could not be written";
}

TEST_F(FrameLoopRun, TheFrameTimeLogHasALineAFrameWithItsIndexWallAndCpuTime) {
    asker->busyFrame = 3; // the world's frame count: the loop's frame index 2
    std::ostringstream log;
    auto config = headless(5);
    config.frameTimes = &log;
    app::FrameLoop loop(world, config);
    EXPECT_EQ(loop.run(), 0);

    std::istringstream lines(log.str());
    std::string line;
    // Serves as the next index wanted and, after the loop, as the number of lines read.
    long expected = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        long index = -1;
        double wall = -1, cpu = -1;
        std::string extra;
        ASSERT_TRUE(fields >> index >> wall >> cpu) << line;
        EXPECT_FALSE(fields >> extra) << "three numbers: " << line;
        EXPECT_EQ(index, expected) << line;
        EXPECT_GE(cpu, 0.0) << line;
        // The thread clock ticks more coarsely on some kernels than the wall clock.
        EXPECT_GE(wall + 0.5, cpu) << "a thread cannot use more CPU than time passes: " << line;
        // The log is in milliseconds: 0.02 s burnt must show as about 20, and the limit of 19
        // leaves a little slack. The other frames must stay below it, so the cost is not charged
        // to a neighbour.
        if (index == 2)
            EXPECT_GE(cpu, 19.0) << "the frame that burnt 20 ms of CPU shows it: " << line;
        else
            EXPECT_LT(cpu, 19.0) << line;
        ++expected;
    }
    EXPECT_EQ(expected, 5) << log.str();
}
