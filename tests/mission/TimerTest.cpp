// The mission countdown on a text of its own: what it shows for a time left, how often it
// writes, that it stops at zero and stands still in frozen time, and the idle countdown the
// first theme's interface carries.
#include "mission/Timer.h"
#include "engine/Label.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "mission/GameManager.h"
#include "scenes/SceneRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct TimerRig {
    eng::World w;
    eng::Label* text = nullptr;
    Timer* timer = nullptr;

    TimerRig() {
        text = &w.create("Text").add<eng::Label>("before");
        timer = &w.create("Countdown").add<Timer>();
        timer->text = text;
    }
    void run(float seconds, float dt) { w.advanceFor(seconds, dt); }
};

struct Shown {
    float from;
    const char* text;
};

} // namespace

TEST(TimerFormat, WholeMinutesColonTwoDigitSecondsRoundedHalfAway) {
    struct Case {
        float minutes, seconds;
        const char* text;
    };
    const Case cases[] = {
        {2, 5, "2:05"},    {1, 0, "1:00"},      {0, 59, "0:59"},
        {0, 9.5f, "0:10"}, {0, 9.4f, "0:09"},   {10, 0.5f, "10:01"},
        {0, 0, "0:00"},    {0, 10.49f, "0:10"}, {123, 45, "123:45"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Timer::format(c.minutes, c.seconds), c.text) << c.minutes << " " << c.seconds;
}

// Started before any frame has passed, so nothing is taken off the start value.
TEST(Timer, ShowsTheTimeLeftAtOnceWhenStarted) {
    const Shown cases[] = {
        {125.f, "2:05"}, // minutes and zero-padded seconds
        {60.3f, "1:00"}, // just over a minute
        {59.7f, "0:59"}, // capped: never 60 seconds within a minute
        {59.4f, "0:59"}, // rounded down
        {9.5f, "0:10"},  // a half rounds up
        {119.8f, "1:59"},
    };
    for (const Shown& c : cases) {
        TimerRig r;
        r.timer->startTimer(c.from);
        EXPECT_FALSE(r.timer->stop) << c.from;
        EXPECT_EQ(r.text->text(), c.text) << c.from;
    }
}

TEST(Timer, StartingTakesTheFrameInProgressOff) {
    TimerRig r;
    r.run(0.5f, 0.25f); // the last frame lasted 0.25 s
    r.timer->startTimer(10.f);
    EXPECT_FLOAT_EQ(r.timer->timeLeft, 9.75f);
    EXPECT_EQ(r.text->text(), "0:10");
}

TEST(Timer, RefreshesFiveTimesASecondInScaledTime) {
    struct Case {
        float dt;
        int framesBetweenWrites;
    };
    const Case cases[] = {{0.05f, 4}, {0.1f, 2}, {0.2f, 1}};
    for (const Case& c : cases) {
        TimerRig r;
        r.timer->startTimer(100.f);
        // Blank the text after every frame: only a refresh writes it again.
        std::vector<int> writes;
        for (int i = 1; i <= 24; ++i) {
            r.text->setText("x");
            r.run(c.dt, c.dt);
            if (r.text->text() != "x") writes.push_back(i);
        }
        ASSERT_GE(writes.size(), 2u) << c.dt;
        for (std::size_t k = 1; k < writes.size(); ++k)
            EXPECT_EQ(writes[k] - writes[k - 1], c.framesBetweenWrites) << c.dt;
    }
}

TEST(Timer, CountsDownInTheFrameTime) {
    TimerRig r;
    r.timer->startTimer(125.f);
    r.run(66.f, 0.1f);
    EXPECT_NEAR(r.timer->timeLeft, 59.f, 0.01f);
    EXPECT_EQ(r.text->text(), "0:59");
    r.run(30.f, 0.1f);
    EXPECT_EQ(r.text->text(), "0:29");
}

TEST(Timer, StopsAtZeroShowingZeroAndWritesNoMore) {
    TimerRig r;
    r.timer->startTimer(125.f);
    r.run(124.f, 0.1f);
    EXPECT_FALSE(r.timer->stop);
    r.run(1.5f, 0.1f);
    EXPECT_TRUE(r.timer->stop);
    EXPECT_EQ(r.text->text(), "0:00");
    const float left = r.timer->timeLeft;
    EXPECT_LT(left, 0.f);

    // The refresh routine has ended: the text and the time left stay as they are.
    r.text->setText("after");
    r.run(2.f, 0.1f);
    EXPECT_EQ(r.text->text(), "after");
    EXPECT_FLOAT_EQ(r.timer->timeLeft, left);

    // And a run-out timer can be started again.
    r.timer->startTimer(3.f);
    EXPECT_FALSE(r.timer->stop);
    r.run(1.f, 0.1f);
    EXPECT_EQ(r.text->text(), "0:02");
}

TEST(Timer, StandsStillWhileTheTimeScaleIsZero) {
    TimerRig r;
    r.timer->startTimer(30.f);
    r.run(5.f, 0.1f);
    const std::string shown = r.text->text();
    const float left = r.timer->timeLeft;
    r.w.setTimeScale(0.f);
    r.text->setText("paused");
    r.run(10.f, 0.1f);
    EXPECT_EQ(r.text->text(), "paused") << "no refresh while paused";
    EXPECT_FLOAT_EQ(r.timer->timeLeft, left);
    r.w.setTimeScale(1.f);
    r.run(5.f, 0.1f);
    EXPECT_NEAR(r.timer->timeLeft, left - 5.f, 0.15f);
    EXPECT_EQ(shown, "0:25");
    EXPECT_EQ(r.text->text(), "0:20");
}

TEST(Timer, NothingToCountStopsWithinTheCallAndLeavesTheText) {
    struct Case {
        float from;
        float lastFrame; // 0: started before any frame (or in frozen time)
    };
    const Case cases[] = {{0.f, 0.f}, {0.f, 0.1f}, {-5.f, 0.f}, {-5.f, 0.1f}};
    for (const Case& c : cases) {
        TimerRig r;
        if (c.lastFrame > 0) r.run(c.lastFrame, c.lastFrame);
        r.timer->startTimer(c.from);
        EXPECT_TRUE(r.timer->stop) << c.from << " " << c.lastFrame;
        EXPECT_EQ(r.text->text(), "before") << c.from << " " << c.lastFrame;
        r.run(1.f, 0.1f);
        EXPECT_EQ(r.text->text(), "before") << c.from << " " << c.lastFrame;
    }
}

TEST(Timer, LiesIdleUntilStarted) {
    TimerRig r;
    r.run(3.f, 0.1f);
    EXPECT_TRUE(r.timer->stop);
    EXPECT_FLOAT_EQ(r.timer->timeLeft, 0.f);
    EXPECT_EQ(r.text->text(), "before");
}

TEST(Timer, CanBeStartedByName) {
    TimerRig r;
    ASSERT_TRUE(r.timer->call("startTimer", 90.f));
    EXPECT_EQ(r.text->text(), "1:30");
}

// The first theme's HUD has a countdown text that nothing starts: blank through the briefing
// and into play, and a working countdown once something starts it.
TEST(TimerInTheme1, IdleAndBlankUntilStartedThenCountsInTheHud) {
    eng::World w;
    scenes::registerScenes(w);
    w.store().setInt("SelectedLevel", 2);
    w.store().setInt("SelWeapon1", 1);
    ASSERT_TRUE(w.loadSceneNow("Theme1"));
    w.advanceFor(0.5f, 0.05f);
    ASSERT_NE(GameManager::instance.get(), nullptr);
    ASSERT_TRUE(GameManager::instance->call("ShowMission", false));
    w.advanceFor(3.f, 0.05f);

    auto timers = w.findAll<Timer>(true);
    ASSERT_EQ(timers.size(), 1u);
    Timer& t = *timers.front();
    ASSERT_TRUE(t.text);
    EXPECT_TRUE(t.stop);
    EXPECT_EQ(t.text->text(), "");
    eng::Object* hud = GameManager::instance->HUD.get();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(t.text->object().isDescendantOf(hud));
    EXPECT_TRUE(t.text->object().activeInHierarchy());

    t.startTimer(90.f);
    w.advanceFor(10.f, 0.05f);
    EXPECT_EQ(t.text->text(), "1:20");
}
