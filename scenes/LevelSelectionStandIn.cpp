/*
 * Offers the newest unlocked level: the label names it with its theme, and playing stores the
 * level and theme and leaves the theme's scene name in the shared Loading::LevelToLoad before
 * asking for the loading scene.
 */
#include "LevelSelectionStandIn.h"

#include "engine/World.h"
#include "frontend/Loading.h"
#include "frontend/SceneFlow.h"
#include "progress/ProgressKeys.h"

#include <string>

namespace scenes {

namespace {
// Five levels in a row share a theme: levels 1 to 5 give 1, level 6 gives 2. Integer division
// truncates toward zero, so level 0 also gives 1.
int themeOf(int level) {
    return (level - 1) / 5 + 1;
}
} // namespace

void LevelSelectionStandIn::start() {
    progress::ensureLevelsUnlocked(world().store());
    const int level = progress::levelsUnlocked(world().store());
    if (auto* l = Info.get())
        l->setText("Next mission: " + std::to_string(level) + " (" +
                   flow::themeSceneName(themeOf(level)) + ")");
}

void LevelSelectionStandIn::PlayLevel() {
    eng::SettingsStore& store = world().store();
    const int level = progress::levelsUnlocked(store);
    progress::setSelectedLevel(store, level);
    Loading::LevelToLoad = flow::themeSceneName(themeOf(level));
    world().loadScene(flow::scene::loading);
    // Written after the request on purpose: the request takes effect only at the frame's end.
    progress::setSelectedTheme(store, themeOf(level));
}

void LevelSelectionStandIn::Back() {
    world().loadScene(flow::scene::weaponSelection);
}

} // namespace scenes
