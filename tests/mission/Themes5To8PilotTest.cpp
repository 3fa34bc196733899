// "Theme5" to "Theme8" played through by the test pilot (Pilot.h): every mission from 21 to
// 40 is won with its kill target and no civilian hit, and lost in each way the mission allows
// — a civilian shot, the fleeing target getting away, the bomber going off, and dying twice;
// the missions with a power cell are also won by charging and collecting it. The pilot
// carries the shop's dearest rifle, which the pay of the first four sets buys.
#include "PilotRuns.h"

#include <gtest/gtest.h>

#include <string>

using pilot::Loss;
using pilot::LossCase;
using pilot::lossName;

namespace {

// The Titan Battle Rifle: the shop stores the chosen primary counting from 1, and it is the
// 14th and last.
constexpr int kTitan = 14;

} // namespace

class LateMissions : public ::testing::TestWithParam<int> {};

TEST_P(LateMissions, PilotWinsTheMission) {
    pilot::expectWin(GetParam(), kTitan);
}

INSTANTIATE_TEST_SUITE_P(Pilot21To40, LateMissions, ::testing::Range(21, 41));

class LateLosses : public ::testing::TestWithParam<LossCase> {};

TEST_P(LateLosses, EndsOnTheFailedPageWithItsReason) {
    pilot::expectLoss(GetParam(), kTitan);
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
    pilot::expectCellWin(GetParam(), kTitan);
}

INSTANTIATE_TEST_SUITE_P(Pilot21To40, LateCells, ::testing::Values(24, 29, 34, 39, 40));
