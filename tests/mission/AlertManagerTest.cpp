// The first-shot alert: the message "FirstShot" on a mission's root object starts the listed
// soldiers shooting and the listed walkers running, and no one else.
#include "WalkerFixture.h"

#include "engine/World.h"
#include "kits/Enemy.h"
#include "kits/FpsPlayer.h"
#include "kits/PathFollower.h"
#include "mission/AlertManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using walkertest::makeWalker;
using walkertest::param;
using walkertest::WalkerSpec;

// Sends "FirstShot" to a level object that carries an AlertManager and checks who reacts, in what
// order, and what is logged for entries that can't. The manager works from two lists of object
// handles: walkers in FirstShotAlerts and soldiers in FirstShotAttackers. Each test fills the
// lists and runs a frame before the message, so the world has settled when it arrives. Effects are
// then read from the soldiers and walkers themselves or from the log.
TEST(AlertManager, FirstShotStartsOnlyTheListedAttackersAndWalkers) {
    eng::World w;
    kits::FpsPlayer::create(w, {0, 0, 0});
    auto& level = w.create("Level1");
    auto& alerts = level.add<AlertManager>();
    kits::Enemy::Setup setup;
    auto& a = kits::Enemy::create(w, {0, 0, 20}, 180, setup, &level);
    auto& b = kits::Enemy::create(w, {3, 0, 20}, 180, setup, &level);
    auto& idle = kits::Enemy::create(w, {-3, 0, 20}, 180, setup, &level);
    WalkerSpec standing;
    standing.name = "Runner";
    standing.civilian = true;
    HumanController& runner = makeWalker(w, &level, standing);
    standing.name = "Bystander";
    standing.start = {4, 0, 10};
    // The bystander gets a path it could walk, so standing still shows that it was left out and
    // not that it had nowhere to go.
    standing.path = {standing.start, eng::Vec3(4, 0, 22)};
    HumanController& bystander = makeWalker(w, &level, standing);
    alerts.FirstShotAttackers = {&a.object(), &b.object()};
    alerts.FirstShotAlerts = {&runner.object()};
    w.advance(0.1f);
    // Nobody may be shooting yet, or the checks after the message would pass without it.
    ASSERT_FALSE(a.shooting());

    level.sendMessage("FirstShot");
    w.advance(0.1f);
    EXPECT_TRUE(a.shooting());
    EXPECT_TRUE(b.shooting());
    EXPECT_FALSE(idle.shooting());
    EXPECT_TRUE(param(runner, "Run"));
    EXPECT_TRUE(runner.SplineMover->moving());
    EXPECT_FLOAT_EQ(runner.SplineMover->speed(), 3.f);
    EXPECT_FALSE(param(bystander, "Run"));
    EXPECT_FALSE(bystander.SplineMover->moving());
    EXPECT_EQ(w.log().count("Run"), 1u);
}

TEST(AlertManager, WalkersRunInListOrderBeforeTheAttackersShoot) {
    eng::World w;
    kits::FpsPlayer::create(w, {0, 0, 0});
    auto& level = w.create("Level1");
    auto& alerts = level.add<AlertManager>();
    // Walkers whose one-point paths make their follower say its name when they run, and an
    // attacker that says so when its turn comes: the log shows the order of the calls.
    for (const char* name : {"Second", "First", "Third"}) {
        WalkerSpec s;
        s.name = name;
        s.path = {s.start};
        alerts.FirstShotAlerts.emplace_back(&makeWalker(w, &level, s).object());
    }
    // A crate has no enemy behaviour, so its turn leaves a log line containing "attacker", which
    // the loop below looks for.
    alerts.FirstShotAttackers = {&w.create("Crate", &level)};
    w.advance(0.1f);
    w.log().clear();
    // The log is read with no frame in between, so the whole alert has to run inside sendMessage.
    level.sendMessage("FirstShot");
    std::vector<std::string> order;
    for (const std::string& line : w.log().lines()) {
        for (const char* name : {"Second", "First", "Third"})
            if (line.find(std::string(name) + " has no path") != std::string::npos)
                order.push_back(name);
        if (line.find("attacker") != std::string::npos) order.push_back("attacker");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Second", "First", "Third", "attacker"}));
}

TEST(AlertManager, ListedObjectsThatAreGoneOrWrongAreLoggedAndSkipped) {
    eng::World w;
    kits::FpsPlayer::create(w, {0, 0, 0});
    auto& level = w.create("Level1");
    auto& alerts = level.add<AlertManager>();
    auto& soldier = kits::Enemy::create(w, {0, 0, 20}, 180, {}, &level);
    auto& crate = w.create("Crate", &level);
    auto& gone = w.create("Gone", &level);
    WalkerSpec spec;
    HumanController& walker = makeWalker(w, &level, spec);
    alerts.FirstShotAttackers = {&crate, &gone, &soldier.object()};
    // The usable walker stands last, behind a destroyed object, one without a HumanController and
    // an empty handle, so it runs only if none of them ends the loop.
    alerts.FirstShotAlerts = {&gone, &crate, eng::Handle<eng::Object>(), &walker.object()};
    // Destroyed after it was listed, so both lists still have an entry for it when the message
    // comes.
    gone.destroy();
    w.advance(0.1f);

    level.sendMessage("FirstShot");
    w.advance(0.1f);
    EXPECT_TRUE(soldier.shooting()) << "the rest of the list still acts";
    // Two entries give this line: the crate, which exists but is no enemy, and the destroyed
    // object.
    EXPECT_EQ(w.log().count("an attacker has no enemy behaviour"), 2u);
    EXPECT_EQ(w.log().count("an alerted walker is gone"), 2u) << "the gone one and the empty entry";
    EXPECT_EQ(w.log().count("Crate has no HumanController"), 1u);
    EXPECT_TRUE(param(walker, "Run")) << "the last walker of the list still runs";
}
