// The frame-rate readout: the average of the per-frame rates over an interval of scaled time,
// its text and color bands, frozen time, the hidden state and its toggle key, the readout
// without a label, the one-per-run rule across scene changes, and the loading screen's copy.
#include "controls/FPSHUD.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "scenes/SceneRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ui = eng::ui;

namespace {

// A readout as the game lays one out: a canvas root carrying the behaviour, its label beneath.
FPSHUD& readout(eng::World& w, const std::string& name, eng::Label** label = nullptr) {
    auto& root = ui::canvas(w, name, 100);
    // The label is made beneath the root before the behaviour is added, so the readout can find it
    // as soon as it starts. It begins empty, and the text tests look for is written by the readout
    // itself.
    auto& l = ui::label(w, root, "Text", eng::Anchors::bottomLeft(), {80, 18}, {150, 30}, "", 20);
    if (label) *label = &l;
    return root.add<FPSHUD>();
}

// One world holding one readout, with pointers to its label and behaviour. Both belong to the
// world, so they are valid only as long as the rig lives.
struct Rig {
    eng::World w;
    eng::Label* label = nullptr;
    FPSHUD* hud = nullptr;

    Rig() { hud = &readout(w, "FPSHUD", &label); }
    // The key goes down after beginFrame and before advance, so the step sees a fresh press. It is
    // released in an input frame of its own after the step, which lets the next call with the same
    // key count as a new press.
    void frame(float dt, const char* keyDown = nullptr) {
        w.input().beginFrame();
        if (keyDown) w.input().setKey(keyDown, true);
        w.advance(dt);
        if (keyDown) {
            w.input().beginFrame();
            w.input().setKey(keyDown, false);
        }
    }
    // Frames at which the label was written, counted from 1; the label is blanked after each.
    std::vector<int> writes(int frames, float dt) {
        // Blanking with "-" makes a refresh visible even when the readout writes the same number
        // again: 64.00 FPS twice in a row would otherwise look like no write at all.
        std::vector<int> out;
        for (int i = 1; i <= frames; ++i) {
            label->setText("-");
            frame(dt);
            if (label->text() != "-") out.push_back(i);
        }
        return out;
    }
    // Kept between calls of run, so a test that expects silence after an earlier refresh has to
    // clear it first.
    std::string lastWritten;
    // Runs frames and keeps the last text the readout wrote.
    void run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            label->setText("-");
            frame(dt);
            if (label->text() != "-") lastWritten = label->text();
        }
    }
    // Whole lines are compared, so counting "0" does not pick up "0.5" when the time scale is
    // logged.
    std::size_t linesEqualTo(const std::string& s) {
        const auto& l = w.log().lines();
        return static_cast<std::size_t>(std::count(l.begin(), l.end(), s));
    }
};

bool sameColor(eng::Color a, eng::Color b) {
    return a == b;
}

} // namespace

TEST(FPSHUDFormat, TwoDecimalsABlankAndFPS) {
    struct Case {
        float fps;
        const char* text;
    };
    // The text is rounded, not cut: 123.456 becomes 123.46, and 9.999 carries over into 10.00.
    const Case cases[] = {{59.8734f, "59.87 FPS"},
                          {60.f, "60.00 FPS"},
                          {123.456f, "123.46 FPS"},
                          {9.999f, "10.00 FPS"},
                          {0.f, "0.00 FPS"}};
    for (const Case& c : cases)
        EXPECT_EQ(FPSHUD::format(c.fps), c.text) << c.fps;
}

TEST(FPSHUDColor, GreenFromThirtyWhiteBelowRedUnderTen) {
    struct Case {
        float fps;
        eng::Color color;
    };
    // Each limit belongs to the band above it: exactly 30 is still green and exactly 10 still
    // white, while 29.99 and 9.99 fall into the next band down.
    const Case cases[] = {{120.f, FPSHUD::kGreen}, {30.f, FPSHUD::kGreen}, {29.99f, FPSHUD::kWhite},
                          {10.f, FPSHUD::kWhite},  {9.99f, FPSHUD::kRed},  {0.f, FPSHUD::kRed}};
    for (const Case& c : cases)
        EXPECT_TRUE(sameColor(FPSHUD::colorFor(c.fps), c.color)) << c.fps;
}

