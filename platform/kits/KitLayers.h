// Collision layers the kit uses, so the player's own shots skip the player's body while the
// enemies' shots still find it.
#pragma once

#include <cstdint>

namespace kits {

inline constexpr std::uint32_t kPlayerLayer = 1u << 1;
// Everything but the player: what the player's weapons and camera see.
inline constexpr std::uint32_t kPlayerShotMask = ~kPlayerLayer;

} // namespace kits
