#include "Rewards.h"

namespace scenes {

// Money grows with every set, and within a set with every mission; the fifth mission of a set
// is the hardest and carries the largest bonus.
const std::vector<int>& levelRewards() {
    static const std::vector<int> table = {
        100, 125, 150, 175, 200, // set 1
        200, 225, 250, 275, 300, // set 2
        300, 325, 350, 375, 400, // set 3
        400, 425, 450, 475, 500, // set 4
        500, 525, 550, 575, 600, // set 5
        600, 625, 650, 675, 700, // set 6
        700, 725, 750, 775, 800, // set 7
        800, 825, 850, 875, 900, // set 8
    };
    return table;
}

const std::vector<int>& levelBonuses() {
    static const std::vector<int> table = {
        50,  50,  50,  50,  150, // set 1
        75,  75,  75,  75,  175, // set 2
        100, 100, 100, 100, 200, // set 3
        125, 125, 125, 125, 225, // set 4
        150, 150, 150, 150, 250, // set 5
        175, 175, 175, 175, 275, // set 6
        200, 200, 200, 200, 300, // set 7
        225, 225, 225, 225, 325, // set 8
    };
    return table;
}

} // namespace scenes
