/*
 * Makes two passes over ScaleObjs: one stops running tweens and zeroes the scale, the next queues
 * the growth with a delay that climbs only when UseDealy is set.
 */
#include "UIScaleEffect.h"

#include "engine/Tweens.h"
#include "engine/World.h"

namespace {
constexpr float kGrowTime = 0.3f;
constexpr float kFirstDelay = 0.2f;
constexpr float kStagger = 0.1f;
} // namespace

void UIScaleEffect::onEnable() {
    eng::World& w = world();
    if (AllChilds) {
        // Refilled at each showing, so children added or removed since the last one are accounted
        // for and none is listed twice.
        ScaleObjs.clear();
        for (const auto& child : object().children())
            ScaleObjs.emplace_back(child.get());
    }
    // Every element is back at zero before any grows, so a replay mid-growth starts clean.
    for (const auto& h : ScaleObjs) {
        if (eng::Object* o = h.get()) {
            w.tweens().stop(*o);
            o->setLocalScale(eng::Vec3(0));
        }
    }
    float delay = kFirstDelay;
    for (const auto& h : ScaleObjs) {
        eng::Object* o = h.get();
        if (!o) continue;
        w.tweens().scaleTo(*o, eng::Vec3(1), kGrowTime).ease(eng::Ease::OutBack).delay(delay);
        // Dead handles are skipped above and use up no slot: the third live element waits 0.2 + 2
        // * 0.1 = 0.4 s.
        if (UseDealy) delay += kStagger;
    }
}
