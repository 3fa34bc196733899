// The power cell and its arrow in a small mission: the player steps into the cell's trigger
// volume, the controller's cell control starts the charge, the charge runs in scaled time,
// the collect control completes the mission. The arrow follows the player and points along
// the ground at the cell.
#include "MissionFixture.h"

#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "kits/Enemy.h"
#include "kits/EnemySpawner.h"
#include "mission/Cell.h"
#include "mission/DirectionManager.h"
#include "physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <cmath>

using missiontest::Fixture;

namespace {

constexpr float kFrame = 0.1f;
const eng::Vec3 kCellAt{20, 0, 30}; // mission 2's player starts at (20, 0, 0)

struct CellRun {
    eng::World w;
    Fixture f;
    eng::Handle<Cell> cell;
    eng::Handle<DirectionManager> arrow;
    eng::Handle<eng::Object> region;
    eng::Handle<kits::EnemySpawner> spawner;

    explicit CellRun(float chargeTime = 120.f) {
        missiontest::registerScenes(w, {}, f, [this, chargeTime](eng::World& w, GameManager& gm) {
            auto& canvas = w.create("CanvasMain");
            auto widget = [&](const char* name) -> eng::Image& {
                auto& o = w.create(name, &canvas);
                o.setActive(false);
                return o.add<eng::Image>();
            };
            gm.CellActivator = &widget("CellActivator");
            gm.CellCollector = &widget("CellCollector");
            auto& hud = w.create("chargingHUD", &canvas);
            hud.setActive(false);
            gm.chargingHUD = &hud;
            gm.ChargeStatus = &w.create("ChargeStatus", &hud).add<eng::Image>();
            auto& prompt = w.create("CollectText", &canvas);
            prompt.setActive(false);
            gm.CollectText = &prompt;

            auto& c = w.create("Cell");
            c.setPosition(kCellAt);
            c.add<physics::BoxCollider>(eng::Vec3(4, 3, 4), eng::Vec3(0, 1.5f, 0)).setTrigger(true);
            c.add<eng::AudioSource>();
            auto& cellScript = c.add<Cell>();
            cellScript.ChargeTime = chargeTime;
            cellScript.CellObj = &w.create("CellObj", &c);
            cellScript.ParticleCharging = &w.create("ParticleCharging", &c);
            cellScript.ParticleActive = &w.create("ParticleActive", &c);
            auto clip = [](const char* name) {
                return std::make_shared<eng::AudioClip>(name, 44100,
                                                        std::vector<float>(4410, 0.f)); // 0.1 s
            };
            cellScript.ChargeClip = clip("Charge");
            cellScript.ChargeLoop = clip("ChargeLoop");
            cellScript.ReadyClip = clip("Ready");
            cellScript.CollectClip = clip("Collect");
            auto& npcs = w.create("CellRegionNPCs");
            auto& sp = npcs.add<kits::EnemySpawner>();
            sp.spawnOnStart = true;
            sp.interval = 1.f;
            sp.count = 100;
            sp.spawnPoints = {{60, 0, 60}};
            sp.shootOnSpawn = false; // a test that wants a fight starts it
            npcs.setActive(false);
            cellScript.CellRegionNPCs = &npcs;
            cell = &cellScript;
            region = &npcs;
            spawner = &sp;

            auto& dm = w.create("DirectionManager");
            auto& d = dm.add<DirectionManager>();
            d.Player = gm.Player;
            auto& a = w.create("ArrowObj", &dm);
            a.setPosition({0, 0, 1});
            d.ArrowObj = &a;
            arrow = &d;
        });
        w.store().setInt("SelectedLevel", 2);
        w.loadSceneNow("Mission");
        run(0.4f);
        f.gm->call("ShowMission", false); // the briefing's start button
        frame();
    }
    void frame(float dt = kFrame) { missiontest::frame(w, dt); }
    void run(float seconds) { missiontest::run(w, seconds, kFrame); }
    void stepPlayerTo(eng::Vec3 p) {
        f.player->setPosition(p);
        run(0.2f); // a few physics steps for the trigger to notice
    }
    GameManager& gm() { return *f.gm; }
    bool shown(const char* name) {
        eng::Object* o = w.find(name);
        return o && o->activeSelf();
    }
    bool arrowShown() { return arrow->ArrowObj && arrow->ArrowObj->activeSelf(); }
};

} // namespace

