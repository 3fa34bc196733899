// "Gallery": the people and effects of the missions side by side on a sunny street corner, for
// looking at them (opened only with --scene). Six figures stand in a row, one of each kind of
// person: a civilian, a civilian in a cap, the guarded target, a gunman, a soldier and a
// bomber. Over the first seconds they walk and run on the spot, the soldier aims, the gunman
// flinches from a shot, then the civilian in the cap is shot and crumples, shots raise dust
// and sparks from the wall, and at 2.5 s a blast goes off at the far right.
//
// Time line (scaled seconds): 0.5 the gunman is hit and flinches; 0.8 blood and the fall of
// the civilian in the cap; 1.0 to 2.0 shots into the wall; 2.5 the blast.
#pragma once

#include "engine/SceneBuild.h"

namespace scenes {

void buildGallery(eng::SceneBuild& build);

} // namespace scenes
