// "Theme2", "Theme3" and "Theme4" played through by the test pilot (Pilot.h): every mission
// from 6 to 20 is won with its kill target and no civilian hit, and lost in each way the
// mission allows — a civilian shot, the fleeing target getting away, the bomber going off, and
// dying twice (the pilot then takes only the fleeing target and the bomber, so nothing but the
// soldiers can end the mission; for the bomber it takes everyone else and leaves him be).
#include "PilotRuns.h"

#include <gtest/gtest.h>

#include <string>

using pilot::Loss;
using pilot::LossCase;
using pilot::lossName;

namespace {

// The weapon a player could carry by then, bought with the pay of the missions before, as the
// shop stores it (the chosen primary counting from 1): the Scout Carbine first, the Warden
// Rifle once the harbour has paid, the Ghost Sniper once the desert has.
int weaponFor(int level) {
    return level <= 10 ? 1 : level <= 15 ? 5 : 10;
}

} // namespace

class ThemeMissions : public ::testing::TestWithParam<int> {};

TEST_P(ThemeMissions, PilotWinsTheMission) {
    pilot::expectWin(GetParam(), weaponFor(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Missions6To20, ThemeMissions, ::testing::Range(6, 21));

class ThemeLosses : public ::testing::TestWithParam<LossCase> {};

TEST_P(ThemeLosses, EndsOnTheFailedPageWithItsReason) {
    pilot::expectLoss(GetParam(), weaponFor(GetParam().level));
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
    pilot::expectCellWin(GetParam(), weaponFor(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(CellMissions, ThemeCells, ::testing::Values(9, 14, 19));
