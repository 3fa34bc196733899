// What the screens share on the road between scenes: the scene names, the theme scene of a
// theme number, the store search link, and the "show the loading page, then change scene
// after a delay" step that every scene-changing button takes.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"

#include <string>
#include <string_view>

namespace flow {

namespace scene {
inline constexpr std::string_view menu = "Menu";
inline constexpr std::string_view weaponSelection = "WeaponSelection";
inline constexpr std::string_view levelSelection = "LevelSelection";
inline constexpr std::string_view loading = "Loading";
inline constexpr std::string_view levelComplete = "LevelComplete";
inline constexpr std::string_view levelFailed = "LevelFailed";
} // namespace scene

// The publisher whose apps the store search lists.
inline constexpr std::string_view kPublisherName = "LastShotGames";

// "Theme" followed by the theme number in decimal: 2 gives "Theme2".
std::string themeSceneName(int theme);
// "market://search?q=pub:" followed directly by the publisher name.
std::string storeSearchLink();

// Shows `loadingPage` at once, then calls `op` of `owner` after `delaySeconds` of scaled time.
// A missing page is a scene error; the delayed change still happens.
void showLoadingPageThen(eng::Behaviour& owner, const eng::Handle<eng::Object>& loadingPage,
                         std::string_view op, float delaySeconds);

} // namespace flow
