// The mission's on-screen controls: see MissionControls.h. Positions are canvas units from
// the corner each control is anchored to (the reference canvas is 1280 x 720).
#include "MissionControls.h"

#include "DesktopControls.h"
#include "HoldButton.h"
#include "WidgetBuild.h"

#include "controls/InputControl.h"
#include "controls/TouchDragControll.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "kits/Joystick.h"
#include "kits/OnScreenStick.h"
#include "mission/GameManager.h"

namespace controls {

namespace ui = scenes::widgets;

namespace {

const eng::Color kButton{0.15f, 0.17f, 0.2f, 0.75f};
const eng::Color kFire{0.7f, 0.16f, 0.12f, 0.8f};

eng::Object& holdButton(eng::World& w, eng::Object& parent, const char* name, eng::Anchors a,
                        eng::Vec2 at, eng::Vec2 size, eng::Color colour, InputControl& bridge,
                        const char* op, const char* caption) {
    auto& img = ui::image(w, parent, name, a, at, size, colour, "circle");
    img.setRounded(true);
    img.object().add<scenes::HoldButton>().bind(bridge, op);
    ui::label(w, img.object(), "Text", eng::Anchors::stretch(), {0, 0}, {0, 0}, caption,
              size.y * 0.22f)
        .setBold(true);
    return img.object();
}

} // namespace

MissionControls buildMissionControls(eng::World& w, eng::Object& hud, InputControl& bridge,
                                     GameManager& gm) {
    MissionControls out;
    if (!bridge.object().get<TouchDragControll>()) bridge.object().add<TouchDragControll>();
    if (!bridge.object().get<scenes::DesktopControls>())
        bridge.object().add<scenes::DesktopControls>();

    // Movement stick under the left thumb.
    auto& base = ui::image(w, hud, "JoyStick", eng::Anchors::bottomLeft(), {190, 190}, {260, 260},
                           {1, 1, 1, 0.25f}, "ring");
    auto& knob = ui::image(w, base.object(), "Knob", eng::Anchors::center(), {0, 0}, {110, 110},
                           {1, 1, 1, 0.6f}, "circle");
    knob.setRaycastTarget(false);
    auto& stick = base.object().add<kits::Joystick>();
    stick.movementRange = 110.f;
    stick.knob = &knob.object();
    base.object().add<kits::OnScreenStick>().bind(bridge, "moveMobile");
    gm.JoyStick = &stick;
    out.joyStick = &base.object();

    // Fire for either thumb: the right one aims and fires together (it lies on the look half),
    // the left one fires while the right thumb keeps looking.
    out.fire = &holdButton(w, hud, "Fire", eng::Anchors::bottomRight(), {-150, 380}, {130, 130},
                           kFire, bridge, "Fire", "FIRE");
    out.fireLeft = &holdButton(w, hud, "FireLeft", eng::Anchors::bottomLeft(), {430, 120},
                               {110, 110}, kFire, bridge, "Fire", "FIRE");
    out.fire->get<scenes::HoldButton>()->link(*out.fireLeft->get<scenes::HoldButton>());
    out.reload = &holdButton(w, hud, "Reload", eng::Anchors::bottomRight(), {-150, 540}, {90, 90},
                             kButton, bridge, "Reload", "R");

    // Zoom: the controller's own zoom button when the scene made one.
    eng::Object* zoom = gm.ZoomBtn.get();
    if (!zoom) {
        zoom = &ui::image(w, hud, "ZoomBtn", eng::Anchors::bottomRight(), {-300, 260}, {90, 90},
                          kButton, "circle")
                    .object();
        gm.ZoomBtn = zoom;
    }
    auto* zoomButton = zoom->get<eng::Button>();
    if (!zoomButton) zoomButton = &zoom->add<eng::Button>();
    zoomButton->onClick().add(bridge, "ZoomBtn");
    if (!zoom->find("Text"))
        ui::label(w, *zoom, "Text", eng::Anchors::stretch(), {0, 0}, {0, 0}, "ZOOM", 20);
    out.zoom = zoom;

    auto& sw = ui::button(w, hud, eng::Anchors::bottomRight(), {-110, 270}, {110, 50}, kButton,
                          bridge, "SwitchWeapon", "SWITCH");
    out.switchWeapon = &sw.object();
    return out;
}

} // namespace controls
