// A tap, for tests that drive a scene's interface: a press and a release on the centre of the
// named object, as a finger or the mouse would give them.
#pragma once

#include "engine/Object.h"
#include "engine/Ui.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>

namespace testutil {

inline void tapOn(eng::World& world, const std::string& path, int finger = 3) {
    eng::Object* o = world.find(path);
    ASSERT_NE(o, nullptr) << path;
    auto c = world.ui().screenCenterOf(*o);
    ASSERT_TRUE(c) << path;
    world.ui().pointerDown(finger, *c);
    world.ui().pointerUp(finger, *c);
}

} // namespace testutil
