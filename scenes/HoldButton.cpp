// The held button: see HoldButton.h.
#include "HoldButton.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/PointerEvent.h"
#include "engine/World.h"

#include <algorithm>

namespace scenes {

void HoldButton::bind(eng::Behaviour& target, std::string op) {
    target_ = eng::Handle<eng::Behaviour>(&target);
    op_ = std::move(op);
}

// Recorded on both sides, so either button can see the other's fingers. Links are pairwise:
// linking A to B and B to C leaves A unaware of C.
void HoldButton::link(HoldButton& other) {
    if (&other == this) return;
    linked_.emplace_back(&other);
    other.linked_.emplace_back(this);
}

bool HoldButton::anyLinkedHeld() const {
    return std::any_of(linked_.begin(), linked_.end(), [](const eng::Handle<HoldButton>& h) {
        const HoldButton* b = h.get();
        // A linked button that is gone or inactive doesn't count, even if its finger list is not
        // yet empty.
        return b && b->held() && b->isActiveAndEnabled();
    });
}

void HoldButton::onPointerDown(const eng::PointerEvent& e) {
    if (std::find(fingers_.begin(), fingers_.end(), e.pointerId) != fingers_.end()) return;
    // Must be worked out before the finger is added, since afterwards the list is never empty.
    const bool first = fingers_.empty() && !anyLinkedHeld();
    fingers_.push_back(e.pointerId);
    if (first) send(true);
}

void HoldButton::onPointerUp(const eng::PointerEvent& e) {
    auto it = std::find(fingers_.begin(), fingers_.end(), e.pointerId);
    // A finger already dropped by onDisable ends here, so its later lift sends no second false.
    if (it == fingers_.end()) return;
    fingers_.erase(it);
    if (fingers_.empty() && !anyLinkedHeld()) send(false);
}

void HoldButton::onDisable() {
    if (fingers_.empty()) return;
    fingers_.clear();
    if (!anyLinkedHeld()) send(false);
}

void HoldButton::send(bool status) {
    eng::Behaviour* t = target_.get();
    if (t && t->call(op_, status)) return;
    world().log().error("HoldButton " + object().name() + ": no operation " + op_ + " to call");
}

} // namespace scenes
