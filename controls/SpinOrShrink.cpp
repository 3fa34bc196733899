// The spinners' shared tween: see SpinOrShrink.h.
#include "SpinOrShrink.h"

#include "engine/Object.h"
#include "engine/Tweens.h"
#include "engine/World.h"

namespace {
constexpr float kTurns = 10.f;
constexpr float kSpinSeconds = 50.f;
constexpr float kShrinkSeconds = 2.f;
} // namespace

void spinOrShrink(eng::Object& obj, bool shrink, float direction) {
    eng::Tweens& tweens = obj.world().tweens();
    // Shrinking returns before the spin is started, so direction has no effect here.
    if (shrink) {
        tweens.scaleTo(obj, eng::Vec3(0), kShrinkSeconds).ease(eng::Ease::Linear);
        return;
    }
    // A direction of -1 gives -10 turns; whole turns end each loop at the starting orientation, so
    // the restart shows no jump.
    tweens.rotateBy(obj, eng::Vec3(0, 0, 1), direction * kTurns, kSpinSeconds)
        .ease(eng::Ease::Linear)
        .loop(eng::Loop::Loop);
}
