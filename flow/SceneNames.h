// The names of the game's scenes, the one table that builders, screens and the command line
// use. Theme scenes are "Theme" followed by their number (flow::themeSceneName).
#pragma once

#include <string_view>

namespace flow::scene {
inline constexpr std::string_view menu = "Menu";
inline constexpr std::string_view weaponSelection = "WeaponSelection";
inline constexpr std::string_view levelSelection = "LevelSelection";
inline constexpr std::string_view loading = "Loading";
inline constexpr std::string_view levelComplete = "LevelComplete";
inline constexpr std::string_view levelFailed = "LevelFailed";
// A test bench of the device layer, opened only with --scene.
inline constexpr std::string_view deviceCheck = "DeviceCheck";
// The people and effects of the missions side by side, opened only with --scene.
inline constexpr std::string_view gallery = "Gallery";
// Every weapon's model and icon side by side, opened only with --scene.
inline constexpr std::string_view weaponGallery = "WeaponGallery";
} // namespace flow::scene
