// Stand-in menu page until the front end lands: the way on to the weapon shop (loading page,
// then the shop after 1.5 s) and a button that asks the device to quit.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"

namespace scenes {

class MenuStandIn : public eng::Behaviour {
public:
    MenuStandIn() {
        op("Quit", &MenuStandIn::Quit);
        op("GotoWeaponSel", &MenuStandIn::GotoWeaponSel);
        op("WeaponSel", &MenuStandIn::WeaponSel);
    }
    eng::Handle<eng::Object> LoadingPage;

    void start() override;
    void Quit();
    void GotoWeaponSel();
    void WeaponSel();
};

} // namespace scenes
