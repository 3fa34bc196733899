// The missions of the first theme, a city block: each starts at its own stretch of the street.
#include "Missions.h"

namespace scenes {

namespace {
using K = CoverPiece::Kind;
using V = eng::Vec3;
} // namespace

const std::vector<MissionContent>& theme1Missions() {
    static const std::vector<MissionContent> missions = {
        {
            V(0, 0, 0),
            0,
            "A gunman holds the crossing ahead of you. Take him down before he spots you.",
            1,
            {{V(2, 0, 24), 180, true, {}}},
            {{K::Crate, V(-3.5f, 0, 6), 20}, {K::Barrier, V(4.5f, 0, 9), 0}},
        },
        {
            V(-4, 0, 32),
            5,
            "Two hostiles guard the parked cars down the street. Clear them both.",
            2,
            {{V(3, 0, 54), 190, true, {}}, {V(-5, 0, 60), 170, true, {V(-5, 0, 60), V(-1, 0, 60)}}},
            {{K::Car, V(-6, 0, 40), 180}, {K::Sandbags, V(2, 0, 44), 0}},
        },
        {
            V(4, 0, 64),
            -5,
            "A patrol of three is moving between the shops. Stop all of them.",
            3,
            {{V(-2, 0, 86), 180, true, {V(-2, 0, 86), V(2, 0, 86)}},
             {V(4, 0, 91), 200, true, {}},
             {V(0, 0, 97), 180, true, {}}},
            {{K::Barrier, V(-1.5f, 0, 72), 0},
             {K::Barrel, V(7.8f, 0, 70), 0},
             {K::Crate, V(-6, 0, 76), 0}},
        },
        {
            V(0, 0, 96),
            0,
            "Snipers have taken the far end of the block. Three must fall; the rest will run.",
            3,
            {{V(-4, 0, 118), 170, true, {}},
             {V(3, 0, 122), 185, true, {V(3, 0, 122), V(6, 0, 122)}},
             {V(6, 0, 128), 200, true, {}},
             {V(-2, 0, 132), 180, false, {}}},
            {{K::Car, V(5.3f, 0, 104), 0}, {K::Sandbags, V(-3, 0, 106), 0}},
        },
        {
            V(0, 0, -6),
            180,
            "They came in behind the barricade at the south end. Four of them, no civilians near.",
            4,
            {{V(-3, 0, -28), 0, true, {}},
             {V(2, 0, -32), 350, true, {V(2, 0, -32), V(5, 0, -32)}},
             {V(-5, 0, -38), 10, true, {}},
             {V(4, 0, -42), 0, true, {}}},
            {{K::Barrier, V(3.5f, 0, -14), 0},
             {K::Crate, V(-6, 0, -16), 0},
             {K::Barrel, V(-7.8f, 0, -20), 0}},
        },
    };
    return missions;
}

} // namespace scenes
