// The touchpad lookup: see TouchControls.h.
#include "TouchControls.h"

#include "Touchpad.h"

#include "engine/Handle.h"
#include "engine/World.h"

#include <algorithm>
#include <vector>

namespace kits {

namespace {
// Shared by every world in the process; each lookup only takes touchpads of its own world.
std::vector<eng::Handle<Touchpad>>& pads() {
    static std::vector<eng::Handle<Touchpad>> list;
    return list;
}
} // namespace

void TouchControls::add(Touchpad& pad) {
    auto& list = pads();
    std::erase_if(list, [](const eng::Handle<Touchpad>& h) { return h.empty(); });
    if (std::none_of(list.begin(), list.end(), [&](const auto& h) { return h.get() == &pad; }))
        list.emplace_back(&pad);
}

void TouchControls::remove(const Touchpad& pad) {
    std::erase_if(pads(),
                  [&](const eng::Handle<Touchpad>& h) { return h.empty() || h.get() == &pad; });
}

Touchpad* TouchControls::find(const eng::World& world, std::string_view controller) {
    for (const auto& h : pads()) {
        Touchpad* p = h.get();
        if (!p || !p->attached() || &p->world() != &world) continue;
        if (p->controllerName() == controller && p->isActiveAndEnabled()) return p;
    }
    return nullptr;
}

float TouchControls::axis(const eng::World& world, std::string_view controller,
                          std::string_view axisName) {
    Touchpad* p = find(world, controller);
    return p ? p->axis(axisName) : 0.f;
}

} // namespace kits
