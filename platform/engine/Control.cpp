/*
 * Tracks the pointers pressing a control and tints its target graphic to match. Pointer events
 * edit one list of presses, keyed by pointer id, then refresh the tint. Whether input is allowed
 * is worked out afresh from the control's own flag and the groups up the parent chain.
 */
#include "Control.h"

#include "CanvasGroup.h"
#include "Object.h"
#include "Ui.h"
#include "World.h"

#include <algorithm>

namespace eng {

void Control::setInteractable(bool on) {
    interactable_ = on;
    // A pointer still held when the control is enabled again shows no pressed tint until its next
    // down.
    if (!on) presses_.clear();
    if (attached()) refreshLook(groupsAllow());
}

bool Control::isInteractable() const {
    return interactable_ && groupsAllow();
}

bool Control::groupsAllow() const {
    for (const Object* o = ownerOrNull(); o; o = o->parent())
        if (auto* g = o->get<CanvasGroup>(); g && !g->interactable()) return false;
    return true;
}

Graphic* Control::targetGraphic() const {
    // With no explicit target to be had, the lookup repeats on each call, so nothing is cached.
    if (Graphic* g = target_.get()) return g;
    Object* o = ownerOrNull();
    return o ? o->world().ui().graphicOf(*o) : nullptr;
}

bool Control::pressedLook() const {
    return std::any_of(presses_.begin(), presses_.end(), [](const Press& p) { return p.over; });
}

void Control::refreshLook(bool groupsInteractable) {
    Graphic* g = targetGraphic();
    if (!g) return;
    if (!interactable_ || !groupsInteractable)
        g->setTint(tints_.disabled);
    else
        g->setTint(pressedLook() ? tints_.pressed : tints_.normal);
}

void Control::onPointerDown(const PointerEvent& e) {
    if (!isInteractable()) return;
    presses_.push_back({e.pointerId, true});
    refreshLook(groupsAllow());
}

void Control::onPointerUp(const PointerEvent& e) {
    // Not gated on isInteractable(): a press begun before a group was switched off must still
    // leave the list.
    std::erase_if(presses_, [&](const Press& p) { return p.pointerId == e.pointerId; });
    refreshLook(groupsAllow());
}

void Control::onPointerEnter(const PointerEvent& e) {
    // Hovering without a press matches no entry and leaves the look as it was.
    for (auto& p : presses_)
        if (p.pointerId == e.pointerId) p.over = true;
    refreshLook(groupsAllow());
}

void Control::onPointerExit(const PointerEvent& e) {
    for (auto& p : presses_)
        if (p.pointerId == e.pointerId) p.over = false;
    refreshLook(groupsAllow());
}

} // namespace eng
