// The look settings: a stored speed and invert switch under keys of the game's own, applied to
// the player when a mission starts and at once when changed; a stored speed out of range is
// pulled into range with one log line; and the speed reaches every look source, touch and
// mouse and stick alike, because they all go through the player's look rate.
#include "controls/LookSettings.h"
#include "controls/InputControl.h"

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "kits/FpsPlayer.h"
#include "kits/InputRecord.h"
#include "progress/LookPreferences.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

TEST(LookPreferences, MissingKeysReadAsDefaultsAndOutOfRangeIsClampedOnceWithOneLine) {
    struct Case {
        bool stored;
        int value, read;
        bool logged;
    };
    const Case cases[] = {{false, 0, 100, false}, {true, 60, 60, false},   {true, 900, 300, true},
                          {true, -5, 25, true},   {true, 300, 300, false}, {true, 25, 25, false}};
    for (const Case& c : cases) {
        World w;
        if (c.stored) w.store().setInt(progress::key::lookSensitivity, c.value);
        EXPECT_EQ(progress::lookSensitivity(w.store(), w.log()), c.read) << c.value;
        EXPECT_EQ(progress::lookSensitivity(w.store(), w.log()), c.read) << c.value;
        const auto lines =
            w.log().count("LookSensitivity " + std::to_string(c.value) +
                          " is out of range 25..300; using " + std::to_string(c.read));
        EXPECT_EQ(lines, c.logged ? 1u : 0u) << "one line, then the store holds the clamped value";
    }
    for (int v = 0; v < 400; v += 7) {
        const int up = progress::lookSensitivityStep(v, 1),
                  down = progress::lookSensitivityStep(v, -1);
        EXPECT_GE(up, std::min(v + 1, 300));
        EXPECT_LE(down, std::max(v - 1, 25));
        EXPECT_GE(down, 25);
        EXPECT_LE(up, 300);
    }
    EXPECT_EQ(progress::lookSensitivityStep(100, 1), 125);
    EXPECT_EQ(progress::lookSensitivityStep(100, -1), 80);
}

namespace {
// An on-screen stick held at one place: it writes the bridge's look axes after the bridge's
// own step, as the real sticks do.
struct HeldStick : Behaviour {
    Handle<InputControl> bridge;
    Vec2 at{0};
    HeldStick() { setUpdateOrder(kits::kRefinesInputOrder); }
    void update() override {
        if (auto* b = bridge.get()) b->lookMobile(at);
    }
};

struct LookPlayer : ::testing::Test {
    World w;
    kits::FpsPlayer* fps = nullptr;
    InputControl* bridge = nullptr;
    void start() {
        fps = &kits::FpsPlayer::create(w, {0, 0, 0});
        bridge = &fps->object().add<InputControl>();
        stick = &fps->object().add<HeldStick>();
        stick->bridge = bridge;
        w.advance(1.f / 60);
    }
    HeldStick* stick = nullptr;
    // The yaw and pitch a look rate of (1, 1) turns in half a second.
    Vec2 turn(float x = 1, float y = 1) {
        const float yaw = fps->yaw(), pitch = fps->pitch();
        stick->at = {x, y};
        for (int i = 0; i < 30; ++i)
            w.advance(1.f / 60);
        stick->at = {0, 0};
        w.advance(1.f / 60);
        return {std::remainder(fps->yaw() - yaw, 360.f), fps->pitch() - pitch};
    }
};
} // namespace

TEST_F(LookPlayer, TheStoredSettingsApplyWhenTheMissionStartsAndChangesApplyAtOnce) {
    w.store().setInt(progress::key::lookSensitivity, 50);
    w.store().setInt(progress::key::invertLook, 1);
    start();
    EXPECT_FLOAT_EQ(fps->lookSensitivity, 0.5f);
    EXPECT_TRUE(fps->invertLook);
    const Vec2 slow = turn();
    EXPECT_NEAR(slow.x, 15.f, 0.3f) << "1 x 0.5 x 60 degrees a second for half a second";
    EXPECT_NEAR(slow.y, 15.f, 0.3f) << "inverted: pushing up looks down";

    // The pause panel's control: the change reaches the player at once and is stored.
    auto& panel = w.create("LookSettings");
    auto& look = panel.add<LookSettings>();
    auto& text = w.create("SensitivityText", &panel).add<Label>();
    look.SensitivityText = &text;
    w.advance(1.f / 60);
    EXPECT_EQ(text.text(), "50%");
    look.SensitivityUp();
    look.SensitivityUp();
    EXPECT_EQ(text.text(), "80%");
    EXPECT_EQ(w.store().getInt(progress::key::lookSensitivity), 80);
    look.ToggleInvert();
    EXPECT_EQ(w.store().getInt(progress::key::invertLook), 0);
    const Vec2 faster = turn();
    EXPECT_NEAR(faster.x, 24.f, 0.3f);
    EXPECT_NEAR(faster.y, -24.f, 0.3f) << "no longer inverted";
    for (int i = 0; i < 20; ++i)
        look.SensitivityDown();
    EXPECT_EQ(w.store().getInt(progress::key::lookSensitivity), 25) << "stops at the end";
}

TEST_F(LookPlayer, AnOutOfRangeStoredSpeedIsClampedWithOneLineAndNoSpin) {
    w.store().setInt(progress::key::lookSensitivity, 100000);
    start();
    EXPECT_FLOAT_EQ(fps->lookSensitivity, 3.f);
    EXPECT_EQ(w.log().count("LookSensitivity 100000 is out of range 25..300; using 300"), 1u);
    const Vec2 t = turn(0.1f, 0);
    EXPECT_NEAR(t.x, 9.f, 0.2f);
}
