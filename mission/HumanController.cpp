// The walker behaviour. See HumanController.h.
#include "HumanController.h"

#include "GameManager.h"

#include "engine/World.h"
#include "kits/AnimatorParams.h"
#include "kits/Enemy.h"
#include "kits/PathFollower.h"

HumanController::HumanController() {
    op("Run", &HumanController::Run);
    op("Die", &HumanController::Die);
    op("Explode", &HumanController::Explode);
    op("Alert", &HumanController::Alert);
    op("GoToCover", &HumanController::GoToCover);
}

namespace {

// Does nothing on an object without AnimatorParams, so a walker with no animation still moves,
// dies and reports through the same code.
void setBool(eng::Object& o, const char* name, bool value) {
    if (auto* p = o.get<kits::AnimatorParams>()) p->setBool(name, value);
}

} // namespace

void HumanController::start() {
    SplineMover = object().get<kits::PathFollower>();
    kits::PathFollower* mover = SplineMover.get();
    if (!mover) {
        world().log().warning("HumanController: " + object().name() + " has no path follower");
        return;
    }
    // The follower may outlive this behaviour (a component removed on its own): the handle
    // makes a late call land nowhere.
    mover->onPathEnd = [self = eng::Handle<HumanController>(this)] {
        // Called when the follower reaches the end of the path; all the outcomes are decided in
        // pathEnded().
        if (HumanController* h = self.get()) h->pathEnded();
    };
    mover->setSpeed(static_cast<float>(WalkSpeed));
    // Below 1 the walker stands. Its callback and speed are already in place, but the follower is
    // not started, so it moves only once Run() is called.
    if (WalkSpeed < 1) return;
    if (FindCover) setBool(object(), "FirstIdleDone", true);
    mover->enable();
    setMotion(false, true);
    mover->startMoving();
    // At 1 it walks. From 2 up, Run() swaps the speed and the flags within this same call:
    // WalkSpeed 2 with RunSpeed 6 sets off at 6.
    if (WalkSpeed >= 2) Run();
}

void HumanController::setMotion(bool run, bool walk) {
    setBool(object(), "Run", run);
    setBool(object(), "Walk", walk);
    setBool(object(), "Idle", false);
}

void HumanController::Run() {
    // A dead walker's object stays for 5 s; without this test a late call would set the body
    // moving again.
    if (dead) return;
    if (FindCover) setBool(object(), "FirstIdleDone", true);
    if (kits::PathFollower* mover = SplineMover.get()) {
        mover->enable();
        mover->setSpeed(static_cast<float>(RunSpeed));
    }
    setMotion(true, false);
    if (kits::PathFollower* mover = SplineMover.get()) mover->startMoving();
    world().log().info("Run");
}

void HumanController::Die() {
    for (const char* p : {"Run", "Walk", "Idle", "Attacking"})
        setBool(object(), p, false);
    if (kits::PathFollower* mover = SplineMover.get()) mover->stop();
    // A repeated call clears the flags, stops the follower and sets the trigger again; only the
    // removal below is held to one.
    if (auto* p = object().get<kits::AnimatorParams>()) p->setTrigger("Die");
    // One removal, however many callers report the same death.
    if (!dead) startRoutine(removeLater());
    dead = true;
}

eng::Routine HumanController::removeLater() {
    co_await eng::WaitSeconds{5.0};
    object().destroy();
}

// Dies before looking for the controller, so without one the walker still blows up and only the
// mission's failure is dropped.
void HumanController::Explode() {
    if (eng::Object* e = Explosion.get()) e->setActive(true);
    Die();
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        world().log().warning("HumanController: no mission controller to fail the mission");
        return;
    }
    // Set ahead of the delayed LevelFail, so the reason is in place when that runs.
    gm->FailReason = failReason::TargetMissed;
    // On the controller: the failure must come even though this walker is gone by then.
    gm->invoke("LevelFail", 2.f);
}

// FailOnReached is tested first and returns, so FindCover counts only without it, and HumanBomber
// only with it. With neither FailOnReached nor FindCover, reaching the end changes nothing here.
void HumanController::pathEnded() {
    if (FailOnReached) {
        if (HumanBomber) {
            Explode();
            return;
        }
        GameManager* gm = GameManager::instance.get();
        if (!gm) {
            world().log().warning("HumanController: no mission controller to fail the mission");
            return;
        }
        gm->FailReason = failReason::TargetMissed;
        gm->LevelFail();
        return;
    }
    if (FindCover) {
        if (auto* enemy = object().get<kits::Enemy>())
            enemy->StartShooting();
        else
            world().log().warning("HumanController: " + object().name() +
                                  " reached cover but has no enemy behaviour to shoot with");
    }
}
