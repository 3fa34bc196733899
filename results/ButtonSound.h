// Put on an interface button: plays its sound the moment a pointer goes down on it.
#pragma once

#include "engine/Behaviour.h"
#include "engine/PointerHandler.h"

class ButtonSound : public eng::Behaviour, public eng::PointerHandler {
public:
    int sound = 0;

    PointerKinds pointerKinds() const override { return Down; }
    void onPointerDown(const eng::PointerEvent& e) override;
};
