/*
 * Runs the same five entrance lists as its springy sibling, but works out the left list's start
 * from the length of the top list.
 */
#include "Trackstweener1.h"

#include "EntranceSteps.h"

using results::entrance::Motion;

void Trackstweener1::onEnable() {
    const auto v = float(val);
    constexpr auto expo = eng::Ease::OutExpo;
    results::entrance::run(movefrom_obj, {Motion::FromY, v, 0.2f, 0.1f, expo, false});
    // The left list goes on with the top list's stagger instead of starting its own.
    const float leftStart = 0.2f + 0.1f * float(movefrom_obj.size());
    // Three entries in the top list give a start of 0.2 + 0.1 * 3 = 0.5; an empty one gives 0.2.
    results::entrance::run(fromLeft_obj, {Motion::FromX, -v, leftStart, 0.1f, expo, false});
    results::entrance::run(scalefrom_obj,
                           {Motion::ScaleFromZero, 0.f, 0.8f, 0.1f, eng::Ease::OutBack, false});
    results::entrance::run(fromDown_obj, {Motion::FromY, -v, 0.6f, 0.1f, expo, true});
    results::entrance::run(fromRight_obj, {Motion::FromX, 1000.f, 0.6f, 0.2f, expo, false});
}
