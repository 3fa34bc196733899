// The test pilot: a test-only player that sits on the player object and does what a player's
// thumbs do — closes the briefing, taps past the first-mission help, turns toward a hostile of
// the mission through the player's input record, and holds the fire control while on target.
// Like a player who read the briefing it takes a fleeing target first, and waits for a bomber
// to come close, then zooms and shoots it in the head; it never aims at a civilian. Other
// modes lose on purpose: never aiming, aiming at civilians, or taking only the fleeing target
// and the bomber. `Flight` opens a theme scene on a level and flies the pilot through it.
#pragma once

#include "controls/InputControl.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "kits/Enemy.h"
#include "kits/FpsPlayer.h"
#include "kits/WeaponInventory.h"
#include "mission/GameManager.h"
#include "mission/HumanController.h"
#include "scenes/SceneRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pilot {

inline float wrapDegrees(float a) {
    a = std::fmod(a + 180.f, 360.f);
    if (a < 0) a += 360.f;
    return a - 180.f;
}

class Pilot : public eng::Behaviour {
public:
    bool aims = true;
    int shotsAtSky = 0; // a pilot that does not aim still pulls the trigger once
    // Plays for the power cell instead: never fires, presses the cell controls when they show.
    bool cellRunner = false;
    // Aims at the nearest civilian instead, the way a careless player loses.
    bool shootsCivilian = false;
    // Fires once into the air, then takes only the fleeing target and the bomber and lets the
    // soldiers be.
    bool specialOnly = false;
    // Takes everyone but the bomber, who is left to walk up and go off.
    bool sparesBomber = false;

    void update() override {
        eng::World& w = world();
        GameManager* gm = GameManager::instance.get();
        auto* fps = object().get<kits::FpsPlayer>();
        auto* ic = object().get<InputControl>();
        if (!gm || !fps || !ic) return;
        if (gm->MissionObjects && gm->MissionObjects->activeSelf()) {
            gm->call("ShowMission", false); // the briefing's START button
            return;
        }
        if (gm->NewHelp && gm->NewHelp->activeInHierarchy()) return; // the flight taps the screen
        if (gm->SavePopUp && gm->SavePopUp->activeSelf()) {
            if (revives) ++*revives;
            gm->call("AcceptRevive");
            return;
        }
        if (!gm->GameCanvas || !gm->GameCanvas->activeSelf()) return;

        if (cellRunner) {
            auto shown = [](const eng::Handle<eng::Image>& h) {
                return h && h->object().activeInHierarchy();
            };
            if (shown(gm->CellActivator) || shown(gm->CellCollector)) gm->call("cellActions");
            return;
        }
        if (!aims) {
            if (shotsAtSky == 0) {
                ic->call("Fire", true);
                ++shotsAtSky;
            } else {
                ic->call("Fire", false);
            }
            return;
        }
        if (specialOnly && shotsAtSky == 0) {
            ic->call("Fire", true);
            ++shotsAtSky;
            return;
        }
        bool head = false;
        kits::Enemy* target = shootsCivilian ? nearestCivilian(*gm, fps->object().position())
                                             : chooseTarget(*gm, fps->object().position(), head,
                                                            specialOnly, sparesBomber);
        kits::InputRecord* rec = fps->input();
        if (target && reloadHeld_) {
            ic->call("Reload", false);
            reloadHeld_ = false;
        }
        if (rec->zoomHold != head) ic->call("Zoom"); // the zoom control, for a head shot
        if (!target) {
            ic->call("Fire", false);
            // Between fights an empty magazine is reloaded, as a player would: the reload
            // control is held for a frame.
            const bool empty = gm->curBulletsLeft == 0 && gm->curAmmo > 0;
            if (empty != reloadHeld_) ic->call("Reload", empty);
            reloadHeld_ = empty;
            return;
        }
        eng::Object* eye = fps->cameraObject();
        eng::Vec3 from = eye->position();
        eng::Vec3 to = target->object().position() + eng::Vec3(0, head ? 1.69f : 1.3f, 0);
        eng::Vec3 d = to - from;
        float wantYaw = glm::degrees(std::atan2(d.x, d.z));
        float wantPitch = -glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
        float yawErr = wrapDegrees(wantYaw - fps->yaw());
        float pitchErr = wantPitch - fps->pitch();
        // The look axes are rates: a frame turns by rate x sensitivity x scaled frame time x 60.
        float k = fps->effectiveSensitivity() *
                  std::max(w.time().deltaTime * kits::FpsPlayer::kLookRateScale, 1e-3f);
        const float step = 8.f; // degrees a thumb turns the view in one frame, at most
        rec->lookX = std::clamp(yawErr, -step, step) / k;
        rec->lookY = -std::clamp(pitchErr, -step, step) / k;
        // A head is 0.14 m in radius: the sights must sit well inside it.
        const float tolerance =
            head ? 0.45f * glm::degrees(std::atan(0.14f / glm::length(d))) : 1.f;
        bool onTarget = std::abs(yawErr) < tolerance && std::abs(pitchErr) < tolerance;
        // A head shot is one careful shot at a time: the trigger is let go between shots.
        if (head && firedLast_) onTarget = false;
        firedLast_ = head && onTarget;
        ic->call("Fire", onTarget);
        if (gm->curBulletsLeft == 0 && gm->curAmmo > 0) {
            ic->call("Reload", true);
            ic->call("Reload", false);
        }
    }

