// The first-shot alert: the message "FirstShot" on a mission's root object starts the listed
// soldiers shooting and the listed walkers running, and no one else.
#include "mission/AlertManager.h"
#include "engine/World.h"
#include "kits/Enemy.h"
#include "kits/FpsPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for a walker: records the calls of its "Run" operation.
class RunRecorder : public eng::Behaviour {
public:
    RunRecorder() { op("Run", &RunRecorder::Run); }
    void Run() { ++runs; }
    int runs = 0;
};

} // namespace

TEST(AlertManager, FirstShotStartsOnlyTheListedAttackersAndWalkers) {
    eng::World w;
    kits::FpsPlayer::create(w, {0, 0, 0});
    auto& level = w.create("Level1");
    auto& alerts = level.add<AlertManager>();
    kits::Enemy::Setup setup;
    auto& a = kits::Enemy::create(w, {0, 0, 20}, 180, setup, &level);
    auto& b = kits::Enemy::create(w, {3, 0, 20}, 180, setup, &level);
    auto& idle = kits::Enemy::create(w, {-3, 0, 20}, 180, setup, &level);
    auto& walker = w.create("Walker", &level);
    auto& runner = walker.add<RunRecorder>();
    auto& bystander = w.create("Bystander", &level).add<RunRecorder>();
    alerts.FirstShotAttackers = {&a.object(), &b.object()};
    alerts.FirstShotAlerts = {&walker};
    w.advance(0.1f);
    ASSERT_FALSE(a.shooting());

    level.sendMessage("FirstShot");
    w.advance(0.1f);
    EXPECT_TRUE(a.shooting());
    EXPECT_TRUE(b.shooting());
    EXPECT_FALSE(idle.shooting());
    EXPECT_EQ(runner.runs, 1);
    EXPECT_EQ(bystander.runs, 0);
}

TEST(AlertManager, ListedObjectsThatAreGoneOrWrongAreLoggedAndSkipped) {
    eng::World w;
    kits::FpsPlayer::create(w, {0, 0, 0});
    auto& level = w.create("Level1");
    auto& alerts = level.add<AlertManager>();
    auto& soldier = kits::Enemy::create(w, {0, 0, 20}, 180, {}, &level);
    auto& crate = w.create("Crate", &level);
    auto& gone = w.create("Gone", &level);
    alerts.FirstShotAttackers = {&crate, &gone, &soldier.object()};
    alerts.FirstShotAlerts = {&gone};
    gone.destroy();
    w.advance(0.1f);

    level.sendMessage("FirstShot");
    w.advance(0.1f);
    EXPECT_TRUE(soldier.shooting()) << "the rest of the list still acts";
    EXPECT_EQ(w.log().count("an attacker has no enemy behaviour"), 2u);
    EXPECT_EQ(w.log().count("an alerted walker is gone"), 1u);
}
