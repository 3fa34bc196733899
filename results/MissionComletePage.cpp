/*
 * Sends one from-tween for each title and arrow that is set, ending where the element already
 * stands.
 */
#include "MissionComletePage.h"

#include "engine/Tweens.h"
#include "engine/World.h"

namespace {
constexpr float kTime = 1.f;
constexpr float kArrowDelay = 0.2f;
} // namespace

void MissionComletePage::start() {
    eng::Tweens& t = world().tweens();
    constexpr auto curve = eng::Ease::InCubic;
    if (eng::Object* o = Title1.get()) t.moveYFrom(*o, o->position().y + 400, kTime).ease(curve);
    if (eng::Object* o = Title2.get()) t.moveYFrom(*o, o->position().y - 400, kTime).ease(curve);
    // The delay makes the arrows finish at 1.2 seconds, after the titles; an arrow at x 100 starts
    // from -500.
    if (eng::Object* o = Arrow1.get())
        t.moveXFrom(*o, o->position().x - 600, kTime).ease(curve).delay(kArrowDelay);
    if (eng::Object* o = Arrow2.get())
        t.moveXFrom(*o, o->position().x + 600, kTime).ease(curve).delay(kArrowDelay);
}
