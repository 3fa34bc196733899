// Entrance of a panel's elements: five lists that slide in from above, the left, below and the
// right or grow from nothing, one after another, every time the panel is shown. The springy
// recipe, with long sideways slides.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"

#include <vector>

class Trackstweener : public eng::Behaviour {
public:
    std::vector<eng::Handle<eng::Object>> movefrom_obj;
    std::vector<eng::Handle<eng::Object>> fromLeft_obj;
    std::vector<eng::Handle<eng::Object>> scalefrom_obj;
    std::vector<eng::Handle<eng::Object>> fromRight_obj;
    std::vector<eng::Handle<eng::Object>> fromDown_obj;

    void onEnable() override;

private:
    int val = 800;
};
