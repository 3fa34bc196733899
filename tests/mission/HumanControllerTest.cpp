// Walkers in a mission: standing, walking or running from the start, running when the first
// shot alerts them, and what the end of the path does for each kind (a fleeing target fails
// the mission at once, a bomber explodes and fails it 2 s later, a gunman opens fire, anyone
// else goes on); deaths through the kit's damage, a bomber's body and head, the 5 s removal,
// and walkers whose scene data is incomplete.
#include "MissionFixture.h"
#include "WalkerFixture.h"

#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "kits/FpsPlayer.h"
#include "kits/InputRecord.h"
#include "kits/Weapon.h"
#include "kits/WeaponInventory.h"

#include <gtest/gtest.h>

#include <cmath>

using walkertest::makeWalker;
using walkertest::param;
using walkertest::WalkerSpec;

namespace {

// Every run here counts in these steps: run(4.8f) is 48 frames. Waits are checked a little before
// and after their due time, so rounding in one frame cannot decide a test.
constexpr float kFrame = 0.1f;

// Input as the game's bridge would leave it.
struct TestInput : eng::Component, kits::InputRecord {};

// One walker in a mission of its own. The handles are filled while the scene is being built and
// read empty once their object is destroyed or the scene is replaced, so tests that run that far
// check them before use.
struct WalkerRun {
    eng::World w;
    missiontest::Fixture f;
    eng::Handle<HumanController> walker;
    eng::Handle<kits::Enemy> enemy;
    eng::Handle<eng::Object> explosion;

    // With alertList false the walker stays out of FirstShotAlerts, so the level's list no longer
    // names it for the first shot.
    explicit WalkerRun(const WalkerSpec& spec, bool alertList = true) {
        missiontest::FixtureOptions opts;
        // Far from the last kill, so deaths by animation are not left to the bullet camera.
        opts.targetKills = {5, 5, 5, 5, 5};
        // spec and alertList are copied because the registered builder stays in the world after
        // the constructor's arguments are gone. The handles and the fixture are reached by
        // reference, so a WalkerRun must stay where it was constructed.
        missiontest::registerScenes(
            w, opts, f, [&, spec, alertList](eng::World& world, GameManager& gm) {
                eng::Object* level = gm.Levels[0].get();
                HumanController& h = makeWalker(world, level, spec);
                walker = &h;
                enemy = h.object().get<kits::Enemy>();
                explosion = h.Explosion;
                if (alertList)
                    level->get<AlertManager>()->FirstShotAlerts.emplace_back(&h.object());
            });
        // The level number has to be in the store before the load. Level 1 goes with Levels[0],
        // where the builder puts the walker.
        w.store().setInt("SelectedLevel", 1);
        w.loadSceneNow("Mission");
        // One frame passes before any test code runs, so a walker that moves from the start has
        // already had 0.1 s when a test takes over.
        frame();
    }
    void frame() { missiontest::frame(w, kFrame); }
    void run(float seconds) { missiontest::run(w, seconds, kFrame); }
    // Sends the message straight to the current level, so a walker can be alerted without a weapon
    // being fired.
    void firstShot() { GameManager::instance->CurLevelObj->sendMessage("FirstShot"); }
    // Goes through the walker's handle, so call it only while the walker exists: not after its
    // removal or a change of scene.
    float z() const { return walker->object().position().z; }
    // Read through the instance's record because the tests need the fail reason and the kills
    // after LevelFailed has replaced the mission scene.
    GameManager& record() { return *GameManager::instance.record(); }
};

enum class Kind { Civilian, Plain, Fleeing, Bomber, Gunman };

// A bomber is a fleeing target with one more flag: both set failOnReached, and only bomber tells
// them apart. Plain sets no flag at all.
WalkerSpec specOf(Kind kind, int walkSpeed, int runSpeed) {
    WalkerSpec s;
    s.walkSpeed = walkSpeed;
    s.runSpeed = runSpeed;
    s.civilian = kind == Kind::Civilian;
    s.failOnReached = kind == Kind::Fleeing || kind == Kind::Bomber;
    s.bomber = kind == Kind::Bomber;
    s.findCover = kind == Kind::Gunman;
    return s;
}

} // namespace