// Frame lengths that are exact in binary, so the interval ends on a known frame.
TEST(FPSHUD, ShowsTheAverageRateOnceEveryIntervalOfScaledTime) {
    struct Case {
        const char* name;
        float timeScale, realDt;
        const char* text;
        int framesPerRefresh;
        eng::Color color;
    };
    // Each row fills half a second of scaled time: 32 x 1/64, 8 x 1/16 and 4 x 1/8. At half speed
    // a frame adds only 1/128, so the same half second takes 64 frames.
    const Case cases[] = {
        {"64 fps", 1.f, 1.f / 64, "64.00 FPS", 32, FPSHUD::kGreen},
        // The time scale cancels out of the rate, but the interval is scaled time.
        {"64 fps at half speed", 0.5f, 1.f / 64, "64.00 FPS", 64, FPSHUD::kGreen},
        {"16 fps", 1.f, 1.f / 16, "16.00 FPS", 8, FPSHUD::kWhite},
        {"8 fps", 1.f, 1.f / 8, "8.00 FPS", 4, FPSHUD::kRed},
    };
    for (const Case& c : cases) {
        Rig r;
        r.w.setTimeScale(c.timeScale);
        // Four intervals in a row must end at N, 2N, 3N and 4N frames, which shows that a refresh
        // starts the next interval without losing or gaining a frame.
        const auto at = r.writes(4 * c.framesPerRefresh, c.realDt);
        ASSERT_EQ(at.size(), 4u) << c.name;
        for (std::size_t k = 0; k < at.size(); ++k)
            EXPECT_EQ(at[k], static_cast<int>(k + 1) * c.framesPerRefresh) << c.name;
        // The call above reports only when the label was written, so one more interval is run to
        // catch the text and color.
        r.run(c.framesPerRefresh, c.realDt);
        EXPECT_EQ(r.lastWritten, c.text) << c.name;
        EXPECT_TRUE(sameColor(r.label->color(), c.color)) << c.name;
    }
}

TEST(FPSHUD, SixtyFramesASecondShowsSixtyInGreenAboutEveryHalfSecond) {
    Rig r;
    // 1/60 is not exact in binary, so an interval may end a frame early or late. Hence at least
    // three refreshes in 120 frames are asked for, and gaps of 30 give or take one.
    const auto at = r.writes(120, 1.f / 60);
    ASSERT_GE(at.size(), 3u);
    for (std::size_t k = 1; k < at.size(); ++k)
        EXPECT_NEAR(at[k] - at[k - 1], 30, 1);
    // One frame more than the nominal 30, so a refresh falls within the run even if the interval
    // ends late.
    r.run(31, 1.f / 60);
    EXPECT_EQ(r.lastWritten, "60.00 FPS");
    EXPECT_TRUE(sameColor(r.label->color(), FPSHUD::kGreen));
}

TEST(FPSHUD, AveragesThePerFrameRatesNotFramesOverTime) {
    // 64 and 32 fps frames in turn: 11 of each fill the interval. The mean of the rates is
    // 48; frames over time would give 42.67.
    Rig r;
    // After 21 frames the interval holds 11/64 + 10/32 = 31/64 s, just short of a half; the 22nd
    // brings it to 33/64 and triggers the refresh.
    for (int i = 0; i < 22; ++i) {
        r.label->setText("-");
        r.frame(i % 2 == 0 ? 1.f / 64 : 1.f / 32);
        if (i < 21) {
            ASSERT_EQ(r.label->text(), "-") << "interval not over at frame " << i + 1;
        }
    }
    EXPECT_EQ(r.label->text(), "48.00 FPS");
}

