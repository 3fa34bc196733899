#include "Rewards.h"

namespace scenes {

// Money grows with every set, and within a set with every mission; the fifth mission of a set
// is the hardest and carries the largest bonus. The harbour, the desert and the mountain base
// (sets 2 to 4) pay enough that a player who clears them can buy the shop's dearer weapons
// along the way: about 4 600 after the harbour (the 3 500 SMG), 10 900 after the desert (the
// 7 000 SMG or the 8 000 sniper rifle), 20 900 after the mountain base (the 12 000 and 15 000
// rifles), before replays.
const std::vector<int>& levelRewards() {
    static const std::vector<int> table = {
        100,  125,  150,  175,  200,  // set 1
        400,  450,  500,  550,  650,  // set 2
        800,  875,  950,  1025, 1150, // set 3
        1300, 1400, 1500, 1600, 1800, // set 4
        1900, 2000, 2100, 2200, 2400, // set 5
        2500, 2600, 2700, 2800, 3000, // set 6
        3100, 3200, 3300, 3400, 3600, // set 7
        3700, 3800, 3900, 4000, 4200, // set 8
    };
    return table;
}

const std::vector<int>& levelBonuses() {
    static const std::vector<int> table = {
        50,  50,  50,  50,  150,  // set 1
        150, 150, 175, 175, 300,  // set 2
        250, 250, 275, 275, 450,  // set 3
        400, 400, 450, 450, 700,  // set 4
        500, 500, 550, 550, 800,  // set 5
        600, 600, 650, 650, 900,  // set 6
        700, 700, 750, 750, 1000, // set 7
        800, 800, 850, 850, 1100, // set 8
    };
    return table;
}

} // namespace scenes
