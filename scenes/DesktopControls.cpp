// Desktop devices playing the touch controls' part: see DesktopControls.h.
#include "DesktopControls.h"

#include "controls/InputControl.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace scenes {

namespace {
// Sticks rest a little off centre; below this they count as released.
constexpr float kDeadZone = 0.15f;
float dead(float v) {
    return std::abs(v) < kDeadZone ? 0.f : v;
}
} // namespace

void DesktopControls::start() {
    bridge_ = eng::Handle<InputControl>(object().get<InputControl>());
}

bool DesktopControls::mouseLookOn() const {
    return toggled_ || (attached() && world().input().getButton("Mouse Look"));
}

void DesktopControls::update() {
    InputControl* bridge = bridge_.get();
    if (!bridge) return;
    const eng::Input& in = world().input();

    if (in.getButtonDown("Toggle Mouse Look")) toggled_ = !toggled_;

    eng::Vec2 walk(bridge->moveXButton, bridge->moveYButton);
    walk *= in.getButton("Sprint") ? 1.f : walkAxis;
    walk += eng::Vec2(dead(in.rawAxis("pad left x")), dead(in.rawAxis("pad left y")));
    if (walk != eng::Vec2(0)) bridge->moveMobile(glm::clamp(walk, eng::Vec2(-1.f), eng::Vec2(1.f)));

    eng::Vec2 look(dead(in.rawAxis("pad right x")), dead(in.rawAxis("pad right y")));
    look *= stickLook;
    if (mouseLookOn()) {
        // Mouse travel is a distance and the look axes are rates: divide by the frame's length
        // in 60ths of a second so a sweep of the mouse turns as far at every frame rate.
        const float dt = world().time().unscaledDeltaTime;
        const float frames = dt > 0.f ? dt * 60.f : 1.f;
        look += eng::Vec2(in.rawAxis("mouse x"), in.rawAxis("mouse y")) * (mouseLook / frames);
    }
    if (look != eng::Vec2(0)) bridge->lookMobile(look);

    // Only the changes are passed on, so an on-screen button held meanwhile keeps its say.
    const bool fire = in.getButton("Fire");
    if (fire != firing_) bridge->Fire(fire);
    firing_ = fire;
    const bool reload = in.getButton("Reload");
    if (reload != reloading_) bridge->Reload(reload);
    reloading_ = reload;
    if (in.getButtonDown("Zoom")) bridge->ZoomBtn();
}

} // namespace scenes
