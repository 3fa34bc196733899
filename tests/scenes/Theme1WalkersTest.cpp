// The people of "Theme1": each mission's walkers are built as the table says (path, speeds,
// flags, a bomber's marked body and its explosion, the alert list), the five missions show
// every kind between them, and the explosion burst flares with its sound and fades away.
#include "engine/Audio.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "kits/Enemy.h"
#include "kits/FpsPlayer.h"
#include "kits/PathFollower.h"
#include "mission/AlertManager.h"
#include "mission/GameManager.h"
#include "mission/HumanController.h"
#include "physics/Collider.h"
#include "scenes/ExplosionBurst.h"
#include "scenes/Missions.h"
#include "scenes/SceneRegistry.h"
#include "scenes/Sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using Kind = scenes::WalkerPlacement::Kind;

TEST(Theme1Walkers, EachMissionBuildsItsWalkersAsTheTableSays) {
    std::set<Kind> kinds;
    // Missions count from 1 and the table from 0, so mission 1 is entry 0.
    for (int m = 1; m <= 5; ++m) {
        SCOPED_TRACE("mission " + std::to_string(m));
        const scenes::MissionContent& mc =
            scenes::theme1Missions()[static_cast<std::size_t>(m - 1)];
        // Each mission gets a new world, so nothing built for one can be counted in the next. The
        // level number is stored before the load because the scene chooses its mission by it.
        eng::World w;
        scenes::registerScenes(w);
        w.store().setInt("SelectedLevel", m);
        ASSERT_TRUE(w.loadSceneNow("Theme1"));
        GameManager* gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        eng::Object* level = gm->CurLevelObj.get();
        ASSERT_NE(level, nullptr);
        std::vector<HumanController*> walkers;
        level->collectInChildren(walkers, true);
        // The loop below pairs walker i with table row i, so the counts must agree first. It also
        // relies on the walkers being collected in table order.
        ASSERT_EQ(walkers.size(), mc.walkers.size());
        const AlertManager* alerts = level->get<AlertManager>();
        // Soldiers count as hostile from the start, and each walker adds one if its row says so.
        // The total is held against the kill target after the loop.
        int hostiles = static_cast<int>(mc.soldiers.size());
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const scenes::WalkerPlacement& wp = mc.walkers[i];
            const HumanController& h = *walkers[i];
            SCOPED_TRACE(h.object().name());
            kinds.insert(wp.kind);
            hostiles += wp.hostile();
            const auto* mover = h.object().get<kits::PathFollower>();
            const auto* enemy = h.object().get<kits::Enemy>();
            ASSERT_NE(mover, nullptr);
            ASSERT_NE(enemy, nullptr);
            EXPECT_EQ(mover->points, wp.path);
            EXPECT_GE(mover->points.size(), 2u);
            EXPECT_EQ(h.WalkSpeed, wp.walkSpeed);
            EXPECT_EQ(h.RunSpeed, wp.runSpeed);
            EXPECT_EQ(enemy->civilian, wp.kind == Kind::Civilian);
            EXPECT_TRUE(enemy->deathByAnimation) << "its walker takes it away";
            EXPECT_FALSE(enemy->returnsFire);
            // The mission can be lost by a walker reaching the end in two cases, the fleeing
            // target and the bomber; civilians and gunmen must leave this flag off.
            EXPECT_EQ(h.FailOnReached, wp.kind == Kind::Fleeing || wp.kind == Kind::Bomber);
            EXPECT_EQ(h.HumanBomber, wp.kind == Kind::Bomber);
            EXPECT_EQ(h.FindCover, wp.kind == Kind::Gunman);
            ASSERT_NE(enemy->bodyCollider(), nullptr);
            // The part name on the collider is what marks a bomber's body out from the others.
            EXPECT_EQ(enemy->bodyCollider()->part, wp.kind == Kind::Bomber ? "Bomber" : "Body");
            if (wp.kind == Kind::Bomber) {
                // The explosion is built along with the walker but stays inactive until it is
                // needed.
                ASSERT_TRUE(h.Explosion);
                EXPECT_FALSE(h.Explosion->activeSelf());
                EXPECT_NE(h.Explosion->get<scenes::ExplosionBurst>(), nullptr);
            }
            // Objects are compared by address, not by name. The check works both ways: an alerted
            // walker must be in the list and any other must be absent.
            const bool listed =
                std::any_of(alerts->FirstShotAlerts.begin(), alerts->FirstShotAlerts.end(),
                            [&](const auto& o) { return o.get() == &h.object(); });
            EXPECT_EQ(listed, wp.alerted);
        }
        EXPECT_LE(mc.targetKills, hostiles) << "the kill target can be reached";
        for (const auto& wp : mc.walkers)
            if (wp.kind == Kind::Fleeing) {
                // With a fleeing target the kill count must equal the hostiles, not just stay
                // within them. With five soldiers and one fleeing man, a target of 5 could be met
                // while he got away.
                EXPECT_EQ(mc.targetKills, hostiles) << "the fleeing target must be shot";
            }
    }
    // No single mission has to hold all four kinds; the set gathers them over the five.
    EXPECT_EQ(kinds.size(), 4u) << "civilians, a fleeing target, a bomber and gunmen";
}

