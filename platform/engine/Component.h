// Base of everything attached to a scene object: behaviours, widgets, renderers, colliders.
#pragma once

#include "Handle.h"

#include <memory>
#include <string>

namespace eng {

class Object;
class World;

class Component : public Tracked, public std::enable_shared_from_this<Component> {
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
    Object* owner_ = nullptr;
    bool markedForDestroy_ = false;
};

} // namespace eng
