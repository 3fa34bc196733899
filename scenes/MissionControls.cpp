// The mission's on-screen controls: see MissionControls.h. Positions are canvas units from
// the corner each control is anchored to (the canvas is 720 units high; 960 wide at 4:3,
// 1280 at 16:9, 1600 at 20:9).
#include "MissionControls.h"

#include "DesktopControls.h"
#include "HoldButton.h"
#include "ScreenParts.h"

#include "controls/InputControl.h"
#include "controls/LookSettings.h"
#include "controls/TouchDragControll.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "kits/Joystick.h"
#include "kits/OnScreenStick.h"
#include "mission/GameManager.h"

namespace scenes {

namespace {

const eng::Color kButton{0.15f, 0.17f, 0.2f, 0.75f};
const eng::Color kFire{0.7f, 0.16f, 0.12f, 0.8f};

eng::Object& holdButton(eng::World& w, eng::Object& parent, const char* name, eng::Anchors a,
                        eng::Vec2 at, eng::Vec2 size, eng::Color color, InputControl& bridge,
                        const char* op, const char* caption) {
    auto& img = eng::ui::image(w, parent, name, a, at, size, color, "circle");
    img.setRounded(true);
    img.object().add<scenes::HoldButton>().bind(bridge, op);
    eng::ui::label(w, img.object(), "Text", eng::Anchors::stretch(), {0, 0}, {0, 0}, caption,
                   size.y * 0.22f)
        .setBold(true);
    return img.object();
}

// A round button that calls `op` on `target` when tapped.
eng::Object& tapButton(eng::World& w, eng::Object& parent, const char* name, eng::Anchors a,
                       eng::Vec2 at, eng::Color color, eng::Behaviour& target, const char* op,
                       const char* caption, float fontSize = 22) {
    auto& b = eng::ui::button(w, parent, name, a, at, {kMinControl, kMinControl}, color,
                              eng::ui::Caption{caption, fontSize, eng::Color{1, 1, 1, 1}, true},
                              "circle");
    b.onClick().add(target, op);
    return b.object();
}

} // namespace

eng::Object& buildScopeView(eng::World& w, eng::Object& gameCanvas, GameManager& gm) {
    auto& zoomPanel =
        eng::ui::element(w, gameCanvas, "ZoomPanel", eng::Anchors::stretch(), {0, 0}, {0, 0});
    const eng::Color mask{0.02f, 0.02f, 0.03f, 1.f};
    const eng::Color line{0.02f, 0.02f, 0.03f, 0.9f};
    // A square the height of the reference canvas, solid outside its circle, and bands from
    // its four sides far past the screen's edges (a tablet's canvas is taller than the square,
    // and a safe area's insets lie outside the canvas); each overlaps the next by a unit so no
    // seam shows.
    const float side = 722.f, band = 2000.f;
    eng::ui::image(w, zoomPanel, "Mask", eng::Anchors::center(), {0, 0}, {side, side}, mask,
                   "scope")
        .setRaycastTarget(false);
    eng::ui::image(w, zoomPanel, "Left", eng::Anchors::center(), {-(side + band) / 2 + 1, 0},
                   {band, band}, mask)
        .setRaycastTarget(false);
    eng::ui::image(w, zoomPanel, "Right", eng::Anchors::center(), {(side + band) / 2 - 1, 0},
                   {band, band}, mask)
        .setRaycastTarget(false);
    eng::ui::image(w, zoomPanel, "Top", eng::Anchors::center(), {0, (side + band) / 2 - 1},
                   {side, band}, mask)
        .setRaycastTarget(false);
    eng::ui::image(w, zoomPanel, "Bottom", eng::Anchors::center(), {0, -(side + band) / 2 + 1},
                   {side, band}, mask)
        .setRaycastTarget(false);
    eng::ui::image(w, zoomPanel, "CrossH", eng::Anchors::center(), {0, 0}, {side, 2}, line)
        .setRaycastTarget(false);
    eng::ui::image(w, zoomPanel, "CrossV", eng::Anchors::center(), {0, 0}, {2, side}, line)
        .setRaycastTarget(false);
    eng::ui::image(w, zoomPanel, "Dot", eng::Anchors::center(), {0, 0}, {6, 6},
                   {0.9f, 0.15f, 0.1f, 0.95f}, "circle")
        .setRaycastTarget(false);
    zoomPanel.setActive(false);
    gm.ZoomPanel = &zoomPanel;
    return zoomPanel;
}

eng::Object& buildLookSettings(eng::World& w, eng::Object& parent, eng::Vec2 at) {
    auto& box = eng::ui::element(w, parent, "LookSettings", eng::Anchors::center(), at,
                                 {kLookSettingsWidth, kMinControl});
    auto& look = box.add<LookSettings>();
    const eng::Color key{0.25f, 0.4f, 0.65f, 1};
    auto& caption =
        eng::ui::label(w, box, "Caption", eng::Anchors::left(), {50, 0}, {100, 60}, "LOOK", 26);
    caption.setBold(true);
    auto& down = parts::button(w, box, eng::Anchors::left(), {165, 0}, {kMinControl, kMinControl},
                               key, look, "SensitivityDown", "-");
    down.object().setName("SensitivityDown");
    auto& value = eng::ui::label(w, box, "SensitivityText", eng::Anchors::left(), {280, 0},
                                 {110, 60}, "100%", 28);
    value.setBold(true);
    look.SensitivityText = &value;
    auto& up = parts::button(w, box, eng::Anchors::left(), {395, 0}, {kMinControl, kMinControl},
                             key, look, "SensitivityUp", "+");
    up.object().setName("SensitivityUp");
    auto& invert = parts::button(w, box, eng::Anchors::right(), {-80, 0}, {160, kMinControl}, key,
                                 look, "ToggleInvert", "");
    invert.object().setName("ToggleInvert");
    if (auto* t = invert.object().find("Text")) {
        look.InvertText = t->get<eng::Label>();
        look.InvertText->setFontSize(22);
    }
    return box;
}

MissionControls buildMissionControls(eng::World& w, eng::Object& hud, InputControl& bridge,
                                     GameManager& gm) {
    MissionControls out;
    auto* drag = bridge.object().get<TouchDragControll>();
    if (!drag) drag = &bridge.object().add<TouchDragControll>();
    if (!bridge.object().get<scenes::DesktopControls>())
        bridge.object().add<scenes::DesktopControls>();

    // The crosshair: a ring with a dot on the aim point. Pointers pass through it to the look.
    auto& cross = eng::ui::image(w, hud, "Crosshair", eng::Anchors::center(), {0, 0}, {28, 28},
                                 {1, 1, 1, 0.85f}, "ring");
    cross.setRaycastTarget(false);
    eng::ui::image(w, cross.object(), "Dot", eng::Anchors::center(), {0, 0}, {5, 5},
                   {1, 1, 1, 0.95f}, "circle")
        .setRaycastTarget(false);
    out.crosshair = &cross.object();

    // Movement stick under the left thumb.
    auto& base = eng::ui::image(w, hud, "JoyStick", eng::Anchors::bottomLeft(), {190, 190},
                                {260, 260}, {1, 1, 1, 0.25f}, "ring");
    auto& knob = eng::ui::image(w, base.object(), "Knob", eng::Anchors::center(), {0, 0},
                                {110, 110}, {1, 1, 1, 0.6f}, "circle");
    knob.setRaycastTarget(false);
    auto& stick = base.object().add<kits::Joystick>();
    stick.movementRange = 110.f;
    stick.knob = &knob.object();
    base.object().add<kits::OnScreenStick>().bind(bridge, "moveMobile");
    gm.JoyStick = &stick;
    out.joyStick = &base.object();

    // Fire for either thumb. The right one sits in the corner, below the street's pavements,
    // and aims as it fires: a drag that starts on it keeps the burst going and turns the
    // view. The left one, above the stick, fires while the right thumb looks.
    out.fire = &holdButton(w, hud, "Fire", eng::Anchors::bottomRight(), {-115, 150}, {160, 160},
                           kFire, bridge, "Fire", "FIRE");
    out.fireLeft = &holdButton(w, hud, "FireLeft", eng::Anchors::bottomLeft(), {190, 430},
                               {kMinControl, kMinControl}, kFire, bridge, "Fire", "FIRE");
    out.fire->get<scenes::HoldButton>()->link(*out.fireLeft->get<scenes::HoldButton>());
    drag->lookThrough.emplace_back(out.fire);

    // Beside the right fire button, low so the look area above stays free: reload nearest the
    // thumb with switch beyond it, zoom above reload.
    out.reload = &holdButton(w, hud, "Reload", eng::Anchors::bottomRight(), {-290, 100},
                             {kMinControl, kMinControl}, kButton, bridge, "Reload", "R");
    out.switchWeapon = &tapButton(w, hud, "SwitchWeapon", eng::Anchors::bottomRight(), {-440, 100},
                                  kButton, bridge, "SwitchWeapon", "SWITCH", 20);

    // Zoom: the controller's own zoom button when the scene made one.
    eng::Object* zoom = gm.ZoomBtn.get();
    if (!zoom) {
        zoom = &eng::ui::image(w, hud, "ZoomBtn", eng::Anchors::bottomRight(), {-290, 250},
                               {kMinControl, kMinControl}, kButton, "circle")
                    .object();
        gm.ZoomBtn = zoom;
    }
    auto* zoomButton = zoom->get<eng::Button>();
    if (!zoomButton) zoomButton = &zoom->add<eng::Button>();
    zoomButton->onClick().add(bridge, "ZoomBtn");
    if (!zoom->find("Text"))
        eng::ui::label(w, *zoom, "Text", eng::Anchors::stretch(), {0, 0}, {0, 0}, "ZOOM", 20)
            .setBold(true);
    out.zoom = zoom;

    // The zoom slider over the right fire button, shown while zoomed: a light track with a
    // filled part and a round handle on a dark backing, the whole column a touch target.
    auto& sliderParent =
        eng::ui::image(w, hud, "Sliderparent", eng::Anchors::bottomRight(), {-115, 430},
                       {kMinControl, 260}, {0, 0, 0, 0.35f}, "rounded");
    sliderParent.setRounded(true);
    auto& track = eng::ui::image(w, sliderParent.object(), "Track", eng::Anchors::center(), {0, 0},
                                 {12, 240}, {1, 1, 1, 0.6f}, "rounded");
    track.setRaycastTarget(false);
    auto& fill = eng::ui::image(w, track.object(), "Fill", eng::Anchors::stretch(), {0, 0}, {0, 0},
                                {0.95f, 0.8f, 0.3f, 0.9f});
    fill.setRaycastTarget(false);
    fill.setFill(eng::FillMethod::Vertical, eng::FillOrigin::Bottom, 0.f);
    auto& handle = eng::ui::image(w, sliderParent.object(), "Handle", eng::Anchors::center(),
                                  {0, 0}, {56, 56}, {1, 1, 1, 0.95f}, "circle");
    handle.setRaycastTarget(false);
    auto& slider = sliderParent.object().add<eng::Slider>(0.f, 1.f, 0.f);
    slider.setVertical(true);
    slider.setFill(&fill);
    slider.setHandle(&handle.object());
    sliderParent.object().setActive(false);
    gm.Sliderparent = &sliderParent.object();
    gm.ZoomSlider = &slider;
    out.zoomSlider = &sliderParent.object();

    // Pause in the top-right corner, clear of the slider.
    auto& pause = eng::ui::image(w, hud, "PauseGame", eng::Anchors::topRight(), {-90, -75},
                                 {kMinControl, kMinControl}, {0.15f, 0.17f, 0.2f, 0.8f}, "rounded");
    pause.setRounded(true);
    pause.object().add<eng::Button>().onClick().add(gm, "PauseGame", eng::Value(true));
    eng::ui::label(w, pause.object(), "Text", eng::Anchors::stretch(), {0, 0}, {0, 0}, "II", 40)
        .setBold(true);
    out.pause = &pause.object();

    // The power cell's controls, below the crosshair between the thumbs' clusters; only one
    // shows at a time.
    out.cellActivator = &tapButton(w, hud, "CellActivator", eng::Anchors::bottom(), {0, 250},
                                   {0.95f, 0.8f, 0.2f, 0.9f}, gm, "cellActions", "CHARGE", 20);
    out.cellActivator->setActive(false);
    gm.CellActivator = out.cellActivator->get<eng::Image>();
    out.cellCollector = &tapButton(w, hud, "CellCollector", eng::Anchors::bottom(), {0, 250},
                                   {0.3f, 0.8f, 0.95f, 0.9f}, gm, "cellActions", "COLLECT", 20);
    out.cellCollector->setActive(false);
    gm.CellCollector = out.cellCollector->get<eng::Image>();
    return out;
}

} // namespace scenes