    int* revives = nullptr; // owned by the test: the pilot goes with its scene

private:
    bool firedLast_ = false;
    bool reloadHeld_ = false;

    // A fleeing target first, then the nearest hostile; a bomber only once it is close
    // enough for a sure head shot (`head` says so).
    static kits::Enemy* chooseTarget(GameManager& gm, eng::Vec3 at, bool& head, bool specialOnly,
                                     bool sparesBomber) {
        head = false;
        eng::Object* level = gm.CurLevelObj.get();
        if (!level) return nullptr;
        std::vector<kits::Enemy*> all;
        level->collectInChildren(all, false);
        kits::Enemy* best = nullptr;
        float bestD = 1e9f;
        for (kits::Enemy* e : all) {
            if (e->dead() || e->civilian) continue;
            const HumanController* walker = e->object().get<HumanController>();
            float dd = glm::distance(e->object().position(), at);
            if (walker && walker->HumanBomber && sparesBomber) continue;
            if (walker && walker->HumanBomber) {
                if (dd > 9.f) continue;
                head = true;
                return e;
            }
            if (walker && walker->FailOnReached)
                dd -= 1000.f;
            else if (specialOnly)
                continue;
            if (dd < bestD) best = e, bestD = dd;
        }
        return best;
    }

    static kits::Enemy* nearestCivilian(GameManager& gm, eng::Vec3 at) {
        eng::Object* level = gm.CurLevelObj.get();
        if (!level) return nullptr;
        std::vector<kits::Enemy*> all;
        level->collectInChildren(all, false);
        kits::Enemy* best = nullptr;
        float bestD = 1e9f;
        for (kits::Enemy* e : all) {
            if (e->dead() || !e->civilian) continue;
            const float dd = glm::distance(e->object().position(), at);
            if (dd < bestD) best = e, bestD = dd;
        }
        return best;
    }
};

struct Flight {
    eng::World w;
    Pilot* pilot = nullptr;
    int revives = 0;
    bool bomberWentOff = false; // a bomber's explosion was seen
    std::string scene;

    // `weapon`: the primary weapon the player carries, by its place in the shop's list.
    explicit Flight(int level, bool aims, std::string themeScene = "Theme1", int weapon = 1)
        : scene(std::move(themeScene)) {
        scenes::registerScenes(w);
        w.store().setInt("SelectedLevel", level);
        w.store().setInt("SelWeapon1", weapon);
        EXPECT_TRUE(w.loadSceneNow(scene));
        eng::Object* player = w.find("Player");
        EXPECT_NE(player, nullptr);
        if (!player) return;
        pilot = &player->add<Pilot>();
        pilot->aims = aims;
        pilot->revives = &revives;
    }
    // Frames of 1/30 s until the scene changes or the time runs out.
    // Touches are device input, so they go in before the frame as the device's would.
    void fly(float seconds) {
        bool touching = false;
        for (int i = 0; i < static_cast<int>(seconds * 30) && w.sceneName() == scene; ++i) {
            w.input().beginFrame();
            if (touching) {
                w.input().touchUp(7, {640, 360});
                touching = false;
            } else if (GameManager* gm = GameManager::instance.get();
                       gm && gm->NewHelp && gm->NewHelp->activeSelf()) {
                w.input().touchDown(7, {640, 360});
                touching = true;
            }
            w.advance(1.f / 30.f);
            if (!bomberWentOff)
                for (HumanController* hc : w.findAll<HumanController>())
                    if (hc->HumanBomber && hc->Explosion && hc->Explosion->activeSelf())
                        bomberWentOff = true;
        }
    }
};

} // namespace pilot
