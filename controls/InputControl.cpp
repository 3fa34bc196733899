// The input bridge: see InputControl.h.
#include "InputControl.h"

#include "LookSettings.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SetActive.h"
#include "engine/Slider.h"
#include "engine/World.h"
#include "kits/FpsPlayer.h"
#include "kits/TouchControls.h"
#include "kits/WeaponInventory.h"
#include "mission/GameManager.h"

#include <algorithm>
#include <cmath>

namespace {

// The on-screen sticks report within the unit circle and the drag look within -4 .. 4; a
// value outside that is a fault upstream and must not throw the view or the walk off.
constexpr float kMaxLookRate = 4.f;

} // namespace

// The operations registered here can be called by name. moveMobile and lookMobile are not among
// them: they take an axis pair, and callAxisOp dispatches them by name instead.
InputControl::InputControl() {
    setUpdateOrder(kits::kFillsInputOrder);
    op("Fire", &InputControl::Fire);
    op("Reload", &InputControl::Reload);
    op("Zoom", &InputControl::Zoom);
    op("ZoomBtn", &InputControl::ZoomBtn);
    op("SwitchWeapon", &InputControl::SwitchWeapon);
}

void InputControl::start() {
    player_ = eng::Handle<kits::FpsPlayer>(object().get<kits::FpsPlayer>());
    mobileControls = true;
    // The player's own look speed and invert switch, from the settings store.
    if (kits::FpsPlayer* p = player_.get()) LookSettings::apply(*p);
}

// Turns one axis into two opposite buttons. The state flags carry over from the previous call, so
// each axis needs its own pair, and a press lasts for one call: values 0, 1, 1, -1 give posPress
// false, true, false, false and negPress true on the last, with no neutral position needed between
// the sides.
void InputControl::dpad(float v, bool& posHold, bool& negHold, bool& posPress, bool& negPress,
                        bool& posState, bool& negState) {
    if (v > 0) {
        posHold = true;
        negHold = false;
        // Must read the old state before it is set below, or no press would be seen.
        posPress = !posState;
        negPress = false;
        posState = true;
        negState = false;
    } else if (v < 0) {
        posHold = false;
        negHold = true;
        posPress = false;
        negPress = !negState;
        posState = false;
        negState = true;
    } else {
        posHold = negHold = posPress = negPress = posState = negState = false;
    }
}

void InputControl::update() {
    kits::FpsPlayer* player = player_.get();
    if (!player || player->restarting) {
        // fireHold is latched by Fire and not polled below, so it is dropped here; otherwise a
        // button held into a restart would still count as held afterwards.
        fireHold = false;
        return;
    }
    eng::World& w = world();
    const eng::Input& in = w.input();

    leftHold = in.getButton("Left");
    rightHold = in.getButton("Right");
    forwardHold = in.getButton("Forward");
    backHold = in.getButton("Back");
    moveXButton = leftHold && !rightHold ? -1.f : rightHold && !leftHold ? 1.f : 0.f;
    moveYButton = forwardHold && !backHold ? 1.f : backHold && !forwardHold ? -1.f : 0.f;

    lookX = kits::TouchControls::axis(w, "Touchpad", "Horizontal");
    lookY = kits::TouchControls::axis(w, "Touchpad", "Vertical");

    // start turns mobileControls on, so the walk is cleared on each pass and a stick has to call
    // moveMobile again afterwards to keep its values. lookX and lookY are likewise overwritten
    // above on each pass.
    if (mobileControls) {
        moveX = 0;
        moveY = 0;
        sprintHold = false;
    }

    dpad(in.getAxis("Xbox Dpad X"), xboxDpadRightHold, xboxDpadLeftHold, xboxDpadRightPress,
         xboxDpadLeftPress, xbdpRstate, xbdpLstate);
    dpad(in.getAxis("Xbox Dpad Y"), xboxDpadUpHold, xboxDpadDownHold, xboxDpadUpPress,
         xboxDpadDownPress, xbdpUstate, xbdpDstate);

    mouseWheel = in.getAxis("Mouse Scroll Wheel");

    // Press fields follow a button's down edge and hold fields its level. fireHold, reloadPress
    // and zoomHold are not read here: they belong to Fire, Reload and the two zoom methods.
    firePress = in.getButtonDown("Fire");
    fireModePress = in.getButtonDown("Fire Mode");
    jumpHold = in.getButton("Jump");
    jumpPress = in.getButtonDown("Jump");
    crouchHold = in.getButton("Crouch");
    proneHold = in.getButton("Prone");
    leanLeftHold = in.getButton("Lean Left");
    leanRightHold = in.getButton("Lean Right");
    useHold = in.getButton("Use");
    usePress = in.getButtonDown("Use");
    usePressUp = in.getButtonUp("Use");
    grenadeHold = in.getButton("Throw Grenade");
    meleePress = in.getButtonDown("Melee Attack");
    flashlightPress = in.getButtonDown("Toggle Flashlight");
    holsterPress = in.getButtonDown("Holster Weapon");
    dropPress = in.getButtonDown("Drop Weapon");
    bulletTimePress = in.getButtonDown("Bullet Time");
    deadzonePress = in.getButtonDown("Toggle Deadzone Aiming");
    helpPress = in.getButtonDown("Help");
    menuPress = in.getButtonDown("Main Menu");
    pausePress = in.getButtonDown("Pause");
    selectNextPress = in.getButtonDown("Select Next Weapon");
    selectPrevPress = in.getButtonDown("Select Previous Weapon");
    selectGrenPress = in.getButtonDown("Select Next Grenade");
    selectWeap1Press = in.getButtonDown("Select Weapon 1");
    selectWeap2Press = in.getButtonDown("Select Weapon 2");
    selectWeap3Press = in.getButtonDown("Select Weapon 3");
    selectWeap4Press = in.getButtonDown("Select Weapon 4");
    selectWeap5Press = in.getButtonDown("Select Weapon 5");
    selectWeap6Press = in.getButtonDown("Select Weapon 6");
    selectWeap7Press = in.getButtonDown("Select Weapon 7");
    selectWeap8Press = in.getButtonDown("Select Weapon 8");
    selectWeap9Press = in.getButtonDown("Select Weapon 9");
    selectWeap0Press = in.getButtonDown("Select Weapon 0");
}