TEST(PowerCell, ChargesInScaledTimeAndCollectingCompletesTheMission) {
    CellRun r;
    ASSERT_TRUE(r.cell);
    EXPECT_EQ(r.cell->State, CellState::Static);
    EXPECT_FALSE(r.shown("ParticleCharging"));
    EXPECT_FALSE(r.shown("CellActivator"));

    r.stepPlayerTo(kCellAt);
    EXPECT_TRUE(r.shown("CellActivator")) << "standing in the volume offers the start control";

    r.gm().cellActions();
    EXPECT_EQ(r.cell->State, CellState::Activated);
    EXPECT_FALSE(r.shown("CellActivator"));
    EXPECT_TRUE(r.shown("chargingHUD"));
    EXPECT_TRUE(r.shown("ParticleCharging"));
    EXPECT_TRUE(r.region->activeSelf()) << "the region's enemies come out";
    EXPECT_FALSE(r.arrowShown());
    r.frame();
    EXPECT_NEAR(r.gm().ChargeStatus->fillAmount(), 0.f, 0.01f);

    r.run(60.f);
    EXPECT_NEAR(r.gm().ChargeStatus->fillAmount(), 0.5f, 0.01f);
    EXPECT_NEAR(r.cell->timeleft, 60.f, 0.15f);

    // A paused game holds the charge.
    r.w.setTimeScale(0);
    const float held = r.cell->timeleft;
    r.run(5.f);
    EXPECT_FLOAT_EQ(r.cell->timeleft, held);
    r.w.setTimeScale(1);

    r.run(60.5f);
    EXPECT_EQ(r.cell->State, CellState::Charged);
    EXPECT_EQ(r.cell->timeleft, 0.f);
    EXPECT_EQ(r.w.log().count("ActivateCell"), 1u);
    EXPECT_FALSE(r.shown("chargingHUD"));
    EXPECT_FALSE(r.shown("ParticleCharging"));
    EXPECT_TRUE(r.shown("ParticleActive"));
    // Still standing in the volume: the prompt gives way to the collect control.
    EXPECT_TRUE(r.shown("CellCollector"));
    EXPECT_FALSE(r.shown("CollectText"));

    ASSERT_EQ(r.gm().EnemiesKilled, 0);
    r.gm().cellActions();
    EXPECT_EQ(r.cell->State, CellState::Collected);
    EXPECT_EQ(r.w.log().count("CollectCell"), 1u);
    EXPECT_FALSE(r.shown("CellObj"));
    EXPECT_FALSE(r.shown("CellCollector"));
    EXPECT_FALSE(r.region->activeSelf());
    EXPECT_FALSE(r.cell->object().get<physics::Collider>()->enabled())
        << "the volume stops reporting";
    r.run(5.8f);
    EXPECT_EQ(r.w.sceneName(), "Mission");
    r.run(0.4f);
    EXPECT_EQ(r.w.sceneName(), "LevelComplete")
        << "collecting completes the mission 6 s later, kills or not";
}

