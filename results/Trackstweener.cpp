/*
 * Hands each of the five lists to the shared entrance runner with its own motion, distance, start
 * time and stagger.
 */
#include "Trackstweener.h"

#include "EntranceSteps.h"

using results::entrance::Motion;

void Trackstweener::onEnable() {
    const auto v = float(val);
    constexpr auto spring = eng::Ease::Spring;
    results::entrance::run(movefrom_obj, {Motion::FromY, v, 0.2f, 0.1f, spring, false});
    results::entrance::run(fromLeft_obj, {Motion::FromX, -1200.f, 0.3f, 0.1f, spring, false});
    results::entrance::run(scalefrom_obj, {Motion::ScaleFromZero, 0.f, 0.5f, 0.1f, spring, false});
    // The sign is flipped, so this list starts from -800, opposite the 800 of the top list.
    results::entrance::run(fromDown_obj, {Motion::FromY, -v, 0.3f, 0.1f, spring, true});
    results::entrance::run(fromRight_obj, {Motion::FromX, 1200.f, 0.3f, 0.2f, spring, false});
}