TEST(Theme1Walkers, ExplosionFlaresWithItsSoundAndFades) {
    eng::World w;
    scenes::addSounds(w.audio());
    auto& player = kits::FpsPlayer::create(w, {0, 0, 8});
    auto& bomber = w.create("Bomber");
    auto& figure = w.create("Humanoid", &bomber);
    auto& boom = w.create("Explosion", &bomber);
    // The object is switched off before the burst is added, so the burst waits for the activation
    // below.
    boom.setActive(false);
    auto& burst = boom.add<scenes::ExplosionBurst>();
    // The figure and the explosion are siblings under the bomber, so hiding the figure leaves the
    // explosion showing.
    burst.blownAway = {&figure};
    w.advance(0.1f);
    // Taking the events empties the queue, so the single event expected later can only come from
    // the burst.
    w.audio().takeEvents();
    boom.setActive(true);
    w.advance(0.1f);
    const auto events = w.audio().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    ASSERT_TRUE(events[0].clip);
    EXPECT_EQ(events[0].clip->name, scenes::sound::explosion);
    EXPECT_FALSE(figure.activeSelf()) << "the bomber is gone in the flash";
    EXPECT_GT(player.shakeLeft(), 0.3f) << "a blast 8 m away jolts the view";
    EXPECT_GT(w.renderSettings().pointLight.intensity, 1.f) << "and lights the street";
    // These pointers are read again after the burst has ended, so its particle systems must
    // outlive the playing.
    const auto systems = burst.systems();
    ASSERT_EQ(systems.size(), 5u) << "flash, fire, smoke, sparks, debris";
    int additive = 0;
    for (auto* ps : systems) {
        EXPECT_GT(ps->liveCount(), 0);
        additive += ps->emitter.blend == eng::ParticleBlend::Additive;
    }
    EXPECT_GE(additive, 2) << "fire and sparks glow";
    float biggest = 0;
    // Ten steps cover the next second. The largest size is kept across every step and system,
    // since particles need not peak at the same moment.
    for (int i = 0; i < 10; ++i) {
        w.advance(0.1f);
        for (auto* ps : systems)
            for (const auto& p : ps->particles())
                biggest = std::max(biggest, ps->sizeOf(p));
    }
    EXPECT_GT(biggest, burst.radius * 0.5f);
    // The count starts at 1.1 because 0.1 s and then ten steps of 0.1 s have passed since the
    // explosion was switched on. It runs to just past the burst's duration.
    for (float t = 1.1f; t < burst.duration + 0.2f; t += 0.1f)
        w.advance(0.1f);
    EXPECT_FALSE(burst.playing());
    for (auto* ps : systems)
        EXPECT_EQ(ps->liveCount(), 0);
    EXPECT_EQ(w.renderSettings().pointLight.intensity, 0.f) << "its light is out";
    // The shake is given two more seconds, as it is not tied to the end of the burst.
    w.advanceFor(2.f);
    EXPECT_EQ(player.shakeLeft(), 0.f) << "the jolt dies away";
}

} // namespace
