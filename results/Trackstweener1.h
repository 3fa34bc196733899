// Entrance of a panel's elements, the decelerating recipe: shorter slides, the left list
// carrying on the top list's stagger, and grown elements that overshoot. Same lists as
// Trackstweener; replayed every time the panel is shown.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"

#include <vector>

class Trackstweener1 : public eng::Behaviour {
public:
    std::vector<eng::Handle<eng::Object>> movefrom_obj;
    std::vector<eng::Handle<eng::Object>> fromLeft_obj;
    std::vector<eng::Handle<eng::Object>> scalefrom_obj;
    std::vector<eng::Handle<eng::Object>> fromRight_obj;
    std::vector<eng::Handle<eng::Object>> fromDown_obj;

    void onEnable() override;

private:
    int val = 500;
};
