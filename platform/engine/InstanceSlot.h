// A static instance slot: where a behaviour class registers its one live instance so others
// can reach it ("GameManager.instance"). The live test means the object still exists; the
// record itself stays readable after its scene is gone, until the next instance takes the
// slot, because result pages read the last mission's fields after the mission scene closed.
// To make that safe the slot takes over the component's memory when its object goes.
#pragma once

#include "Component.h"
#include "Handle.h"

namespace eng {

template <class T>
class InstanceSlot {
public:
    InstanceSlot() = default;
    InstanceSlot(const InstanceSlot&) = delete;
    InstanceSlot& operator=(const InstanceSlot&) = delete;
    ~InstanceSlot() { clear(); }

    // `self` must be a component attached to an object (made with Object::add).
    void take(T& self) {
        if (record_ == &self) return;
        clear();
        record_ = &self;
        static_cast<Component&>(self).retained_ = true;
        live_ = Handle<T>(&self);
    }
    // Empties the slot if `self` holds it.
    void release(const T& self) {
        if (record_ == &self) clear();
    }
    void clear() {
        if (record_) {
            Component& c = *record_;
            if (c.owner_)
                c.retained_ = false; // its object owns it again
            else
                Component::release(&c); // its object is gone: the slot owned it
        }
        record_ = nullptr;
        live_.reset();
    }

    // True while the instance's object exists.
    bool live() const { return static_cast<bool>(live_); }
    // The live instance, or nullptr.
    T* get() const { return live_.get(); }
    T* operator->() const { return live_.operator->(); }
    // The last instance that took the slot, live or not; nullptr if none ever did.
    T* record() const { return record_; }
    bool holds(const T* p) const { return record_ == p; }

private:
    T* record_ = nullptr;
    Handle<T> live_;
};

} // namespace eng
