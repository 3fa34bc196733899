// The missions of the first theme, a city block: each starts at its own stretch of the street.
// The civilians' shirts and heights and the cars' paint are fixed here, so the street looks
// the same whatever the world's seed.
#include "Missions.h"

namespace scenes {

namespace {
using K = PropKind;
using V = eng::Vec3;
using C = eng::Color;
using W = WalkerPlacement::Kind;
// The pavements are 0.18 m above the road.
constexpr float kKerb = 0.18f;
// A walk round a stretch of pavement: along the kerb side, back along the shop fronts.
std::vector<V> pavementLoop(float x, float z0, float z1) {
    // The sign of x picks the side of the street, so the return leg lies further from the middle
    // of the road, x = 0, than the outward one. With x = -8.8, s is -1 and the way back runs at
    // -10.4; with x = 8.8 it runs at 10.4. An x of exactly 0 counts as the positive side.
    const float s = x < 0 ? -1.f : 1.f;
    // The corners go round the rectangle in order; swapping two would send the walker across it
    // diagonally. There is no fifth point: the leg back to the first corner comes from the closed
    // flag that the callers set. The walker starts at z0, and z0 may be the larger, so (8.8, 16,
    // 6) sets off from z = 16 towards z = 6.
    return {V(x, kKerb, z0), V(x, kKerb, z1), V(x + s * 1.6f, kKerb, z1),
            V(x + s * 1.6f, kKerb, z0)};
}
} // namespace

// Each mission is filled in by position, so its values must keep the order of MissionContent's
// fields, and a field added in the middle there shifts what follows here. Difficulty and radio
// come last and are left out, which keeps their defaults. The kill target must not exceed the
// soldiers plus hostile walkers unless a cell offers another way to finish: mission 2 has two
// guards and the runner for a target of 3, while mission 4 has six hostiles for a target of 4.
// Each patrol begins at its soldier's own position.
const std::vector<MissionContent>& theme1Missions() {
    // Built on the first call and kept until the program ends, so later calls cost nothing and
    // share the same entries. They are const: a caller that wants to vary a mission has to copy it
    // first.
    static const std::vector<MissionContent> missions = {
        {
            V(0, 0, 0),
            0,
            "A gunman holds the crossing ahead of you. Take him down before he spots you.",
            1,
            {{V(2, 0, 24), 180, true, {}}},
            {{K::Crate, V(-3.5f, 0, 6), 20}, {K::Barrier, V(4.5f, 0, 9), 0}},
            {{W::Civilian, pavementLoop(-8.8f, 4, 18), true, 1, 3, true, C{0.3f, 0.55f, 0.7f, 1},
              1.73075783f},
             {W::Civilian, pavementLoop(8.8f, 16, 6), true, 1, 3, true, C{0.7f, 0.3f, 0.35f, 1},
              1.82312465f}},
            std::nullopt,
            std::nullopt,
        },
        {
            V(-4, 0, 32),
            5,
            "Two hostiles guard the parked cars down the street, and the man they guard will run "
            "at the first shot. Get him before he reaches the far end, then clear the guards.",
            3,
            {{V(3, 0, 54), 190, true, {}}, {V(-5, 0, 60), 170, true, {V(-5, 0, 60), V(-1, 0, 60)}}},
            {{K::Car, V(-6, 0, 40), 180, C{0.799955547f, 0.2f, 0.201478958f, 1}},
             {K::Sandbags, V(2, 0, 44), 0}},
            {{W::Fleeing,
              {V(0.5f, 0, 50), V(1.5f, 0, 58), V(-1, 0, 68), V(0, 0, 82)},
              false,
              0,
              3,
              true},
             {W::Civilian, pavementLoop(8.8f, 34, 46), true, 1, 3, true, C{0.7f, 0.3f, 0.35f, 1},
              1.70328927f}},
            std::nullopt,
            V(-3.5f, 0, 36.5f),
        },
        {
            V(4, 0, 64),
            -5,
            "A patrol of three is moving between the shops, and a bomber waits by the cars. At the "
            "first shot he runs at you. His vest takes body shots: only a head shot stops him.",
            4,
            {{V(-2, 0, 86), 180, true, {V(-2, 0, 86), V(2, 0, 86)}},
             {V(4, 0, 91), 200, true, {}},
             {V(0, 0, 97), 180, true, {}}},
            {{K::Barrier, V(-1.5f, 0, 72), 0},
             {K::Barrel, V(7.8f, 0, 70), 0},
             {K::Crate, V(-6, 0, 76), 0}},
            {{W::Bomber,
              {V(6.6f, 0, 100), V(6.6f, 0, 77), V(4, 0, 70.5f), V(3.5f, 0, 68)},
              false,
              0,
              2,
              true}},
            std::nullopt,
            V(5.8f, 0, 68),
        },
        {
            V(0, 0, 96),
            0,
            "Snipers have taken the far end of the block, and two gunmen will run for cover when "
            "the shooting starts. Four must fall.",
            4,
            {{V(-4, 0, 118), 170, true, {}},
             {V(3, 0, 122), 185, true, {V(3, 0, 122), V(6, 0, 122)}},
             {V(6, 0, 128), 200, true, {}},
             {V(-2, 0, 132), 180, false, {}}},
            {{K::Car, V(5.3f, 0, 104), 0, C{0.411140174f, 0.2f, 0.243718967f, 1}},
             {K::Sandbags, V(-3, 0, 106), 0}},
            {{W::Gunman, {V(-4, 0, 124), V(-5, 0, 115), V(-3, 0, 107)}, false, 0, 4, true},
             {W::Gunman, {V(7, 0, 126), V(7.5f, 0, 115), V(5.3f, 0, 107)}, false, 0, 4, true},
             {W::Civilian, pavementLoop(-8.8f, 98, 108), true, 1, 3, true, C{0.7f, 0.3f, 0.35f, 1},
              1.83685255f}},
            std::nullopt,
            V(-2, 0, 100),
        },
        {
            V(0, 0, -6),
            180,
            "They came in behind the barricade at the south end: four of them, and a fifth will "
            "run for the crates when the shooting starts. Put them all down, or charge the power "
            "cell you are standing on and hold out until you can collect it.",
            5,
            {{V(-3, 0, -28), 0, true, {}},
             {V(2, 0, -32), 350, true, {V(2, 0, -32), V(5, 0, -32)}},
             {V(-5, 0, -38), 10, true, {}},
             {V(4, 0, -42), 0, true, {}}},
            {{K::Barrier, V(3.5f, 0, -14), 0},
             {K::Crate, V(-6, 0, -16), 0},
             {K::Barrel, V(-7.8f, 0, -20), 0}},
            {{W::Gunman, {V(6, 0, -40), V(5, 0, -30), V(-4, 0, -21)}, false, 0, 3, true}},
            CellObjective{V(3, 0, -4.5f), 45.f, {V(-6, 0, -46), V(6, 0, -48)}, 7.f, 4},
            std::nullopt,
        },
    };
    // The reference stays valid after the return because the table is static. Mission 1 is at
    // index 0.
    return missions;
}

} // namespace scenes
