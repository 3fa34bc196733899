// The rule for objects that live for the whole run (the audio manager, the frame-rate readout):
// the first instance to wake takes its class's slot and survives every scene change; a later
// one, brought by the next scene, switches its object off at once and destroys it.
#pragma once

#include "InstanceSlot.h"
#include "Object.h"
#include "World.h"

namespace eng {

// Call from the wake step. True for the instance that keeps the slot.
template <class T>
bool keepFirstForTheRun(InstanceSlot<T>& slot, T& self) {
    if (slot.live() && slot.get() != &self) {
        // Runs nothing more, not even in the frame before the object goes.
        self.object().setActive(false);
        self.world().destroy(self.object());
        return false;
    }
    slot.take(self);
    self.world().keepAcrossScenes(self.object());
    return true;
}

} // namespace eng
