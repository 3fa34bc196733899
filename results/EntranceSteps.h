// What the two list tweeners share: one slide or growth per list entry with a staggered delay,
// where an empty entry still takes its place in the stagger.
#pragma once

#include "engine/Ease.h"
#include "engine/Handle.h"
#include "engine/Object.h"

#include <vector>

namespace results::entrance {

enum class Motion { FromY, FromX, ScaleFromZero };

struct ListStep {
    Motion motion = Motion::FromY;
    float offset = 0;     // added to the element's own coordinate for the from-value
    float firstDelay = 0; // of entry 0
    float step = 0;       // between entries
    eng::Ease curve = eng::Ease::Spring;
    bool logEach = false; // the " :a: " line before each tween
};

inline constexpr float kSlideTime = 0.5f;

// The five element lists of both list tweeners, in their declaration order: slide in from
// above, from the left, grow from nothing, from the right, from below.
struct Lists {
    std::vector<eng::Handle<eng::Object>> movefrom_obj;
    std::vector<eng::Handle<eng::Object>> fromLeft_obj;
    std::vector<eng::Handle<eng::Object>> scalefrom_obj;
    std::vector<eng::Handle<eng::Object>> fromRight_obj;
    std::vector<eng::Handle<eng::Object>> fromDown_obj;
};

// Sends one tween per live entry; entry k waits firstDelay + k * step.
void run(const std::vector<eng::Handle<eng::Object>>& list, const ListStep& how);

} // namespace results::entrance
