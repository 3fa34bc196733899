// Grows a group of elements (or every direct child of its object) from nothing to full size
// each time the object is shown, together or one after another; a replay restarts from zero.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"

#include <vector>

class UIScaleEffect : public eng::Behaviour {
public:
    std::vector<eng::Handle<eng::Object>> ScaleObjs;
    bool UseDealy = false;
    bool AllChilds = false;

    void onEnable() override;
};