// The path is 12 m. Frames of 0.1 s: the first shot at 0.5 s, the pace is measured between
// 1 s and 2 s, a kill (through the kit's damage) at 2.5 s, and the run lasts 15 s.
TEST(HumanControllerStates, EachKindFromTheStartToTheEndOfItsPath) {
    // The three flags after pace are the animation parameters expected at 2 s. reached counts the
    // "Reached" lines in the log, and kills is what the mission's record credits, which is not the
    // same as deaths.
    struct Case {
        const char* name;
        Kind kind;
        int walkSpeed, runSpeed;
        bool alerted, killed;
        float pace; // metres per second between 1 s and 2 s
        bool run, walk, firstIdleDone;
        const char* scene;
        failReason reason;
        std::size_t reached;
        bool shoots, explodes;
        int kills;
    };
    const auto Mission = "Mission", Failed = "LevelFailed";
    // TimOut is what the record holds while nothing has failed, so each row that ends in "Mission"
    // expects it.
    const auto TimOut = failReason::TimOut, Missed = failReason::TargetMissed;
    // The slowest rows still fit in the run: at 1 m/s the 12 m take about 12 s, and a bomber's 2 s
    // delay then ends near 14 s. The killed rows are hit well short of the end: at 3 m/s from 0.5
    // s a target has covered about 6 m by 2.5 s.
    const Case cases[] = {
        {"civilian standing", Kind::Civilian, 0, 3, false, false, 0, false, false, false, Mission,
         TimOut, 0, false, false, 0},
        {"civilian alerted runs", Kind::Civilian, 0, 3, true, false, 3, true, false, false, Mission,
         TimOut, 1, false, false, 0},
        {"civilian walking, shot", Kind::Civilian, 1, 3, false, true, 1, false, true, false, Failed,
         failReason::KilledInnocent, 0, false, false, 0},
        {"plain walker walks and goes on", Kind::Plain, 1, 3, false, false, 1, false, true, false,
         Mission, TimOut, 1, false, false, 0},
        {"walk speed 3 runs at the run speed", Kind::Plain, 3, 4, false, false, 4, true, false,
         false, Mission, TimOut, 1, false, false, 0},
        {"fleeing target escapes", Kind::Fleeing, 0, 3, true, false, 3, true, false, false, Failed,
         Missed, 1, false, false, 0},
        {"fleeing target never alerted", Kind::Fleeing, 0, 3, false, false, 0, false, false, false,
         Mission, TimOut, 0, false, false, 0},
        {"fleeing target shot on the way", Kind::Fleeing, 0, 3, true, true, 3, true, false, false,
         Mission, TimOut, 0, false, false, 1},
        {"bomber walks to the end", Kind::Bomber, 1, 2, false, false, 1, false, true, false, Failed,
         Missed, 1, false, true, 0},
        {"bomber shot on the way", Kind::Bomber, 1, 2, true, true, 2, true, false, false, Mission,
         TimOut, 0, false, false, 1},
        {"gunman alerted takes cover and shoots", Kind::Gunman, 0, 3, true, false, 3, true, false,
         true, Mission, TimOut, 1, true, false, 0},
        {"gunman never alerted", Kind::Gunman, 0, 3, false, false, 0, false, false, false, Mission,
         TimOut, 0, false, false, 0},
        {"gunman walking to cover", Kind::Gunman, 1, 3, false, false, 1, false, true, true, Mission,
         TimOut, 1, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkerRun r(specOf(c.kind, c.walkSpeed, c.runSpeed));
        ASSERT_TRUE(r.walker);
        bool shot = false, exploded = false;
        float z1 = 0, zKilled = 0;
        // Events are applied before the frame with their number, and readings are taken after it.
        // The positions after frames 10 and 20 are exactly 1 s apart, so their difference is the
        // pace without any division.
        for (int i = 1; i <= 150; ++i) {
            if (i == 5 && c.alerted) r.firstShot();
            if (i == 25 && c.killed) r.enemy->applyDamage(1000);
            r.frame();
            if (i == 10) z1 = r.z();
            if (i == 20) {
                EXPECT_NEAR(r.z() - z1, c.pace, 0.02f);
                EXPECT_EQ(param(*r.walker, "Run"), c.run);
                EXPECT_EQ(param(*r.walker, "Walk"), c.walk);
                EXPECT_EQ(param(*r.walker, "FirstIdleDone"), c.firstIdleDone);
            }
            // One frame after the kill the animation flags must be down. The position noted here
            // is compared at frame 40, 1.4 s later and well before the 5 s removal, to show that
            // the body does not slide on.
            if (i == 26 && c.killed) {
                EXPECT_TRUE(r.walker->isDead());
                EXPECT_FALSE(param(*r.walker, "Run") || param(*r.walker, "Walk"));
                zKilled = r.z();
            }
            if (i == 40 && c.killed && r.walker) {
                EXPECT_FLOAT_EQ(r.z(), zKilled) << "stopped";
            }
            // Both are gathered in each frame because they cannot be read at the end: once
            // LevelFailed loads, the enemy and the explosion are gone and their handles read
            // empty.
            if (auto* e = r.enemy.get()) shot = shot || e->shooting();
            if (auto* x = r.explosion.get()) exploded = exploded || x->activeSelf();
        }
        EXPECT_EQ(r.w.sceneName(), c.scene);
        EXPECT_EQ(r.record().FailReason, c.reason);
        EXPECT_EQ(r.w.log().count("Reached"), c.reached);
        EXPECT_EQ(shot, c.shoots);
        EXPECT_EQ(exploded, c.explodes);
        EXPECT_EQ(r.record().EnemiesKilled, c.kills);
        // A civilian's death is logged as "EnemyKilled" too, though its row expects 0 kills in the
        // record, so this check looks at killed and not at kills.
        if (c.killed) {
            EXPECT_EQ(r.w.log().count("EnemyKilled"), 1u);
        }
    }
}

// A walk speed of 3 makes the target run from the start, so no alert is needed. 12 m at 3 m/s take
// about 4 s, well inside the 100 frames.
TEST(HumanControllerEnd, FleeingTargetFailsInTheFrameItArrives) {
    WalkerSpec s = specOf(Kind::Fleeing, 3, 3);
    WalkerRun r(s);
    // The loop ends right after the frame that logs the arrival. No further frame runs before the
    // scene is checked, so even a delay of one frame would show.
    for (int i = 0; i < 100 && r.w.log().count("Reached") == 0; ++i) {
        r.frame();
        if (r.w.log().count("Reached") == 0) {
            EXPECT_EQ(r.w.sceneName(), "Mission");
        }
    }
    ASSERT_EQ(r.w.log().count("Reached"), 1u);
    EXPECT_EQ(r.w.sceneName(), "LevelFailed") << "no delay after the arrival";
    EXPECT_EQ(r.record().FailReason, failReason::TargetMissed);
}

// Die is called directly and not through damage, so the mission stays open here, while the
// civilian shot in the table above fails it.
TEST(HumanControllerDeath, ObjectGoesFiveSecondsOfScaledTimeLater) {
    WalkerRun r(specOf(Kind::Civilian, 1, 3));
    eng::Handle<eng::Object> o(&r.walker->object());
    r.walker->Die();
    r.walker->Die(); // a second report of the same death
    r.w.setTimeScale(0.f);
    r.run(10.f);
    EXPECT_TRUE(o) << "frozen time holds the removal";
    r.w.setTimeScale(1.f);
    // 4.8 s and then 0.3 s put the checks on both sides of the 5 s. The 10 frozen seconds before
    // them must count for nothing.
    r.run(4.8f);
    EXPECT_TRUE(o);
    r.run(0.3f);
    EXPECT_FALSE(o);
    EXPECT_EQ(r.w.sceneName(), "Mission");
}

// The gunman stands at first, so the log holds no "Run" line before its death. Both ways to start
// it are tried afterwards: a direct call and the first shot's message.
TEST(HumanControllerDeath, RunAfterDeathChangesNothing) {
    WalkerRun r(specOf(Kind::Gunman, 0, 3));
    r.walker->Die();
    r.frame();
    const float z = r.z();
    r.walker->Run();
    r.firstShot();
    r.run(2.f);
    EXPECT_FLOAT_EQ(r.z(), z);
    EXPECT_FALSE(param(*r.walker, "Run"));
    EXPECT_FALSE(param(*r.walker, "FirstIdleDone"));
    EXPECT_EQ(r.w.log().count("Run"), 0u);
    EXPECT_FALSE(r.walker->SplineMover->moving());
}

TEST(HumanControllerExplode, FailureComesTwoSecondsLaterFromTheControllerEvenWhenFrozen) {
    WalkerRun r(specOf(Kind::Bomber, 0, 3));
    r.walker->Explode();
    EXPECT_TRUE(r.explosion->activeSelf());
    EXPECT_TRUE(r.walker->isDead());
    // The reason is recorded at once, while the change of scene waits for the delay.
    EXPECT_EQ(r.record().FailReason, failReason::TargetMissed);
    // The walker going early does not take the failure with it.
    r.walker->object().destroy();
    // The delay counts scaled time: 5 frozen seconds leave the mission open, then 1.9 s are too
    // few and 2.1 s are enough.
    r.w.setTimeScale(0.f);
    r.run(5.f);
    EXPECT_EQ(r.w.sceneName(), "Mission");
    r.w.setTimeScale(1.f);
    r.run(1.9f);
    EXPECT_EQ(r.w.sceneName(), "Mission");
    r.run(0.2f);
    EXPECT_EQ(r.w.sceneName(), "LevelFailed");
    EXPECT_EQ(r.record().FailReason, failReason::TargetMissed);
}

// The player's own shot, through the kit: a bomber's body sets it off, its head kills it.
TEST(HumanControllerBomber, BodyShotExplodesHeadShotKills) {
    struct Case {
        const char* name;
        float aimHeight; // above the bomber's feet
        bool explodes;
        int kills;
        const char* sceneAfter3s;
    };
    const Case cases[] = {
        {"body", 1.0f, true, 0, "LevelFailed"},
        {"head", 1.69f, false, 1, "Mission"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkerSpec s = specOf(Kind::Bomber, 0, 3);
        s.start = {10, 0, 10}; // straight ahead of the player at (10, 0, 0)
        s.path = {s.start, eng::Vec3(10, 0, 30)};
        WalkerRun r(s);
        kits::FpsPlayer* fps = r.f.player->get<kits::FpsPlayer>();
        auto& in = r.f.player->add<TestInput>();
        auto* inv = r.f.player->get<kits::WeaponInventory>();
        // A weapon that goes where it points and kills with one head shot.
        for (int i = 0; i < 4; ++i)
            if (auto* slot = inv->slot(i)) {
                slot->spec.spread = 0;
                slot->spec.recoil = 0;
                slot->spec.damage = 100;
            }
        // Gives the player time to have a weapon in hand; the next check stops the test if none
        // was selected.
        r.run(1.f);
        ASSERT_GT(inv->currentWeaponIndex(), 0);
        const eng::Vec3 eye = fps->cameraObject()->position();
        const eng::Vec3 d = r.walker->object().position() + eng::Vec3(0, c.aimHeight, 0) - eye;
        // Yaw 0 looks along +z, and a positive pitch looks down, hence the minus sign: a target
        // below the eye has a negative d.y.
        fps->setLook(glm::degrees(std::atan2(d.x, d.z)),
                     -glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z))));
        // The trigger is held for one frame only, and the explosion must show in that same frame.
        in.fireHold = true;
        r.frame();
        in.fireHold = false;
        bool exploded = r.explosion && r.explosion->activeSelf();
        EXPECT_EQ(exploded, c.explodes);
        // Counts by text among the canvas's direct children. The fixture's own pop-up label starts
        // with an empty text, so it is not counted.
        std::size_t popped = 0;
        for (auto& ch : r.f.gm->CanvasMain->children())
            if (auto* l = ch->get<eng::Label>(); l && l->text() == "Must shoot Head!") ++popped;
        EXPECT_EQ(popped, c.explodes ? 1u : 0u);
        // Longer than the 2 s between an explosion and the failed page.
        r.run(3.f);
        EXPECT_EQ(r.w.sceneName(), c.sceneAfter3s);
        EXPECT_EQ(r.record().EnemiesKilled, c.kills);
    }
}

// A fleeing kind is used because an arrival would fail the mission, so staying in "Mission" also
// shows that the broken path never counts as reached.
TEST(HumanControllerBadData, MissingPathPiecesLogOneLineAndTheWalkerStands) {
    struct Case {
        const char* name;
        bool follower;
        std::vector<eng::Vec3> path;
        const char* line;
    };
    const Case cases[] = {
        {"no path follower", false, {}, "has no path follower"},
        {"no way points", true, {}, "has no path of two or more points"},
        {"one way point", true, {eng::Vec3(0, 0, 10)}, "has no path of two or more points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkerSpec s = specOf(Kind::Fleeing, 1, 3);
        s.pathFollower = c.follower;
        s.path = c.path;
        WalkerRun r(s);
        r.run(1.f);
        r.firstShot();
        r.run(3.f);
        // Walking at the start and running after the alert both need the path, yet the log may
        // name the problem only once.
        EXPECT_EQ(r.w.log().count(c.line), 1u);
        EXPECT_NEAR(r.z(), 10.f, 1e-4f);
        EXPECT_TRUE(param(*r.walker, "Run")) << "alerted all the same";
        EXPECT_EQ(r.w.sceneName(), "Mission");
    }
}
