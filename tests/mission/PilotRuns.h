// What the pilot's mission tables check, shared by every set of themes: a win with the
// mission's kill target and nothing wrong in the log, and each way of losing a mission ending
// on the failed page with its own reason.
#pragma once

#include "Pilot.h"
#include "mission/GameManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/ThemeContent.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace pilot {

inline std::string themeOf(int level) {
    return "Theme" + std::to_string((level - 1) / 5 + 1);
}

// The content of mission `level` (1-based) in the registry's theme tables.
inline const scenes::MissionContent& missionOf(int level) {
    const auto& themes = scenes::themeContents();
    const auto theme = static_cast<std::size_t>((level - 1) / 5);
    EXPECT_LT(theme, themes.size()) << "no theme holds mission " << level;
    const scenes::ThemeContent& t = *themes.at(theme);
    return t.missions.at(static_cast<std::size_t>((level - 1) % 5));
}

// Flies mission `level` with the primary `weapon` and expects it won with its kill target.
inline void expectWin(int level, int weapon) {
    const int target = missionOf(level).targetKills;
    Flight f(level, true, themeOf(level), weapon);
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

// Flies a cell mission as the cell's runner and expects it won by the cell, without a kill.
inline void expectCellWin(int level, int weapon) {
    Flight f(level, true, themeOf(level), weapon);
    ASSERT_NE(f.pilot, nullptr);
    f.pilot->cellRunner = true;
    f.fly(150.f);
    EXPECT_EQ(f.w.sceneName(), "LevelComplete");
    EXPECT_EQ(f.w.log().count("CollectCell"), 1u);
    ASSERT_NE(GameManager::instance.record(), nullptr);
    EXPECT_EQ(GameManager::instance.record()->EnemiesKilled, 0);
}

// How a mission is lost, and what the pilot does to lose it that way.
enum class Loss { CivilianShot, FleeingEscapes, BomberGoesOff, DiesTwice };

struct LossCase {
    int level;
    Loss loss;
};

inline std::string lossName(const ::testing::TestParamInfo<LossCase>& info) {
    const char* names[] = {"CivilianShot", "FleeingEscapes", "BomberGoesOff", "DiesTwice"};
    return "Mission" + std::to_string(info.param.level) + names[static_cast<int>(info.param.loss)];
}

// Flies the mission the way `c` says and expects the failed page with that loss's reason.
inline void expectLoss(const LossCase& c, int weapon) {
    Flight f(c.level, c.loss == Loss::CivilianShot || c.loss == Loss::BomberGoesOff,
             themeOf(c.level), weapon);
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

} // namespace pilot
