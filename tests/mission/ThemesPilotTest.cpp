// "Theme2", "Theme3" and "Theme4" played through by the test pilot (Pilot.h): every mission
// from 6 to 20 is won with its kill target and no civilian hit, and lost in each way the
// mission allows — a civilian shot, the fleeing target getting away, the bomber going off, and
// dying twice (the pilot then takes only the fleeing target and the bomber, so nothing but the
// soldiers can end the mission; for the bomber it takes everyone else and leaves him be).
#include "Pilot.h"
#include "mission/GameManager.h"
#include "scenes/Theme2.h"
#include "scenes/Theme3.h"
#include "scenes/Theme4.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string themeOf(int level) {
    return "Theme" + std::to_string((level - 1) / 5 + 1);
}

const scenes::MissionContent& missionOf(int level) {
    const scenes::ThemeContent& t = level <= 10   ? scenes::theme2Content()
                                    : level <= 15 ? scenes::theme3Content()
                                                  : scenes::theme4Content();
    return t.missions[static_cast<std::size_t>((level - 1) % 5)];
}

// The weapon a player would carry by then, bought with the pay of the missions before: the
// Viper SMG from mission 1's pay, the Hornet SMG once the harbour has paid, the Tempest SMG
// once the desert has (places in the shop's list of primaries).
int weaponFor(int level) {
    return level <= 10 ? 1 : level <= 15 ? 5 : 10;
}

} // namespace

class ThemeMissions : public ::testing::TestWithParam<int> {};

TEST_P(ThemeMissions, PilotWinsTheMission) {
    const int level = GetParam();
    const int target = missionOf(level).targetKills;
    pilot::Flight f(level, true, themeOf(level), weaponFor(level));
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

INSTANTIATE_TEST_SUITE_P(Missions6To20, ThemeMissions, ::testing::Range(6, 21));

// How a mission is lost, and what the pilot does to lose it that way.
enum class Loss { CivilianShot, FleeingEscapes, BomberGoesOff, DiesTwice };

struct LossCase {
    int level;
    Loss loss;
};

std::string lossName(const ::testing::TestParamInfo<LossCase>& info) {
    const char* names[] = {"CivilianShot", "FleeingEscapes", "BomberGoesOff", "DiesTwice"};
    return "Mission" + std::to_string(info.param.level) + names[static_cast<int>(info.param.loss)];
}

class ThemeLosses : public ::testing::TestWithParam<LossCase> {};

TEST_P(ThemeLosses, EndsOnTheFailedPageWithItsReason) {
    const LossCase c = GetParam();
    pilot::Flight f(c.level, c.loss == Loss::CivilianShot || c.loss == Loss::BomberGoesOff,
                    themeOf(c.level), weaponFor(c.level));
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
    Missions6To20, ThemeLosses,
    ::testing::Values(
        // Civilians walk in these missions.
        LossCase{6, L::CivilianShot}, LossCase{7, L::CivilianShot}, LossCase{10, L::CivilianShot},
        LossCase{11, L::CivilianShot}, LossCase{12, L::CivilianShot}, LossCase{13, L::CivilianShot},
        LossCase{15, L::CivilianShot}, LossCase{16, L::CivilianShot}, LossCase{17, L::CivilianShot},
        LossCase{20, L::CivilianShot},
        // A fleeing target runs in these.
        LossCase{7, L::FleeingEscapes}, LossCase{12, L::FleeingEscapes},
        LossCase{17, L::FleeingEscapes},
        // A bomber comes in these.
        LossCase{8, L::BomberGoesOff}, LossCase{10, L::BomberGoesOff},
        LossCase{13, L::BomberGoesOff}, LossCase{15, L::BomberGoesOff},
        LossCase{18, L::BomberGoesOff}, LossCase{20, L::BomberGoesOff},
        // Every mission can be lost by dying twice.
        LossCase{6, L::DiesTwice}, LossCase{7, L::DiesTwice}, LossCase{8, L::DiesTwice},
        LossCase{9, L::DiesTwice}, LossCase{10, L::DiesTwice}, LossCase{11, L::DiesTwice},
        LossCase{12, L::DiesTwice}, LossCase{13, L::DiesTwice}, LossCase{14, L::DiesTwice},
        LossCase{15, L::DiesTwice}, LossCase{16, L::DiesTwice}, LossCase{17, L::DiesTwice},
        LossCase{18, L::DiesTwice}, LossCase{19, L::DiesTwice}, LossCase{20, L::DiesTwice}),
    lossName);

// The cell missions are also won by charging and collecting the cell, without a kill.
class ThemeCells : public ::testing::TestWithParam<int> {};

TEST_P(ThemeCells, ChargingAndCollectingTheCellWins) {
    pilot::Flight f(GetParam(), true, themeOf(GetParam()), weaponFor(GetParam()));
    ASSERT_NE(f.pilot, nullptr);
    f.pilot->cellRunner = true;
    f.fly(150.f);
    EXPECT_EQ(f.w.sceneName(), "LevelComplete");
    EXPECT_EQ(f.w.log().count("CollectCell"), 1u);
    ASSERT_NE(GameManager::instance.record(), nullptr);
    EXPECT_EQ(GameManager::instance.record()->EnemiesKilled, 0);
}

INSTANTIATE_TEST_SUITE_P(CellMissions, ThemeCells, ::testing::Values(9, 14, 19));
