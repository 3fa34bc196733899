// A static instance slot: where a behaviour class registers its one live instance so others
// can reach it ("GameManager.instance"). The live test means the object still exists; the
// record itself stays readable after its scene is gone, until the next instance takes the
// slot, because result pages read the last mission's fields after the mission scene closed.
#pragma once

#include "Handle.h"

#include <memory>

namespace eng {

template <class T>
class InstanceSlot {
public:
    // `self` must be a component attached to an object (made with Object::add).
    void take(T& self) {
        keep_ = std::static_pointer_cast<T>(self.shared_from_this());
        live_ = Handle<T>(&self);
    }
    // Empties the slot if `self` holds it.
    void release(const T& self) {
        if (keep_.get() == &self) {
            keep_.reset();
            live_.reset();
        }
    }
    void clear() {
        keep_.reset();
        live_.reset();
    }

    // True while the instance's object exists.
    bool live() const { return static_cast<bool>(live_); }
    // The live instance, or nullptr.
    T* get() const { return live_.get(); }
    T* operator->() const { return live_.operator->(); }
    // The last instance that took the slot, live or not; nullptr if none ever did.
    T* record() const { return keep_.get(); }
    bool holds(const T* p) const { return keep_.get() == p; }

private:
    std::shared_ptr<T> keep_;
    Handle<T> live_;
};

} // namespace eng
