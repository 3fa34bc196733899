// Stand-in weapon shop until the front end lands: it keeps the first weapon of every kind
// owned and selected, and offers the ways on (level selection in the background, the menu).
#pragma once

#include "engine/Behaviour.h"

namespace scenes {

class WeaponSelectionStandIn : public eng::Behaviour {
public:
    WeaponSelectionStandIn() {
        op("Continue", &WeaponSelectionStandIn::Continue);
        op("GotoMenu", &WeaponSelectionStandIn::GotoMenu);
    }
    void start() override;
    void Continue();
    void GotoMenu();
};

} // namespace scenes
