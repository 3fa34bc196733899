// The touchpad lookup: see TouchControls.h.
#include "TouchControls.h"

#include "Touchpad.h"

#include "engine/World.h"

#include <algorithm>
#include <memory>

namespace kits {

void TouchControls::add(Touchpad& pad) {
    eng::Services& services = pad.world().services();
    TouchControls* controls = services.find<TouchControls>();
    // The first touchpad of a world creates the list, and the world's services take ownership of
    // it.
    if (!controls) controls = &services.adopt(std::make_unique<TouchControls>());
    auto& list = controls->pads_;
    std::erase_if(list, [](const eng::Handle<Touchpad>& h) { return h.empty(); });
    // A touchpad already listed isn't added twice, so it may be enabled repeatedly.
    if (std::none_of(list.begin(), list.end(), [&](const auto& h) { return h.get() == &pad; }))
        list.emplace_back(&pad);
}

void TouchControls::remove(const Touchpad& pad) {
    // The world is reached through the touchpad, so one that isn't attached has to leave before
    // that.
    if (!pad.attached()) return;
    TouchControls* controls = pad.world().services().find<TouchControls>();
    if (!controls) return;
    // Touchpad calls this on disable and again on destroy; the second call finds no match and
    // changes nothing.
    std::erase_if(controls->pads_,
                  [&](const eng::Handle<Touchpad>& h) { return h.empty() || h.get() == &pad; });
}

Touchpad* TouchControls::find(const eng::World& world, std::string_view controller) {
    const TouchControls* controls = world.services().find<TouchControls>();
    if (!controls) return nullptr;
    // The list is in joining order, so of two touchpads sharing a name the one that joined earlier
    // answers. One that is disabled and enabled again goes to the back.
    for (const auto& h : controls->pads_) {
        Touchpad* p = h.get();
        if (!p || !p->attached()) continue;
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
