// The money the level complete page pays: a reward and a bonus for each mission, entry k - 1
// for mission k, one entry for each of the 8 sets of 5 missions.
#pragma once

#include <vector>

namespace scenes {

inline constexpr int kMissionCount = 40;

const std::vector<int>& levelRewards();
const std::vector<int>& levelBonuses();

} // namespace scenes
