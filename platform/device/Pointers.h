// A touch as the game sees it reaches two places at once: the input state (touches with
// phases, read by behaviours) and the interface (pointer events, read by widgets). Device
// events and script events both come through here so the two never disagree.
#pragma once

#include "engine/Input.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace dev {

inline void pointerDown(eng::World& w, int id, eng::Vec2 px) {
    w.input().touchDown(id, px);
    w.ui().pointerDown(id, px);
}
inline void pointerMove(eng::World& w, int id, eng::Vec2 px) {
    w.input().touchMove(id, px);
    w.ui().pointerMove(id, px);
}
inline void pointerUp(eng::World& w, int id, eng::Vec2 px) {
    w.input().touchUp(id, px);
    w.ui().pointerUp(id, px);
}
inline void pointerCancel(eng::World& w, int id) {
    w.input().touchCancel(id);
    w.ui().pointerCancel(id);
}

} // namespace dev
