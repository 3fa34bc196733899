// An on-screen button that is held rather than clicked: it calls its target's by-name
// operation with true when a finger presses it and with false when the last finger holding
// it lifts (or the system cancels the touch), so holding it keeps firing. Several fingers may
// rest on it; a finger that slides off keeps holding it until it lifts, as a thumb that wanders
// off the fire button must not stop the burst. Hiding the button lets go.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/PointerHandler.h"

#include <string>
#include <vector>

namespace scenes {

class HoldButton : public eng::Behaviour, public eng::PointerHandler {
public:
    void bind(eng::Behaviour& target, std::string op);
    // Buttons that drive the same operation (a fire button for each thumb): the release is
    // only sent once none of them is held any more.
    void link(HoldButton& other);
    bool held() const { return !fingers_.empty(); }

    PointerKinds pointerKinds() const override { return Down | Up; }
    void onPointerDown(const eng::PointerEvent& e) override;
    void onPointerUp(const eng::PointerEvent& e) override;
    void onDisable() override;

private:
    void send(bool status);

    eng::Handle<eng::Behaviour> target_;
    std::string op_;
    bool anyLinkedHeld() const;

    std::vector<int> fingers_;
    std::vector<eng::Handle<HoldButton>> linked_;
};

} // namespace scenes
