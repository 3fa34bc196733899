// Implemented by anything on an interface element that takes pointer events: widgets
// (buttons, sliders, toggles) and behaviours (the on-screen stick, hold-to-fire buttons, a
// button sound). An event goes to the nearest object, from the element hit upwards, with a
// handler that declares its kind; every such handler on that object gets it.
//
//   class FireButton : public eng::Behaviour, public eng::PointerHandler {
//       PointerKinds pointerKinds() const override { return Down | Up; }
//       void onPointerDown(const eng::PointerEvent&) override { ... }
//       void onPointerUp(const eng::PointerEvent&) override { ... }
//   };
#pragma once

#include "PointerEvent.h"

namespace eng {

class PointerHandler {
public:
    enum PointerKind : unsigned {
        Down = 1u << 0,
        Up = 1u << 1,    // the release (or cancel) of a press that began on this object
        Click = 1u << 2, // down and up on the same element
        BeginDrag = 1u << 3,
        Drag = 1u << 4,
        EndDrag = 1u << 5,
        Enter = 1u << 6, // the pointer came over this object or one of its children
        Exit = 1u << 7,
    };
    using PointerKinds = unsigned;

    virtual ~PointerHandler() = default;

    // The kinds this handler takes. Declared rather than guessed from overrides, so a parent
    // that takes drags still gets them through a child that only takes clicks.
    virtual PointerKinds pointerKinds() const = 0;
    // A handler that must follow the finger from the first pixel (a slider, a stick) returns
    // false; others begin a drag only once the pointer has moved past a small threshold.
    virtual bool usesDragThreshold() const { return true; }

    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
};

} // namespace eng