TEST(FPSHUD, AfterASlowSpellTheNextIntervalShowsOnlyItsOwnFrames) {
    Rig r;
    r.run(8, 1.f / 8); // two slow intervals
    EXPECT_EQ(r.lastWritten, "8.00 FPS");
    EXPECT_TRUE(sameColor(r.label->color(), FPSHUD::kRed));
    // Had the slow frames stayed in the sum, eight rates of 8 and 32 of 64 would average 52.80
    // instead of 64.00.
    r.run(32, 1.f / 64);
    EXPECT_EQ(r.lastWritten, "64.00 FPS");
    EXPECT_TRUE(sameColor(r.label->color(), FPSHUD::kGreen));
}

TEST(FPSHUD, FrozenTimeAddsNothingAndBreaksNothing) {
    Rig r;
    r.run(32, 1.f / 64);
    ASSERT_EQ(r.lastWritten, "64.00 FPS");
    // At scale zero a frame has no scaled length, so there is nothing to divide by for a rate and
    // the interval cannot advance.
    r.w.setTimeScale(0.f);
    r.lastWritten.clear();
    r.run(100, 1.f / 64);
    EXPECT_EQ(r.lastWritten, "") << "no refresh while frozen";
    EXPECT_EQ(r.linesEqualTo("0"), 100u) << "the time scale is logged every frame";
    r.w.setTimeScale(1.f);
    // A single infinite or undefined rate added during the freeze would spoil this average, so a
    // plain 64.00 shows that the sum stayed intact.
    r.run(32, 1.f / 64);
    EXPECT_EQ(r.lastWritten, "64.00 FPS");
}

TEST(FPSHUD, LogsTheTimeScaleEveryFrameWhileShown) {
    Rig r;
    r.run(10, 1.f / 64);
    r.w.setTimeScale(0.5f);
    r.run(7, 1.f / 64);
    EXPECT_EQ(r.linesEqualTo("1"), 10u);
    EXPECT_EQ(r.linesEqualTo("0.5"), 7u);
}

TEST(FPSHUD, HiddenItMeasuresNothingAndItsKeyTogglesIt) {
    Rig r;
    // Hidden before the first step, so even the start of the readout must leave the log empty.
    r.hud->shown = false;
    r.run(64, 1.f / 64);
    EXPECT_FALSE(r.label->enabled()) << "a hidden readout's label is not drawn";
    EXPECT_EQ(r.lastWritten, "");
    EXPECT_TRUE(r.w.log().lines().empty());

    // The toggle and the label's visibility both change within the step that sees the key go down.
    r.frame(1.f / 64, "f3");
    EXPECT_TRUE(r.hud->shown);
    EXPECT_TRUE(r.label->enabled());
    r.run(32, 1.f / 64);
    EXPECT_EQ(r.lastWritten, "64.00 FPS");
    EXPECT_GT(r.linesEqualTo("1"), 30u);

    r.frame(1.f / 64, "f3");
    EXPECT_FALSE(r.hud->shown);
    EXPECT_FALSE(r.label->enabled());
    // The log already holds lines from the shown spell, so its length is taken here and must not
    // grow over 64 more frames, two intervals' worth.
    const std::size_t lines = r.w.log().lines().size();
    r.run(64, 1.f / 64);
    EXPECT_EQ(r.w.log().lines().size(), lines);
}

TEST(FPSHUD, WithoutALabelItSaysSoOnceAndStaysInactive) {
    eng::World w;
    auto& hud = w.create("Bare").add<FPSHUD>();
    // Two seconds is about 120 frames, so a message repeated per frame could not pass for the
    // single one expected.
    w.advanceFor(2.f, 1.f / 60);
    EXPECT_EQ(w.log().count("FPSHUD needs a text label"), 1u);
    EXPECT_FALSE(hud.enabled());
    EXPECT_EQ(w.log().lines().size(), 1u) << "nothing logged per frame";
}

