// The power cell objective. See Cell.h.
#include "Cell.h"

#include "DirectionManager.h"
#include "GameManager.h"

#include "engine/Image.h"
#include "engine/SetActive.h"
#include "engine/World.h"
#include "kits/CharacterRegistry.h"
#include "kits/Enemy.h"
#include "physics/Collider.h"

#include <cmath>

// Takes the power cell from waiting to charging, charged and collected. The trigger callbacks only
// show the controls and the arrow; State changes in StartCharging and Collect, which
// GameManager::cellActions picks by the current state, and in CellReady, which update calls when
// timeleft runs out. GameManager reads State to hold back spawning, and timeleft against
// ChargeTime to fill its charge bar. start has to come first, because it fills timeleft and finds
// the audio source.
eng::InstanceSlot<Cell> Cell::instance;

namespace {

bool isPlayer(const physics::Collider& c) {
    const eng::Object* o = c.ownerOrNull();
    return o && o->tag() == "Player";
}

void showArrow(bool show) {
    if (DirectionManager* d = DirectionManager::instance.get()) d->ShowArrow(show);
}

} // namespace

Cell::Cell() {
    op("StartCharging", &Cell::StartCharging);
    op("CellReady", &Cell::CellReady);
    op("Collect", &Cell::Collect);
}

void Cell::start() {
    instance.take(*this);
    eng::setActive(ParticleCharging, false);
    eng::setActive(ParticleActive, false);
    timeleft = ChargeTime;
    ASource = object().get<eng::AudioSource>();
}

void Cell::onTriggerEnter(physics::Collider& other) {
    if (!isPlayer(other) || State != CellState::Static) return;
    if (GameManager* gm = GameManager::instance.get()) eng::setActive(gm->CellActivator, true);
}

// A player who holds the spot until the charge ends causes no new enter event, so the collect
// control has to be offered from here.
void Cell::onTriggerStay(physics::Collider& other) {
    if (!isPlayer(other)) return;
    GameManager* gm = GameManager::instance.get();
    if (State == CellState::Static) {
        if (gm) {
            eng::setActive(gm->CellActivator, true);
            gm->PauseForAction(true);
        }
    } else {
        showArrow(false);
    }
    if (!collected && State == CellState::Charged && gm) {
        eng::setActive(gm->CollectText, false);
        eng::setActive(gm->CellCollector, true);
        gm->PauseForAction(true);
    }
}

void Cell::onTriggerExit(physics::Collider& other) {
    if (isPlayer(other) && State != CellState::Activated) showArrow(true);
}

void Cell::StartCharging() {
    GameManager* gm = GameManager::instance.get();
    if (gm) gm->PauseForAction(false);
    if (eng::AudioSource* src = ASource.get()) {
        src->clip = ChargeClip;
        src->play();
    }
    eng::setActive(ParticleCharging, true);
    State = CellState::Activated;
    showArrow(false);
    if (gm) eng::setActive(gm->chargingHUD, true);
    eng::setActive(CellRegionNPCs, true);
}

void Cell::spin(float dt) {
    if (eng::Object* c = CellObj.get())
        c->setRotation(eng::quatFromEuler({0, 20.f * dt, 0}) * c->rotation());
}

void Cell::update() {
    if (State != CellState::Activated) return;
    const float dt = world().time().deltaTime;
    spin(dt);
    // ChargeClip plays through once; when the source falls silent the looping clip takes over, and
    // while that plays this branch stays closed.
    if (eng::AudioSource* src = ASource.get(); src && !src->isPlaying()) {
        src->clip = ChargeLoop;
        src->loop = true;
        src->play();
    }
    timeleft -= dt;
    if (timeleft <= 0) {
        // Clamped so the charge bar, 1 - timeleft / ChargeTime, ends at exactly 1 and does not
        // overshoot.
        timeleft = 0;
        CellReady();
    }
    // State is tested again because CellReady may just have made it Charged; that frame then skips
    // the bob and the second turn.
    if (State == CellState::Activated) {
        if (eng::Object* c = CellObj.get()) {
            eng::Vec3 p = c->position();
            p.y += 0.006f * std::sin(2.f * static_cast<float>(world().time().time));
            c->setPosition(p);
        }
        spin(dt);
    }
}

void Cell::CellReady() {
    world().log().info("ActivateCell");
    if (eng::AudioSource* src = ASource.get()) src->stop();
    // At the camera, at full volume: the whole street should hear the cell is ready.
    if (ReadyClip)
        world().audio().push(
            {eng::AudioEvent::Kind::OneShot, nullptr, ReadyClip, 1.f, false, false});
    showArrow(true);
    State = CellState::Charged;
    eng::setActive(ParticleCharging, false);
    eng::setActive(ParticleActive, true);
    if (GameManager* gm = GameManager::instance.get()) {
        eng::setActive(gm->chargingHUD, false);
        eng::setActive(gm->CollectText, true);
    }
}

void Cell::Collect() {
    GameManager* gm = GameManager::instance.get();
    if (gm) gm->PauseForAction(false);
    world().log().info("CollectCell");
    // With the collider off, the player still standing here gets no further offer from the trigger
    // callbacks.
    if (auto* trigger = object().get<physics::Collider>()) trigger->setEnabled(false);
    collected = true;
    State = CellState::Collected;
    eng::setActive(CellObj, false);
    if (eng::AudioSource* src = ASource.get()) {
        // Charging left the source looping, so this must be cleared or CollectClip would repeat.
        src->loop = false;
        src->clip = CollectClip;
        src->play();
    }
    for (eng::Object* c : kits::CharacterRegistry::of(world()).characters())
        if (auto* e = c->get<kits::Enemy>()) e->huntsPlayer = false;
    eng::setActive(CellRegionNPCs, false);
    if (gm) gm->LevelCompleted();
}
