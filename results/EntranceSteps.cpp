/*
 * Turns a list of handles into one from-tween per live object, each ending at the element's own
 * place or size. The entry's index sets its delay, so the list order is the order of arrival.
 */
#include "EntranceSteps.h"

#include "engine/Log.h"
#include "engine/Tweens.h"
#include "engine/World.h"

#include <cstdio>
#include <string>

namespace results::entrance {

namespace {
std::string positionText(eng::Vec3 p) {
    char buf[96];
    // snprintf cuts the text at 95 characters instead of writing past the buffer.
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return buf;
}
} // namespace

void run(const std::vector<eng::Handle<eng::Object>>& list, const ListStep& how) {
    for (std::size_t k = 0; k < list.size(); ++k) {
        eng::Object* o = list[k].get();
        if (!o) continue; // still counts: the next entry keeps its slot in the stagger
        eng::World& w = o->world();
        // With firstDelay 0.5 and step 0.25, entry 2 starts after 1.0 second, even if entry 1 is
        // empty.
        const float delay = how.firstDelay + float(k) * how.step;
        if (how.logEach) w.log().info(o->name() + " :a: " + positionText(o->localPosition()));
        eng::Tweens::Request r;
        switch (how.motion) {
        case Motion::FromY:
            // An element at y 300 with offset 400 starts from 700; a negative offset starts it
            // lower.
            r = w.tweens().moveYFrom(*o, o->position().y + how.offset, kSlideTime);
            break;
        case Motion::FromX:
            r = w.tweens().moveXFrom(*o, o->position().x + how.offset, kSlideTime);
            break;
        case Motion::ScaleFromZero:
            r = w.tweens().scaleFrom(*o, eng::Vec3(0), kSlideTime);
            break;
        }
        r.delay(delay).ease(how.curve);
    }
}

} // namespace results::entrance