TEST(FPSHUD, OneReadoutForTheRunSurvivesSceneChangesLaterOnesRemoveThemselves) {
    eng::World w;
    w.registerScene("A", [](eng::SceneBuild& b) { readout(b.world(), "FirstReadout"); });
    w.registerScene("B", [](eng::SceneBuild& b) {
        readout(b.world(), "SecondReadout");
        b.world().create("Marker");
    });
    ASSERT_TRUE(w.loadSceneNow("A"));
    w.advanceFor(0.5f, 1.f / 64);
    FPSHUD* first = FPSHUD::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().name(), "FirstReadout");
    eng::Label* firstLabel = first->object().getInChildren<eng::Label>();

    // Going back to A matters as well: its builder makes another object named FirstReadout, so the
    // test compares the pointer rather than the name to know that the original survived.
    for (int round = 0; round < 2; ++round) {
        // The change of scene is only requested here; the frames that follow carry it out.
        w.loadScene("B");
        w.advanceFor(0.1f, 1.f / 64);
        ASSERT_EQ(w.sceneName(), "B");
        EXPECT_NE(w.find("Marker"), nullptr);
        EXPECT_EQ(w.find("SecondReadout"), nullptr) << "the later readout is gone";
        ASSERT_TRUE(FPSHUD::instance.live());
        EXPECT_EQ(FPSHUD::instance.get(), first);
        EXPECT_EQ(w.findAll<FPSHUD>(true).size(), 1u);
        // The first keeps counting in the new scene.
        firstLabel->setText("-");
        // Half a second is 32 frames, one whole interval, so a refresh falls inside it wherever
        // the running interval stood.
        w.advanceFor(0.5f, 1.f / 64);
        EXPECT_EQ(firstLabel->text(), "64.00 FPS");
        w.loadScene("A");
        w.advanceFor(0.1f, 1.f / 64);
        EXPECT_EQ(FPSHUD::instance.get(), first);
        EXPECT_EQ(w.findAll<FPSHUD>(true).size(), 1u);
    }
}

// The game's readout comes with the loading screen, shown, hides and shows again with F3, and
// stays through the menu.
TEST(FPSHUDInTheGame, TheLoadingScreensReadoutShowsUntilF3AndOutlivesTheScreen) {
    eng::World w;
    scenes::registerScenes(w);
    ASSERT_TRUE(w.loadSceneNow("Loading"));
    w.advanceFor(0.2f, 1.f / 64);
    FPSHUD* hud = FPSHUD::instance.get();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->shown);
    EXPECT_FALSE(hud->logTimeScale) << "shown all the time, it keeps the log readable";
    eng::Label* label = hud->object().getInChildren<eng::Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->enabled());

    // Press and release each get a full step, so the second use of this helper is again seen as a
    // key going down.
    auto pressF3 = [&] {
        w.input().beginFrame();
        w.input().setKey("f3", true);
        w.advance(1.f / 64);
        w.input().beginFrame();
        w.input().setKey("f3", false);
        w.advance(1.f / 64);
    };
    pressF3();
    EXPECT_FALSE(hud->shown);
    EXPECT_FALSE(label->enabled());
    pressF3();
    EXPECT_TRUE(hud->shown);
    EXPECT_TRUE(label->enabled());

    // Waits for the loading screen to move on by itself, for at most 600 frames or about 9.4
    // seconds, so that a stuck load fails the assertion below instead of hanging the test.
    for (int i = 0; i < 600 && w.sceneName() == "Loading"; ++i)
        w.advanceFor(1.f / 64, 1.f / 64);
    ASSERT_NE(w.sceneName(), "Loading");
    w.advanceFor(1.f, 1.f / 64);
    EXPECT_EQ(FPSHUD::instance.get(), hud);
    EXPECT_EQ(label->text(), "64.00 FPS");

    // Loading the screen again builds its readout again; the one already running must stay and the
    // newcomer must go.
    ASSERT_TRUE(w.loadSceneNow("Loading"));
    w.advanceFor(0.2f, 1.f / 64);
    EXPECT_EQ(FPSHUD::instance.get(), hud);
    EXPECT_EQ(w.findAll<FPSHUD>(true).size(), 1u);
}
