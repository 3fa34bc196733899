// Stand-in level selection until the front end lands: plays the newest unlocked mission
// through the loading scene, or goes back to the weapon shop.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Label.h"

namespace scenes {

class LevelSelectionStandIn : public eng::Behaviour {
public:
    LevelSelectionStandIn() {
        op("PlayLevel", &LevelSelectionStandIn::PlayLevel);
        op("Back", &LevelSelectionStandIn::Back);
    }
    eng::Handle<eng::Label> Info;

    void start() override;
    void PlayLevel();
    void Back();
};

} // namespace scenes
