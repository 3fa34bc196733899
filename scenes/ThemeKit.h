// The theme kit: builds a theme scene from its content table (ThemeContent.h) — the light, the
// street's ground, the rows of buildings, the props, the weather, the five missions with their
// soldiers, walkers, spawners and stations, the player, the mission controller and the mission
// interface — in slices, so the loading screen shows real progress. Tables are checked before
// their scene is registered: each problem is one log line naming the theme, the mission and
// the field; what can be mended is mended (the mission plays), and a theme with a mission that
// cannot be played is not registered, so the level page says it is not available.
#pragma once

#include "ThemeContent.h"

#include "engine/SceneBuild.h"
#include "kits/Humanoid.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Log;
class World;
} // namespace eng

namespace scenes {

// One thing wrong with a table. `mission` counts from 1; 0 is the theme itself.
struct ContentProblem {
    int mission = 0;
    std::string field;
    std::string what;
    bool fatal = false; // the mission cannot be played as the table stands
};

// What is wrong with `content`, in table order. Mends what can be mended in place (a kill
// target above the hostiles placed comes down to them, a walker path of one point becomes a
// standing walker, a cell with no spawn points gets points round the cell).
std::vector<ContentProblem> checkTheme(ThemeContent& content);
// The log line for one problem: "Content Theme2 mission 3 field playerPosition: ...".
std::string describe(const ThemeContent& content, const ContentProblem& p);

// Checks the table, logs each problem, and registers the theme's scene under its name unless a
// mission cannot be played. Returns whether it was registered.
bool registerTheme(eng::World& world, ThemeContent content);

// Queues the slices that build `content`'s scene (already checked).
void buildTheme(eng::SceneBuild& build, std::shared_ptr<const ThemeContent> content);

// Facades for a row `length` metres long: widths and heights taken in turn from the lists,
// colors in turn from a palette of `colors`, every `alternateEvery`-th in the row's alternate
// surface (0: none). Fixed data, so a row looks the same whatever the seed.
std::vector<Facade> facadeCycle(float length, const std::vector<float>& widths,
                                const std::vector<float>& heights, int colors, int alternateEvery);

// A walk round a stretch of raised pavement at `x` (kerb side out, back along the fronts).
std::vector<eng::Vec3> pavementLoop(float x, float z0, float z1, float kerb = 0.18f);

// How a walker of wp's kind is dressed (a civilian's shirt and height drawn from the world's
// generator unless the placement names them): civilians in everyday colors, the guarded
// target in a suit, a bomber in a padded coat and knitted cap, a gunman hooded in black.
kits::Humanoid::Style walkerStyle(eng::World& world, const WalkerPlacement& wp);

// A number in [0, 1) from the world's seeded generator.
float worldRand01(eng::World& world);

} // namespace scenes