void InputControl::Fire(bool status) {
    // Set before any early return, so a missing controller or level does not cost the shot.
    fireHold = status;
    if (!status) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        // Fire buttons exist only in mission scenes; without a controller there is no level
        // to alert, and the shot itself still counts.
        if (!warnedNoController_) {
            world().log().info("Fire: no mission controller, FirstShot not sent");
            warnedNoController_ = true;
        }
        return;
    }
    if (gm->FistshotDone) return;
    // Marked done before the level is looked up, so the message is tried once per controller and a
    // missing level is logged once, not with each shot.
    gm->FistshotDone = true;
    eng::Object* level = gm->CurLevelObj.get();
    if (!level) {
        world().log().error("FirstShot: the mission controller has no current level");
        return;
    }
    // The level's alert manager takes the message; a level without one is a scene fault
    // worth a line, not a silence.
    bool received = false;
    // This scan only decides whether to log; the message goes out either way.
    for (auto* b : level->getAll<eng::Behaviour>())
        received = received || b->hasOp("FirstShot");
    if (!received) world().log().error("FirstShot: no receiver on " + level->name());
    level->sendMessage("FirstShot");
}

void InputControl::Reload(bool status) {
    reloadPress = status;
}

void InputControl::Zoom() {
    zoomHold = !zoomHold;
}

// Flips the same flag as Zoom and also brings the slider and the two panel objects in line with
// it. The old value decides the direction: zooming in sets the slider to 0.005 and shows both
// objects, zooming out sets it to 0 and hides them.
void InputControl::ZoomBtn() {
    const bool was = zoomHold;
    zoomHold = !was;
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        // The flag is shared with Fire, so whichever meets the missing controller first writes the
        // only line.
        if (!warnedNoController_) {
            world().log().info("ZoomBtn: no mission controller, zoom panel left as it is");
            warnedNoController_ = true;
        }
        return;
    }
    if (auto* s = gm->ZoomSlider.get()) s->setValue(was ? 0.f : 0.005f);
    eng::setActive(gm->ZoomPanel, !was);
    eng::setActive(gm->Sliderparent, !was);
}

void InputControl::SwitchWeapon() {
    kits::WeaponInventory* inv = kits::WeaponInventory::find(world());
    if (!inv) {
        world().log().info("SwitchWeapon: no weapon inventory");
        return;
    }
    const int c = inv->currentWeaponIndex();
    // Cycles through 1, 2 and 3: index 0 goes to 1, 2 goes to 3, and 3 or above goes back to 1, so
    // the cycle does not return to 0.
    const int next = c > 2 ? 1 : c + 1;
    inv->startRoutine(inv->selectWeapon(next, false, false));
}

void InputControl::moveMobile(eng::Vec2 axis) {
    // Checked before the clamp, because a NaN fails the clamp's comparisons and can pass through
    // into the movement.
    if (!std::isfinite(axis.x) || !std::isfinite(axis.y)) {
        if (!warnedBadAxis_) {
            world().log().info("moveMobile: dropped a stick position that is not a number");
            warnedBadAxis_ = true;
        }
        return;
    }
    axis = glm::clamp(axis, eng::Vec2(-1.f), eng::Vec2(1.f));
    moveX = axis.x;
    moveY = axis.y;
    // The test is on the forward part alone, so a stick pushed fully sideways walks, and exactly
    // 0.82 does not sprint.
    if (axis.y > 0.82f) {
        sprintHold = true;
        world().log().info("Sprinting");
    } else {
        sprintHold = false;
    }
}

void InputControl::lookMobile(eng::Vec2 axis) {
    if (!std::isfinite(axis.x) || !std::isfinite(axis.y)) {
        if (!warnedBadAxis_) {
            world().log().info("lookMobile: dropped a stick position that is not a number");
            warnedBadAxis_ = true;
        }
        return;
    }
    // Each component is limited on its own, so (6, -2) becomes (4, -2).
    axis = glm::clamp(axis, eng::Vec2(-kMaxLookRate), eng::Vec2(kMaxLookRate));
    lookX = axis.x;
    lookY = axis.y;
}

bool InputControl::callAxisOp(std::string_view op, eng::Vec2 axis) {
    if (op == "moveMobile")
        moveMobile(axis);
    else if (op == "lookMobile")
        lookMobile(axis);
    else
        return false;
    // True means the name was known, even when the method dropped the axis as not finite.
    return true;
}
