// The menu-card picture of each theme on the level page: a wide painting of the place, made of
// the interface's flat pictures (rectangles, circles, gradients), that stands behind a level
// set's buttons so the set reads as the place its missions are played in.
#pragma once

#include "engine/Math.h"

#include <string>

namespace eng {
class Object;
class World;
} // namespace eng

namespace scenes {

// The card's size in canvas units; its centre is the parent's centre.
inline constexpr eng::Vec2 kThemeCardSize{1400, 400};

// The place a theme is set in, as the card's caption names it ("THE HARBOUR AT DUSK"); empty
// for a theme without a card.
std::string themePlaceName(int theme);

// Paints theme `theme`'s card as the child "Card" of `parent` and returns it. A theme without
// a painting of its own gets a plain dark card.
eng::Object& themeCard(eng::World& w, eng::Object& parent, int theme);

} // namespace scenes
