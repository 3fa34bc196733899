// "Theme5" to "Theme8" played through by the test pilot (Pilot.h): every mission from 21 to
// 40 is won with its kill target and no civilian hit, and lost in each way the mission allows
// — a civilian shot, the fleeing target getting away, the bomber going off, and dying twice;
// the missions with a power cell are also won by charging and collecting it. The pilot
// carries the shop's dearest rifle, which the pay of the first four sets buys.
#include "Pilot.h"
#include "mission/GameManager.h"
#include "scenes/Theme5.h"
#include "scenes/Theme6.h"
#include "scenes/Theme7.h"
#include "scenes/Theme8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string themeOf(int level) {
    return "Theme" + std::to_string((level - 1) / 5 + 1);
}

const scenes::MissionContent& missionOf(int level) {
    const scenes::ThemeContent& t = level <= 25   ? scenes::theme5Content()
                                    : level <= 30 ? scenes::theme6Content()
                                    : level <= 35 ? scenes::theme7Content()
                                                  : scenes::theme8Content();
    return t.missions[static_cast<std::size_t>((level - 1) % 5)];
}

// The Titan Battle Rifle: the shop stores the chosen primary counting from 1, and it is the
// 14th and last.
constexpr int kTitan = 14;

} // namespace

class LateMissions : public ::testing::TestWithParam<int> {};

TEST_P(LateMissions, PilotWinsTheMission) {
    const int level = GetParam();
    const int target = missionOf(level).targetKills;
    pilot::Flight f(level, true, themeOf(level), kTitan);
    ASSERT_NE(f.pilot, nullptr);
    f.fly(150.f);
    ASSERT_NE(GameManager::instance.record(), nullptr);
    EXPECT_EQ(f.w.sceneName(), "LevelComplete")
        << "fail reason " << static_cast<int>(GameManager::instance.record()->FailReason)
        << ", bomber went off: " << f.bomberWentOff << ", revives " << f.revives;
    EXPECT_EQ(GameManager::instance.record()->EnemiesKilled, target);
    EXPECT_EQ(GameManager::instance.record()->FailReason, failReason::TimOut);
    EXPECT_EQ(f.w.log().count("EnemyKilled"), static_cast<std::size_t>(target));
    EXPECT_EQ(f.w.log().count("Error:"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pilot21To40, LateMissions, ::testing::Range(21, 41));

namespace {

enum class Loss { CivilianShot, FleeingEscapes, BomberGoesOff, DiesTwice };

struct LossCase {
    int level;
    Loss loss;
};

std::string lossName(const ::testing::TestParamInfo<LossCase>& info) {
    const char* names[] = {"CivilianShot", "FleeingEscapes", "BomberGoesOff", "DiesTwice"};
    return "Mission" + std::to_string(info.param.level) + names[static_cast<int>(info.param.loss)];
}

} // namespace

class LateLosses : public ::testing::TestWithParam<LossCase> {};

TEST_P(LateLosses, EndsOnTheFailedPageWithItsReason) {
    const LossCase c = GetParam();
    pilot::Flight f(c.level, c.loss == Loss::CivilianShot || c.loss == Loss::BomberGoesOff,
                    themeOf(c.level), kTitan);
    ASSERT_NE(f.pilot, nullptr);
    f.pilot->shootsCivilian = c.loss == Loss::CivilianShot;
    f.pilot->sparesBomber = c.loss == Loss::BomberGoesOff;
    if (c.loss == Loss::DiesTwice) {
        f.pilot->aims = true;
        f.pilot->specialOnly = true;
    }
    f.fly(300.f);
    EXPECT_EQ(f.w.sceneName(), "LevelFailed");
    const GameManager* r = GameManager::instance.record();
    ASSERT_NE(r, nullptr);
    switch (c.loss) {
    case Loss::CivilianShot:
        EXPECT_EQ(r->FailReason, failReason::KilledInnocent);
        break;
    case Loss::FleeingEscapes:
        EXPECT_EQ(r->FailReason, failReason::TargetMissed);
        EXPECT_FALSE(f.bomberWentOff);
        break;
    case Loss::BomberGoesOff:
        EXPECT_EQ(r->FailReason, failReason::TargetMissed);
        EXPECT_TRUE(f.bomberWentOff);
        break;
    case Loss::DiesTwice:
        EXPECT_EQ(r->FailReason, failReason::PlayerDead);
        EXPECT_EQ(f.revives, 1) << "one revive offer, then the final death";
        break;
    }
}

using L = Loss;
INSTANTIATE_TEST_SUITE_P(
    Pilot21To40, LateLosses,
    ::testing::Values(
        // Civilians walk in these missions.
        LossCase{21, L::CivilianShot}, LossCase{22, L::CivilianShot}, LossCase{25, L::CivilianShot},
        LossCase{26, L::CivilianShot}, LossCase{27, L::CivilianShot}, LossCase{30, L::CivilianShot},
        LossCase{31, L::CivilianShot}, LossCase{32, L::CivilianShot}, LossCase{35, L::CivilianShot},
        LossCase{36, L::CivilianShot}, LossCase{37, L::CivilianShot}, LossCase{38, L::CivilianShot},
        LossCase{40, L::CivilianShot},
        // A fleeing target runs in these.
        LossCase{22, L::FleeingEscapes}, LossCase{27, L::FleeingEscapes},
        LossCase{32, L::FleeingEscapes}, LossCase{38, L::FleeingEscapes},
        LossCase{40, L::FleeingEscapes},
        // A bomber comes in these.
        LossCase{23, L::BomberGoesOff}, LossCase{25, L::BomberGoesOff},
        LossCase{28, L::BomberGoesOff}, LossCase{30, L::BomberGoesOff},
        LossCase{33, L::BomberGoesOff}, LossCase{35, L::BomberGoesOff},
        LossCase{39, L::BomberGoesOff}, LossCase{40, L::BomberGoesOff},
        // Every mission can be lost by dying twice.
        LossCase{21, L::DiesTwice}, LossCase{22, L::DiesTwice}, LossCase{23, L::DiesTwice},
        LossCase{24, L::DiesTwice}, LossCase{25, L::DiesTwice}, LossCase{26, L::DiesTwice},
        LossCase{27, L::DiesTwice}, LossCase{28, L::DiesTwice}, LossCase{29, L::DiesTwice},
        LossCase{30, L::DiesTwice}, LossCase{31, L::DiesTwice}, LossCase{32, L::DiesTwice},
        LossCase{33, L::DiesTwice}, LossCase{34, L::DiesTwice}, LossCase{35, L::DiesTwice},
        LossCase{36, L::DiesTwice}, LossCase{37, L::DiesTwice}, LossCase{38, L::DiesTwice},
        LossCase{39, L::DiesTwice}, LossCase{40, L::DiesTwice}),
    lossName);

class LateCells : public ::testing::TestWithParam<int> {};

TEST_P(LateCells, ChargingAndCollectingTheCellWins) {
    pilot::Flight f(GetParam(), true, themeOf(GetParam()), kTitan);
    ASSERT_NE(f.pilot, nullptr);
    f.pilot->cellRunner = true;
    f.fly(150.f);
    EXPECT_EQ(f.w.sceneName(), "LevelComplete");
    EXPECT_EQ(f.w.log().count("CollectCell"), 1u);
    ASSERT_NE(GameManager::instance.record(), nullptr);
    EXPECT_EQ(GameManager::instance.record()->EnemiesKilled, 0);
}

INSTANTIATE_TEST_SUITE_P(Pilot21To40, LateCells, ::testing::Values(24, 29, 34, 39, 40));
