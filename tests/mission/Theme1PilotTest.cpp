// "Theme1" played through: a test-only pilot sits on the player and does what a player's thumbs
// do — closes the briefing, taps past the first-mission help, turns toward a hostile of the
// mission through the player's input record, and holds the fire control while on target. Like
// a player who read the briefing it takes a fleeing target first, and waits for a bomber to
// come close, then zooms and shoots it in the head; it never aims at a civilian. Each mission
// must end in "LevelComplete" with its kill target in EnemiesKilled and no civilian hit; a
// pilot that never aims must die twice and end in "LevelFailed" with PlayerDead.
#include "controls/InputControl.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "kits/Enemy.h"
#include "kits/FpsPlayer.h"
#include "kits/WeaponInventory.h"
#include "mission/GameManager.h"
#include "mission/HumanController.h"
#include "scenes/Missions.h"
#include "scenes/SceneRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

float wrapDegrees(float a) {
    a = std::fmod(a + 180.f, 360.f);
    if (a < 0) a += 360.f;
    return a - 180.f;
}

class Pilot : public eng::Behaviour {
public:
    bool aims = true;
    int shotsAtSky = 0; // a pilot that does not aim still pulls the trigger once
    // Plays for the power cell instead: never fires, presses the cell controls when they show.
    bool cellRunner = false;

    void update() override {
        eng::World& w = world();
        GameManager* gm = GameManager::instance.get();
        auto* fps = object().get<kits::FpsPlayer>();
        auto* ic = object().get<InputControl>();
        if (!gm || !fps || !ic) return;
        if (gm->MissionObjects && gm->MissionObjects->activeSelf()) {
            gm->call("ShowMission", false); // the briefing's START button
            return;
        }
        if (gm->NewHelp && gm->NewHelp->activeInHierarchy()) return; // the flight taps the screen
        if (gm->SavePopUp && gm->SavePopUp->activeSelf()) {
            if (revives) ++*revives;
            gm->call("AcceptRevive");
            return;
        }
        if (!gm->GameCanvas || !gm->GameCanvas->activeSelf()) return;

        if (cellRunner) {
            auto shown = [](const eng::Handle<eng::Image>& h) {
                return h && h->object().activeInHierarchy();
            };
            if (shown(gm->CellActivator) || shown(gm->CellCollector)) gm->call("cellActions");
            return;
        }
        if (!aims) {
            if (shotsAtSky == 0) {
                ic->call("Fire", true);
                ++shotsAtSky;
            } else {
                ic->call("Fire", false);
            }
            return;
        }
        bool head = false;
        kits::Enemy* target = chooseTarget(*gm, fps->object().position(), head);
        kits::InputRecord* rec = fps->input();
        if (rec->zoomHold != head) ic->call("Zoom"); // the zoom control, for a head shot
        if (!target) {
            ic->call("Fire", false);
            return;
        }
        eng::Object* eye = fps->cameraObject();
        eng::Vec3 from = eye->position();
        eng::Vec3 to = target->object().position() + eng::Vec3(0, head ? 1.69f : 1.3f, 0);
        eng::Vec3 d = to - from;
        float wantYaw = glm::degrees(std::atan2(d.x, d.z));
        float wantPitch = -glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
        float yawErr = wrapDegrees(wantYaw - fps->yaw());
        float pitchErr = wantPitch - fps->pitch();
        // The look axes are rates: a frame turns by rate x sensitivity x scaled frame time x 60.
        float k = fps->effectiveSensitivity() *
                  std::max(w.time().deltaTime * kits::FpsPlayer::kLookRateScale, 1e-3f);
        const float step = 8.f; // degrees a thumb turns the view in one frame, at most
        rec->lookX = std::clamp(yawErr, -step, step) / k;
        rec->lookY = -std::clamp(pitchErr, -step, step) / k;
        // A head is 0.14 m in radius: the sights must sit well inside it.
        const float tolerance =
            head ? 0.45f * glm::degrees(std::atan(0.14f / glm::length(d))) : 1.f;
        bool onTarget = std::abs(yawErr) < tolerance && std::abs(pitchErr) < tolerance;
        // A head shot is one careful shot at a time: the trigger is let go between shots.
        if (head && firedLast_) onTarget = false;
        firedLast_ = head && onTarget;
        ic->call("Fire", onTarget);
        if (gm->curBulletsLeft == 0 && gm->curAmmo > 0) {
            ic->call("Reload", true);
            ic->call("Reload", false);
        }
    }

    int* revives = nullptr; // owned by the test: the pilot goes with its scene

private:
    bool firedLast_ = false;

    // A fleeing target first, then the nearest hostile; a bomber only once it is close
    // enough for a sure head shot (`head` says so).
    static kits::Enemy* chooseTarget(GameManager& gm, eng::Vec3 at, bool& head) {
        head = false;
        eng::Object* level = gm.CurLevelObj.get();
        if (!level) return nullptr;
        std::vector<kits::Enemy*> all;
        level->collectInChildren(all, false);
        kits::Enemy* best = nullptr;
        float bestD = 1e9f;
        for (kits::Enemy* e : all) {
            if (e->dead() || e->civilian) continue;
            const HumanController* walker = e->object().get<HumanController>();
            float dd = glm::distance(e->object().position(), at);
            if (walker && walker->HumanBomber) {
                if (dd > 9.f) continue;
                head = true;
                return e;
            }
            if (walker && walker->FailOnReached) dd -= 1000.f;
            if (dd < bestD) best = e, bestD = dd;
        }
        return best;
    }
};