TEST(PowerCell, ControlsPressedOutsideTheirStateOnlyHideThemselves) {
    CellRun r;
    r.stepPlayerTo(kCellAt);
    r.stepPlayerTo({20, 0, 0}); // out again: the start control stays
    EXPECT_TRUE(r.shown("CellActivator"));
    EXPECT_TRUE(r.arrowShown()) << "leaving before the charge shows the way back";
    r.gm().cellActions();
    EXPECT_EQ(r.cell->State, CellState::Activated) << "pressing it later still starts the charge";

    r.gm().CellActivator->object().setActive(true);
    r.gm().cellActions();
    EXPECT_EQ(r.cell->State, CellState::Activated);
    EXPECT_FALSE(r.shown("CellActivator"));
    EXPECT_NEAR(r.cell->timeleft, 120.f, 0.2f) << "a second press does not restart the charge";
}

TEST(PowerCell, AFrameThatEndsTheChargeNeitherBobsNorTurnsTwice) {
    CellRun r(0.25f);
    r.stepPlayerTo(kCellAt);
    r.gm().cellActions();
    eng::Object& obj = *r.cell->CellObj;
    r.frame(0.1f); // 0.15 s left: spins twice and bobs
    const eng::Vec3 pos = obj.position();
    const float yaw = obj.eulerAngles().y;
    r.frame(0.1f); // 0.05 s left: still charging
    EXPECT_NEAR(obj.eulerAngles().y - yaw, 4.f, 0.05f) << "40 degrees a second while charging";
    const eng::Vec3 pos2 = obj.position();
    const float yaw2 = obj.eulerAngles().y;
    EXPECT_NE(pos2.y, pos.y);
    r.frame(0.1f); // carries the countdown below 0
    EXPECT_EQ(r.cell->State, CellState::Charged);
    EXPECT_EQ(r.cell->timeleft, 0.f);
    EXPECT_NEAR(obj.eulerAngles().y - yaw2, 2.f, 0.05f) << "one turn, not two";
    EXPECT_FLOAT_EQ(obj.position().y, pos2.y) << "no bob in the frame that completes";
}

TEST(PowerCell, SpawnersHoldWhileChargedAndCollectingCallsTheHuntOff) {
    CellRun r(3.f);
    r.stepPlayerTo(kCellAt);
    r.gm().cellActions();
    r.run(2.5f);
    const int before = r.spawner->spawned();
    EXPECT_GE(before, 1) << "the region's spawner works while the cell charges";
    r.run(1.f);
    ASSERT_EQ(r.cell->State, CellState::Charged);
    const int atCharge = r.spawner->spawned();
    r.run(5.f);
    EXPECT_EQ(r.spawner->spawned(), atCharge) << "no soldier spawns while the cell is charged";

    std::vector<kits::Enemy*> soldiers;
    for (auto& h : r.spawner->soldiers())
        if (h) soldiers.push_back(h.get());
    ASSERT_FALSE(soldiers.empty());
    for (kits::Enemy* e : soldiers)
        e->StartShooting();
    r.frame();
    EXPECT_TRUE(soldiers.front()->shooting());
    r.gm().cellActions();
    r.run(2.5f); // past the 2 s renewal of the attack
    for (kits::Enemy* e : soldiers) {
        EXPECT_FALSE(e->huntsPlayer);
        EXPECT_FALSE(e->shooting()) << "the hunt stays off";
    }
}

TEST(DirectionArrow, FollowsThePlayerAndPointsAlongTheGroundAtTheCell) {
    CellRun r;
    ASSERT_TRUE(r.arrow);
    ASSERT_TRUE(r.arrow->Target);
    EXPECT_EQ(r.arrow->Target.get(), &r.cell->object());
    r.f.player->setPosition({20, 0, 10});
    r.frame();
    eng::Object& dm = r.arrow->object();
    EXPECT_NEAR(glm::distance(dm.position(), r.f.player->position()), 0.f, 1e-4f);
    const eng::Vec3 fwd = r.arrow->ArrowObj->forward();
    EXPECT_NEAR(fwd.y, 0.f, 1e-4f) << "level, whatever the height difference";
    const eng::Vec3 toCell = glm::normalize(eng::Vec3(kCellAt.x, 0, kCellAt.z) -
                                            eng::Vec3(dm.position().x, 0, dm.position().z));
    EXPECT_GT(glm::dot(glm::normalize(eng::Vec3(fwd.x, 0, fwd.z)), toCell), 0.999f);

    // The arrow rides above the player's head, as in the game: still level, not tipped toward
    // the manager's height at the player's feet.
    r.arrow->ArrowObj->setLocalPosition({0, 2.2f, 1.5f});
    for (eng::Vec3 at : {eng::Vec3(20, 0, 10), eng::Vec3(24, 0, 26), eng::Vec3(10, 0, 0)}) {
        r.f.player->setPosition(at);
        r.frame();
        EXPECT_NEAR(r.arrow->ArrowObj->forward().y, 0.f, 1e-3f) << at.x << "," << at.z;
    }
}

