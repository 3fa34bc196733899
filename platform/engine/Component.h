// Base of everything attached to a scene object: behaviours, widgets, renderers, colliders.
// Components are allocated from one pool and owned by their object; an instance slot may take
// over a component when its object goes (see InstanceSlot.h).
#pragma once

#include "Handle.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

class Object;
class World;
class Behaviour;
template <class T>
class InstanceSlot;

// The process-wide pool that components are allocated from (main thread only). It is never
// freed: an instance slot may hold a component after its world is gone.
void* allocateComponent(std::size_t size);
void releaseComponentMemory(void* mem, std::size_t size);

class Component : public Tracked {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The owner; throws EmptyHandleError once the component has been destroyed.
    Object& object() const;
    World& world() const;
    bool attached() const { return owner_ != nullptr; }
    Object* ownerOrNull() const { return owner_; }

    // Readable name of the concrete class, for log lines ("GameManager").
    std::string typeName() const;

    // Deferred destruction of this component alone, at the end of the frame.
    void destroy();

protected:
    // Called once the component is attached to its object (the object's world is set).
    virtual void onAttach() {}
    // Called when the component is destroyed, with its object still reachable.
    virtual void onDetach() {}
    // Activity of the owning object in the hierarchy changed.
    virtual void onHierarchyActiveChanged(bool /*active*/) {}

private:
    friend class Object;
    friend class World;
    friend class SceneDirector;
    friend class Behaviour;
    template <class T>
    friend class InstanceSlot;

    template <class T, class... Args>
    static T* allocate(Args&&... args) {
        static_assert(sizeof(T) < 65536 && alignof(T) <= alignof(std::max_align_t));
        void* mem = allocateComponent(sizeof(T));
        T* c;
        try {
            c = new (mem) T(std::forward<Args>(args)...);
        } catch (...) {
            releaseComponentMemory(mem, sizeof(T));
            throw;
        }
        c->allocSize_ = static_cast<std::uint16_t>(sizeof(T));
        return c;
    }
    // Destroys and returns the memory of a component nobody owns any more.
    static void release(Component* c);

    // Packed so that a behaviour stays small: the per-frame pass walks thousands of them.
    Object* owner_ = nullptr;
    std::uint16_t allocSize_ = 0;
    bool markedForDestroy_ : 1 = false;
    bool retained_ : 1 = false; // an instance slot keeps it past its object
    // Behaviour state (unused by other components).
    bool running_ : 1 = false; // woken, started, enabled and active: gets per-frame steps
    bool enabled_ : 1 = true;
    bool woken_ : 1 = false;
    bool started_ : 1 = false;
    bool enabledNotified_ : 1 = false; // onEnable delivered and not yet matched by onDisable
    bool queuedForStart_ : 1 = false;
    bool dead_ : 1 = false;     // destroyed; removed from the world's lists this frame
    std::int32_t runSlot_ = -1; // index in the world's list of running behaviours
};

} // namespace eng
