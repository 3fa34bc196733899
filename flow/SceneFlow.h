// What the screens share on the road between scenes: the theme scene of a theme number, the
// store search link, and the "show the loading page, then change scene after a delay" step
// that every scene-changing button takes. The scene names are in SceneNames.h.
#pragma once

#include "SceneNames.h"

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"

#include <string>
#include <string_view>

namespace flow {

// Missions a theme scene holds.
inline constexpr int kLevelsPerTheme = 5;

// The publisher whose apps the store search lists.
inline constexpr std::string_view kPublisherName = "LastShotGames";

// "Theme" followed by the theme number in decimal: 2 gives "Theme2".
std::string themeSceneName(int theme);
// Missions come in sets of five, one theme scene a set: levels 1 to 5 are played in theme 1,
// 6 to 10 in theme 2, and so on. 0 for a level below 1, which no theme holds.
int themeOfLevel(int level);
// "market://search?q=pub:" followed directly by the publisher name.
std::string storeSearchLink();

// Shows `loadingPage` at once, then calls `op` of `owner` after `delaySeconds` of scaled time.
// A missing page is a scene error; the delayed change still happens.
void showLoadingPageThen(eng::Behaviour& owner, const eng::Handle<eng::Object>& loadingPage,
                         std::string_view op, float delaySeconds);

} // namespace flow
