// Switching a scene object on or off through a handle that the scene may have left empty (or
// whose target is gone): an empty handle is skipped, so a missing piece of interface never
// cuts a step short. A widget's or behaviour's handle switches the object it sits on.
#pragma once

#include "Component.h"
#include "Handle.h"
#include "Object.h"

#include <type_traits>

namespace eng {

inline void setActive(const Handle<Object>& h, bool on) {
    if (Object* o = h.get()) o->setActive(on);
}

template <class C>
requires std::is_base_of_v<Component, C>
void setActive(const Handle<C>& h, bool on) {
    if (C* c = h.get(); c && c->attached()) c->object().setActive(on);
}

} // namespace eng