struct Flight {
    eng::World w;
    Pilot* pilot = nullptr;
    int revives = 0;

    explicit Flight(int level, bool aims) {
        scenes::registerScenes(w);
        w.store().setInt("SelectedLevel", level);
        w.store().setInt("SelWeapon1", 1);
        EXPECT_TRUE(w.loadSceneNow("Theme1"));
        eng::Object* player = w.find("Player");
        EXPECT_NE(player, nullptr);
        if (!player) return;
        pilot = &player->add<Pilot>();
        pilot->aims = aims;
        pilot->revives = &revives;
    }
    // Frames of 1/30 s until the scene changes or the time runs out.
    // Touches are device input, so they go in before the frame as the device's would.
    void fly(float seconds) {
        bool touching = false;
        for (int i = 0; i < static_cast<int>(seconds * 30) && w.sceneName() == "Theme1"; ++i) {
            w.input().beginFrame();
            if (touching) {
                w.input().touchUp(7, {640, 360});
                touching = false;
            } else if (GameManager* gm = GameManager::instance.get();
                       gm && gm->NewHelp && gm->NewHelp->activeSelf()) {
                w.input().touchDown(7, {640, 360});
                touching = true;
            }
            w.advance(1.f / 30.f);
        }
    }
};

} // namespace

class Theme1Missions : public ::testing::TestWithParam<int> {};

TEST_P(Theme1Missions, PilotWinsTheMission) {
    const int mission = GetParam();
    const int target = scenes::theme1Missions()[static_cast<std::size_t>(mission - 1)].targetKills;
    Flight f(mission, true);
    ASSERT_NE(f.pilot, nullptr);
    f.fly(120.f);
    EXPECT_EQ(f.w.sceneName(), "LevelComplete");
    ASSERT_NE(GameManager::instance.record(), nullptr);
    EXPECT_EQ(GameManager::instance.record()->EnemiesKilled, target);
    EXPECT_EQ(GameManager::instance.record()->FailReason, failReason::TimOut);
    EXPECT_EQ(f.w.log().count("EnemyKilled"), static_cast<std::size_t>(target));
}

INSTANTIATE_TEST_SUITE_P(EachMission, Theme1Missions, ::testing::Values(1, 2, 3, 4, 5));

TEST(Theme1Death, PilotThatNeverAimsDiesTwice) {
    // Mission 5: no one there can end the mission but the soldiers.
    Flight f(5, false);
    ASSERT_NE(f.pilot, nullptr);
    f.fly(300.f);
    EXPECT_EQ(f.w.sceneName(), "LevelFailed");
    EXPECT_EQ(f.revives, 1) << "one revive offer, then the final death";
    ASSERT_NE(GameManager::instance.record(), nullptr);
    EXPECT_EQ(GameManager::instance.record()->FailReason, failReason::PlayerDead);
    EXPECT_TRUE(GameManager::instance.record()->PlayerDead);
}

TEST(Theme1Cell, ChargingAndCollectingTheCellWinsMission5WithoutAKill) {
    Flight f(5, true);
    ASSERT_NE(f.pilot, nullptr);
    f.pilot->cellRunner = true;
    f.fly(120.f);
    EXPECT_EQ(f.w.sceneName(), "LevelComplete");
    EXPECT_EQ(f.w.log().count("ActivateCell"), 1u);
    EXPECT_EQ(f.w.log().count("CollectCell"), 1u);
    ASSERT_NE(GameManager::instance.record(), nullptr);
    EXPECT_EQ(GameManager::instance.record()->EnemiesKilled, 0);
    EXPECT_EQ(GameManager::instance.record()->FailReason, failReason::TimOut);
}

TEST(Theme1Load, BuildsInTheBackgroundOverSeveralFrames) {
    eng::World w;
    scenes::registerScenes(w);
    w.store().setInt("SelectedLevel", 4);
    auto load = w.loadSceneAsync("Theme1");
    std::vector<float> seen;
    for (int i = 0; i < 50 && !load->isDone; ++i) {
        w.advance(1.f / 30.f);
        seen.push_back(load->progress);
    }
    ASSERT_TRUE(load->isDone);
    EXPECT_FALSE(load->failed);
    EXPECT_GE(seen.size(), 4u) << "one slice per frame";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(w.sceneName(), "Theme1");
    ASSERT_TRUE(GameManager::instance.live());
    EXPECT_EQ(GameManager::instance->SelectedLevel, 4);
    EXPECT_EQ(GameManager::instance->TargetKills, scenes::theme1Missions()[3].targetKills);
    EXPECT_NE(w.find("LevelCamera"), nullptr);
}
