// Touch-drag look: see TouchDragControll.h.
#include "TouchDragControll.h"

#include "InputControl.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"
#include "engine/Ui.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace {
// The share of the gap the anchor closes in a frame of dt seconds at `rate` per second: at 60
// frames a second it is rate / 60, the step of a plain rate x dt; other frame times take as
// many 60ths as they last, so the anchor trails the same way in a second at any frame rate and
// the same drag turns the view the same angle.
float trailFactor(float rate, float dt) {
    const float step = std::min(rate / 60.f, 1.f);
    return 1.f - std::pow(1.f - step, std::max(dt, 0.f) * 60.f);
}
} // namespace

void TouchDragControll::start() {
    InputControlComponent = eng::Handle<InputControl>(object().get<InputControl>());
    Dragging = false;
    offsetX = 0;
    offsetY = 0;
}

TouchDragControll::TouchDragControll() {
    setUpdateOrder(kits::kRefinesInputOrder);
}

void TouchDragControll::writeLook(InputControl& bridge, float x, float y) {
    bridge.lookX = writtenX_ = x;
    bridge.lookY = writtenY_ = y;
}

void TouchDragControll::update() {
    InputControl* bridge = InputControlComponent.get();
    if (!bridge) {
        if (!warnedNoBridge_) {
            world().log().error("TouchDragControll: no InputControl on " + object().name());
            warnedNoBridge_ = true;
        }
        return;
    }
    eng::World& w = world();
    const float dt = w.time().deltaTime;
    const float width = float(w.screenWidth());
    const float height = float(w.screenHeight());
    if (width <= 0 || height <= 0) return;

    const bool wasDragging = Dragging;
    if (!Dragging && bridge->mobileControls) writeLook(*bridge, 0, 0);

    const float trail = trailFactor(4.f, dt);
    Y1 += (Y2 - Y1) * trail;
    X1 += (X2 - X1) * trail;

    const auto& touches = w.input().touches();
    if (touches.empty()) {
        Dragging = false;
        fingers_.clear();
    }

    const int half = w.screenWidth() / 2;
    for (const eng::Touch& t : touches) {
        if (!std::isfinite(t.position.x) || !std::isfinite(t.position.y)) {
            if (!warnedBadTouch_) {
                w.log().info("TouchDragControll: dropped a touch position that is not a number");
                warnedBadTouch_ = true;
            }
            continue;
        }
        const bool mine = std::find(fingers_.begin(), fingers_.end(), t.fingerId) != fingers_.end();
        if (t.phase == eng::TouchPhase::Began) {
            if (mine) std::erase(fingers_, t.fingerId); // an id reused without an end
            if (!(t.position.x > float(half)) || !startsLook(t.position)) continue;
            fingers_.push_back(t.fingerId);
        } else if (!mine) {
            continue;
        }
        if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled)
            std::erase(fingers_, t.fingerId);
        if (!(t.position.x > float(half))) continue;
        switch (t.phase) {
        case eng::TouchPhase::Began:
            Dragging = true;
            TouchPos = t.position;
            X1 = X2 = t.position.x / width;
            Y1 = Y2 = t.position.y / height;
            break;
        case eng::TouchPhase::Moved:
            Dragging = true;
            TouchPos = t.position;
            X2 = t.position.x / width;
            Y2 = t.position.y / height;
            offsetX = std::clamp((X2 - X1) * 10.f, -4.f, 4.f);
            offsetY = std::clamp((Y2 - Y1) * 10.f, -4.f, 4.f);
            writeLook(*bridge, offsetX, offsetY);
            break;
        case eng::TouchPhase::Stationary: {
            const float rest = trailFactor(0.05f, dt);
            Y1 += (Y2 - Y1) * rest;
            X1 += (X2 - X1) * rest;
            break;
        }
        case eng::TouchPhase::Ended:
            Dragging = false;
            X1 = X2 = Y1 = Y2 = 0;
            writeLook(*bridge, 0, 0);
            break;
        case eng::TouchPhase::Canceled:
            break;
        }
    }
    // Also through the frame in which the last finger left: the axes clear in the next one.
    if (Dragging || wasDragging) writeLook(*bridge, writtenX_, writtenY_);
}

bool TouchDragControll::startsLook(eng::Vec2 screenPx) {
    eng::Object* hit = world().ui().hitTest(screenPx);
    // Free screen, or a picture that takes no pointer (a label, the crosshair's frame): look.
    // Anything that takes the pointer on the way up to the canvas is a control and keeps it.
    for (eng::Object* o = hit; o; o = o->parent()) {
        for (const auto& h : lookThrough)
            if (h.get() == o) return true;
        if (o->get<eng::PointerHandler>()) return false;
    }
    return true;
}
