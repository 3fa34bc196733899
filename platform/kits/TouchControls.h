// The touch controls' lookup: the axes of an on-screen touchpad by controller name and axis
// name ("Touchpad", "Horizontal"). Each world has its own list, kept as the world's
// TouchControls service: touchpads join while they are enabled in an active object and leave
// when disabled or destroyed; entries are handles, so a touchpad that went with its scene is
// simply skipped. A controller that no live touchpad of this world carries reads 0.
#pragma once

#include "engine/Handle.h"

#include <string_view>
#include <vector>

namespace eng {
class World;
}

namespace kits {

class Touchpad;

class TouchControls : public eng::Tracked {
public:
    static float axis(const eng::World& world, std::string_view controller,
                      std::string_view axisName);
    // The first live, enabled touchpad of the world with that controller name, or nullptr.
    static Touchpad* find(const eng::World& world, std::string_view controller);

    static void add(Touchpad& pad);
    static void remove(const Touchpad& pad);

private:
    std::vector<eng::Handle<Touchpad>> pads_;
};

} // namespace kits