// The charge's sound: the start plays the charge clip once on the cell's source (not looped);
// when it has ended the loop takes over and keeps looping; the end of the charge stops it and
// the ready clip plays once, at full volume; collecting plays the collect clip once.
TEST(PowerCell, TheChargeSoundsThenLoopsAndTheEndsSoundOnce) {
    CellRun r;
    r.stepPlayerTo(kCellAt);
    r.w.audio().takeEvents();
    r.gm().cellActions();
    auto events = r.w.audio().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, eng::AudioEvent::Kind::Play);
    EXPECT_EQ(events[0].clip, r.cell->ChargeClip);
    EXPECT_FALSE(events[0].loop);
    eng::AudioSource* src = r.cell->ASource.get();
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->clip, r.cell->ChargeClip);
    r.frame(0.02f);
    EXPECT_TRUE(r.w.audio().takeEvents().empty()) << "the charge clip is still playing";
    r.run(0.3f); // the 0.1 s charge clip is over
    events = r.w.audio().takeEvents();
    ASSERT_EQ(events.size(), 1u) << "the loop starts once";
    EXPECT_EQ(events[0].clip, r.cell->ChargeLoop);
    EXPECT_TRUE(events[0].loop);
    r.run(10.f);
    EXPECT_TRUE(r.w.audio().takeEvents().empty()) << "a looping source is not restarted";

    r.run(111.f); // the charge completes
    ASSERT_EQ(r.cell->State, CellState::Charged);
    events = r.w.audio().takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, eng::AudioEvent::Kind::Stop);
    EXPECT_EQ(events[1].kind, eng::AudioEvent::Kind::OneShot);
    EXPECT_EQ(events[1].clip, r.cell->ReadyClip);
    EXPECT_FLOAT_EQ(events[1].volume, 1.f);
    EXPECT_FALSE(src->isPlaying());

    r.gm().cellActions();
    events = r.w.audio().takeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().clip, r.cell->CollectClip);
    EXPECT_FALSE(events.back().loop);
}

// The end of the charge, with the player away from the cell: the arrow shows the way back,
// the charge display goes and the collect prompt comes; nothing else is switched.
TEST(PowerCell, CellReadyShowsTheArrowAndTheCollectPrompt) {
    CellRun r(5.f);
    r.stepPlayerTo(kCellAt);
    r.gm().cellActions();
    ASSERT_EQ(r.cell->State, CellState::Activated);
    r.stepPlayerTo({20, 0, 0}); // walked away while it charges
    EXPECT_FALSE(r.arrowShown()) << "hidden while charging";
    EXPECT_FALSE(r.shown("CollectText"));
    r.run(5.f);
    ASSERT_EQ(r.cell->State, CellState::Charged);
    EXPECT_TRUE(r.arrowShown());
    EXPECT_TRUE(r.shown("CollectText"));
    EXPECT_FALSE(r.shown("chargingHUD"));
    EXPECT_FALSE(r.shown("CellCollector")) << "the collect control waits for the player";
    r.stepPlayerTo(kCellAt);
    EXPECT_TRUE(r.shown("CellCollector"));
    EXPECT_FALSE(r.shown("CollectText"));
}
