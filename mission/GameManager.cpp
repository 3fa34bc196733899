// The mission controller: set-up, the per-frame checks, results, revive, pause, pop-up texts
// and the heads-up display. See GameManager.h.
#include "GameManager.h"
#include "Cell.h"

#include "HumanController.h"

#include "AlertManager.h"

#include "ads/AdManager.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/SetActive.h"
#include "engine/Shadow.h"
#include "engine/Slider.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "flow/GameAudio.h"
#include "flow/SceneFlow.h"
#include "kits/CharacterRegistry.h"
#include "kits/FpsPlayer.h"
#include "kits/Joystick.h"
#include "kits/WeaponInventory.h"
#include "progress/ProgressKeys.h"

#include <algorithm>
#include <cmath>

// Runs one mission from set-up to the result scene. awake picks the mission, places the player,
// reads the kill target and freezes time; ShowMission(true) then brings up the briefing and
// ShowMission(false) starts play. During play the character kit reports kills, health and
// ammunition through the MissionHooks overrides, which mostly store values that update turns into
// display and completion. Endings go through delayed calls by name to LoadLevelComplete or
// LevelFail. Time scale is shared by the briefing, first help, revive offer and pause, so each
// path that stops time needs a matching one that sets it back to 1.
eng::InstanceSlot<GameManager> GameManager::instance;

namespace {

// Panels and widgets the scene may leave out are skipped: a missing piece of interface must
// not cut set-up or a result short half-way.

eng::Object* entry(const std::vector<eng::Handle<eng::Object>>& list, int index) {
    // Callers pass mission - 1, so a mission number of 0 arrives as -1 and yields null like any
    // index past the end. A listed handle with no object behind it gives null too, so callers need
    // only one test.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

// Touch or left mouse button going down in this frame.
bool primaryPointerDown(const eng::Input& in) {
    if (in.getKeyDown("mouse 0")) return true;
    // Only the first touch in the list is looked at; a second finger landing while the first is
    // held does not count.
    const auto& t = in.touches();
    return !t.empty() && t.front().phase == eng::TouchPhase::Began;
}

} // namespace

// The names given here are the ones that invoke and flow::showLoadingPageThen use as plain
// strings, such as "LevelFail" or "GotoReply". Renaming an operation means changing its string at
// each of those calls as well, since the compiler cannot check them. The operations with empty
// bodies are registered too, so controls that name them still find a target.
GameManager::GameManager() {
    op("ShowMission", &GameManager::ShowMission);
    op("DelayedLevelHelp", &GameManager::DelayedLevelHelp);
    op("LevelCompleted", &GameManager::LevelCompleted);
    op("LoadLevelComplete", &GameManager::LoadLevelComplete);
    op("CivilianKilled", &GameManager::CivilianKilled);
    op("ShowSavePopup", &GameManager::ShowSavePopup);
    op("LetHimDie", &GameManager::LetHimDie);
    op("LevelFail", &GameManager::LevelFail);
    op("UpdateHealth", &GameManager::UpdateHealth);
    op("ammoFRefillStatus", &GameManager::ammoFRefillStatus);
    op("cellActions", &GameManager::cellActions);
    op("PopText", &GameManager::PopText);
    op("Changeweapon", &GameManager::Changeweapon);
    op("showShootHelp", &GameManager::showShootHelp);
    op("hideShootHelp", &GameManager::hideShootHelp);
    op("showSwitchHelp", &GameManager::showSwitchHelp);
    op("hideSwitchHelp", &GameManager::hideSwitchHelp);
    op("HelpMove", &GameManager::HelpMove);
    op("PauseGame", &GameManager::PauseGame);
    op("Replay", &GameManager::Replay);
    op("Home", &GameManager::Home);
    op("GotoReply", &GameManager::GotoReply);
    op("gotoHome", &GameManager::gotoHome);
    op("UpdateHUDweapons", &GameManager::UpdateHUDweapons);
    op("ChangeweaponCyclic", &GameManager::ChangeweaponCyclic);
    op("ShowLevelHelp", &GameManager::ShowLevelHelp);
    op("PauseForAction", &GameManager::PauseForAction);
    op("saveAndResume", &GameManager::saveAndResume);
    op("AcceptRevive", &GameManager::AcceptRevive);
}

// The full text is the key, so messages that differ only in the mission number are logged
// separately. The list lives as long as this object, so a reloaded scene warns afresh.
void GameManager::warnOnce(const std::string& what) {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    world().log().warning("GameManager: " + what);
}

// --- set-up ---

void GameManager::awake() {
    eng::World& w = world();
    const int gun = progress::selectedWeapon(w.store(), progress::WeaponKind::Primary);
    w.log().info("SelGun" + std::to_string(gun));

    // The audio manager survives scene changes and may not exist (a theme opened directly).
    if (auto* audio = w.service<flow::GameAudio>()) audio->StopMusic(false);

    curwep = 1;
    instance.take(*this);
    // From here on the kit can call this object through kits::MissionHooks; onDestroy takes the
    // registration back.
    w.services().provide<kits::MissionHooks>(*this, *this);

    // The kit's registry marks each character it registers with a copy of the indicator (a
    // template of the same name), on the mission's interface.
    if (eng::Object* indicator = EnemyIndicator.get(); indicator && CanvasMain) {
        auto& registry = kits::CharacterRegistry::of(w);
        registry.indicatorTemplate = indicator->name();
        registry.indicatorCanvas = CanvasMain;
    }

    // With testLevel set, the number stored in the scene is kept; otherwise the saved overall
    // selection is turned into a mission number within this theme.
    if (!testLevel) SelectedLevel = progress::missionInTheme(progress::selectedLevel(w.store()));

    eng::setActive(MissionObjects, false);
    eng::setActive(RefillCircle, false);
    eng::setActive(CellActivator, false);
    eng::setActive(CellCollector, false);

    w.log().info("SelLevl" + std::to_string(SelectedLevel));
    // Missions count from 1 and the lists from 0, so mission 3 uses entry 2 of PlayerPos, Levels,
    // MissionTexts, LevelMissions and LevelChars.
    const int m = SelectedLevel - 1;
    const std::string mission = std::to_string(SelectedLevel);

    if (eng::Object* marker = entry(PlayerPos, m)) {
        if (eng::Object* p = Player.get()) {
            p->setPosition(marker->position());
            p->setRotation(marker->rotation());
        }
    } else {
        warnOnce("no player position for mission " + mission +
                 "; the player starts where it stands");
    }

    // Everything is switched off before the chosen entry goes on, so a level left active in the
    // scene cannot run beside it. The mission objects and characters below are only switched off
    // here; ShowMission turns on the chosen ones.
    for (auto& l : Levels)
        eng::setActive(l, false);
    CurLevelObj = entry(Levels, m);
    if (eng::Object* level = CurLevelObj.get())
        level->setActive(true);
    else
        warnOnce("no level object for mission " + mission);

    if (m >= 0 && m < static_cast<int>(MissionTexts.size())) {
        if (auto* hud = MissionTextHUD.get())
            hud->setText(MissionTexts[static_cast<std::size_t>(m)]);
    } else {
        warnOnce("no briefing text for mission " + mission);
    }

    for (auto& o : LevelMissions)
        eng::setActive(o, false);
    for (auto& o : LevelChars)
        eng::setActive(o, false);

    // The kill target belongs to the level object, so it can be read only after CurLevelObj is
    // set. Without an AlertManager the scene's own TargetKills stands.
    if (eng::Object* level = CurLevelObj.get()) {
        if (auto* alerts = level->get<AlertManager>())
            TargetKills = alerts->TargetKills;
        else
            warnOnce("the level object of mission " + mission +
                     " has no AlertManager; kill target stays " + std::to_string(TargetKills));
    }

    eng::setActive(Player, true);
    invoke("DelayedLevelHelp", 0.3f);
    eng::setActive(FadeImage, false);
    w.setTimeScale(0.f);
    eng::setActive(GameCanvas, false);
}

// The services hold a reference to this object, so it has to be withdrawn before the object goes,
// or the kit could call into a destroyed controller.
void GameManager::onDestroy() {
    world().services().withdraw<kits::MissionHooks>(*this);
}

// --- per-frame step ---

void GameManager::update() {
    if (EnemiesKilled >= TargetKills) LevelCompleted();
    // Latches one kill before the target: with TargetKills 5 it is set at 4 kills, and with
    // TargetKills 1 at the first update with none. Nothing here clears it again, and the kit reads
    // it through lastTargetToKill.
    if (TargetKills == EnemiesKilled + 1 && !LastTargetTokill) LastTargetTokill = true;
    if (auto* hud = chargingHUD.get(); hud && hud->activeInHierarchy()) {
        if (Cell* cell = Cell::instance.get()) {
            if (auto* bar = ChargeStatus.get())
                bar->setFillAmount(cell->ChargeTime > 0 ? 1.f - cell->timeleft / cell->ChargeTime
                                                        : 1.f);
        } else {
            warnOnce("the charge display is on but this scene has no power cell");
        }
    }
    // A blade has no ammunition to count.
    if (auto* t = AmmoText.get())
        t->setText(meleeShown_ ? std::string("\u2014")
                               : std::to_string(curBulletsLeft) + "/" + std::to_string(curAmmo));
    // SelectedLevel is 1 for the first mission of any theme, so the panel test matters too:
    // ShowMission opens NewHelp just for overall mission 1. The tap that closes it also restarts
    // the time ShowMission stopped.
    if (SelectedLevel == 1 && primaryPointerDown(world().input())) {
        if (auto* help = NewHelp.get(); help && help->activeInHierarchy()) {
            help->setActive(false);
            world().setTimeScale(1.f);
            firstMissionHelp();
        }
    }
    // The first mission's lessons go on: the first shot closes the shooting help, and the
    // weapon-switch help follows 2 s later (hideShootHelp) and closes by itself if not tapped.
    if (shootHelpShown_ && FistshotDone) {
        // Cleared before anything else so this block runs once per showing, even when Help3 has
        // already been closed some other way.
        shootHelpShown_ = false;
        if (auto* h = Help3.get(); h && h->activeSelf()) {
            hideShootHelp();
            // hideShootHelp opens the switch help after 2 s, so 2 + 6 = 8 s from now leaves it up
            // for 6 s.
            invoke("hideSwitchHelp", 2.f + kSwitchHelpTime);
        }
    }
}

// --- briefing ---

void GameManager::DelayedLevelHelp() {
    ShowMission(true);
}

// Both values switch on the mission objects and characters of the current mission; only false goes
// on to start play. True keeps the game canvas hidden behind the briefing and leaves the time
// scale as awake set it.
void GameManager::ShowMission(bool showIt) {
    eng::setActive(MissionObjects, showIt);
    const int m = SelectedLevel - 1;
    if (eng::Object* o = entry(LevelMissions, m))
        o->setActive(true);
    else
        warnOnce("no mission objects for mission " + std::to_string(SelectedLevel));
    if (eng::Object* o = entry(LevelChars, m))
        o->setActive(true);
    else
        warnOnce("no characters for mission " + std::to_string(SelectedLevel));
    if (showIt) {
        eng::setActive(GameCanvas, false);
        return;
    }
    eng::World& w = world();
    w.setTimeScale(1.f);
    eng::setActive(GameCanvas, true);
    // This asks for the overall selection, not the number within the theme, so later themes do not
    // repeat the first help. Time stops again right after being started, until the tap that update
    // waits for.
    if (progress::selectedLevel(w.store()) == 1) {
        w.setTimeScale(0.f);
        eng::setActive(NewHelp, true);
    }
    if (eng::Object* cam = w.find("LevelCamera"))
        cam->setActive(false);
    else
        warnOnce("no object named \"LevelCamera\" to switch off");
}

// --- results ---

void GameManager::LevelCompleted() {
    // Reached from the kill count in update and from Cell::Collect. The completion display appears
    // at once and the result scene is requested 6 s later, which leaves time to see it.
    eng::setActive(MissionCompleteObj, true);
    kits::CharacterRegistry::of(world()).hideAll();
    invoke("LoadLevelComplete", 6.f);
}

void GameManager::LoadLevelComplete() {
    world().loadScene(flow::scene::levelComplete);
}

void GameManager::CivilianKilled() {
    // Set before the delayed LevelFail, because the level failed page reads the reason from the
    // instance record after this scene is gone.
    FailReason = failReason::KilledInnocent;
    invoke("LevelFail", 1.f);
}

// LifeGiven is set when the offer is shown, not when it is accepted, so a mission has one offer
// whatever the answer; the next death goes straight to LetHimDie. Time stands still until
// AcceptRevive or LetHimDie sets it running.
void GameManager::ShowSavePopup() {
    if (LifeGiven) {
        LetHimDie();
        return;
    }
    eng::setActive(FadeImage, true);
    eng::setActive(SavePopUp, true);
    world().setTimeScale(0.f);
    LifeGiven = true;
}

void GameManager::LetHimDie() {
    // The reason is written to the object behind the instance record, since that is what the
    // failed page reads; this object is used only when there is no record.
    GameManager* holder = instance.record() ? instance.record() : this;
    holder->FailReason = failReason::PlayerDead;
    eng::setActive(SavePopUp, false);
    world().setTimeScale(1.f);
    // Kept for the rest of the mission: the kit sees it through playerDead, and appBackgrounded no
    // longer opens the pause panel over the ending.
    PlayerDead = true;
    eng::setActive(FadeImage, false);
    if (auto* p = Player.get()) {
        if (auto* fps = p->get<kits::FpsPlayer>())
            fps->die();
        else
            warnOnce("the player object has no FpsPlayer to die");
    }
    invoke("LevelFail", 1.5f);
}

void GameManager::saveAndResume() {
    if (reviveVideoShowing_) return; // a second tap while the video is up
    AdManager* ads = AdManager::instance.get();
    if (!ads) {
        AcceptRevive();
        return;
    }
    // Raised before the video is requested, so a callback that answers at once can still lower it.
    reviveVideoShowing_ = true;
    // The callback may run after the mission scene has closed, so it captures a handle and checks
    // it; a captured this pointer could dangle.
    eng::Handle<GameManager> self(this);
    ads->ShowRewardVideoWithCallback([self](bool rewarded) {
        GameManager* gm = self.get();
        if (!gm) return; // the mission closed while the video played
        gm->reviveVideoShowing_ = false;
        if (rewarded)
            gm->AcceptRevive();
        else
            gm->LetHimDie();
    });
}

void GameManager::AcceptRevive() {
    // Back on his feet with full health and a moment out of the fire: a revive that left one
    // hit point under the same guns would only lead to the second death a second later.
    if (auto* p = Player.get()) {
        if (auto* fps = p->get<kits::FpsPlayer>()) {
            // The amount is the gap to the maximum: with 100 at most and -10 left after the last
            // hit, it asks for 110.
            fps->heal(fps->maxHitPoints - fps->hitPoints);
            fps->protect(kReviveProtection);
        }
    }
    eng::setActive(SavePopUp, false);
    eng::setActive(FadeImage, false);
    world().setTimeScale(1.f);
}

void GameManager::LevelFail() {
    world().loadScene(flow::scene::levelFailed);
}

// --- display ---

void GameManager::UpdateHealth() {
    kits::FpsPlayer* fps = Player ? Player->get<kits::FpsPlayer>() : nullptr;
    if (!fps) {
        warnOnce("no FpsPlayer on the player object; the health display stays as it is");
        return;
    }
    // Fractions are cut toward zero, so 0.6 points left shows as 0. Health keeps a negative value
    // as it is; only the displayed number is raised to 0.
    Health = static_cast<int>(std::trunc(fps->hitPoints));
    maxHealth = static_cast<int>(std::trunc(fps->maxHitPoints));
    // The last hit may take the points below 0; the display stops at 0.
    const int shown = std::max(Health, 0);
    if (auto* t = HealthText.get())
        t->setText(std::to_string(shown) + "/" + std::to_string(maxHealth));
    if (auto* bar = HealthBarFill.get())
        bar->setFillAmount(maxHealth > 0 ? static_cast<float>(shown) / static_cast<float>(maxHealth)
                                         : 0.f);
}

void GameManager::ammoFRefillStatus(float value) {
    if (auto* ring = RefillCircle.get()) ring->setFillAmount(value);
}

// One handler serves both cell controls, and the cell's State decides which action is meant. While
// it is Activated or Collected neither action runs, so a late tap cannot restart the charge. Both
// controls are hidden in every case; Cell::onTriggerStay shows the fitting one again if the player
// is still there.
void GameManager::cellActions() {
    if (Cell* cell = Cell::instance.get()) {
        if (cell->State == CellState::Charged)
            cell->Collect();
        else if (cell->State == CellState::Static)
            cell->StartCharging();
    } else {
        warnOnce("cell controls used but this scene has no power cell");
    }
    eng::setActive(CellActivator, false);
    eng::setActive(CellCollector, false);
}

// A scene without a cell never holds spawning back.
bool GameManager::spawningHeld() const {
    const Cell* cell = Cell::instance.get();
    return cell && cell->State == CellState::Charged;
}

void GameManager::PopText(std::string txt) {
    startRoutine(TextPop(std::move(txt), 2.f));
}

// A coroutine that outlives its caller, so the text is taken by value and lives in the coroutine's
// frame. It builds a fresh label from the template's layout and style for each call, which lets
// several messages float at once without disturbing the template.
eng::Routine GameManager::TextPop(std::string text, float time) {
    eng::Label* ref = PopUpTextRef.get();
    eng::Object* parent = CanvasMain.get();
    if (!ref || !parent) {
        warnOnce("no pop-up text template or CanvasMain; \"" + text + "\" is not shown");
        co_return;
    }
    const eng::Object& src = ref->object();
    eng::Object& copy = world().create(src.name(), parent);
    // Kept inactive until layout, label and shadow are all in place, so a half-built text is not
    // shown.
    copy.setActive(false);
    copy.setLocalPosition(src.localPosition());
    copy.setLocalRotation(src.localRotation());
    copy.setLocalScale(src.localScale());
    if (auto* rt = src.get<eng::RectTransform>()) {
        auto& r = copy.add<eng::RectTransform>(rt->anchors(), rt->sizeDelta(), rt->pivot());
        r.setAnchoredPosition(rt->anchoredPosition());
    }
    auto& label = copy.add<eng::Label>(text, ref->fontSize(), ref->color());
    label.setAlignment(ref->alignment());
    label.setBold(ref->bold());
    label.setWrap(ref->wrap());
    // The floating text must not catch taps meant for the controls beneath it.
    label.setRaycastTarget(false);
    if (auto* sh = src.get<eng::Shadow>())
        copy.add<eng::Shadow>(sh->effectColor(), sh->effectDistance());
    copy.setActive(true);

    // The copy may be destroyed during the wait, for instance with its canvas, so it is reached
    // through a handle afterwards and not through the reference.
    eng::Handle<eng::Object> h(&copy);
    // The rise takes 1.5 s; with the usual time of 2 s the text then rests for half a second
    // before it is removed.
    world().tweens().moveYTo(copy, copy.position().y + 30.f, 1.5f).ease(eng::Ease::InOutSine);
    co_await eng::WaitSeconds{time};
    if (auto* c = h.get()) c->destroy();
}

void GameManager::headShot() {
    startRoutine(TextPop("Head Shot", 2.f));
}

float GameManager::zoomSliderValue() const {
    auto* s = ZoomSlider.get();
    return s ? s->value() : 0.f;
}

void GameManager::pauseRequested() {
    const eng::Object* panel = PausePanel.get();
    // A missing panel counts as closed, so the request then pauses.
    PauseGame(!(panel && panel->activeSelf()));
}

void GameManager::appBackgrounded() {
    const eng::Object* panel = PausePanel.get();
    const eng::Object* hud = HUD.get();
    // A time scale other than 1 means something else already controls time, such as the briefing
    // or the revive offer; pausing over it would let the resume button start time too early.
    if (PlayerDead || (panel && panel->activeSelf()) || world().timeScale() != 1.f) return;
    if (!hud || !hud->activeInHierarchy()) return;
    if (const eng::Object* done = MissionCompleteObj.get(); done && done->activeInHierarchy())
        return;
    PauseGame(true);
}

void GameManager::characterDiedByAnimation(eng::Object& character) {
    // The walker behaviour of the character (if any) takes it from here; a soldier without
    // one has already fallen on its own.
    if (auto* walker = character.getInParent<HumanController>()) walker->Die();
}

void GameManager::bomberPartHit(eng::Object& character) {
    if (auto* walker = character.getInParent<HumanController>())
        walker->Explode();
    else
        world().log().warning("GameManager: a bomber's part was hit on " + character.name() +
                              ", which has no walker behaviour");
    startRoutine(TextPop("Must shoot Head!", 2.f));
}

// --- weapons ---

void GameManager::Changeweapon(bool next) {
    eng::World& w = world();
    w.log().info("Cur1" + std::to_string(curwep));
    if (next) {
        if (auto* inv = kits::WeaponInventory::find(w))
            curwep = inv->currentWeaponIndex();
        else
            warnOnce("no weapon inventory to read the current weapon from");
        curwep = curwep < 3 ? curwep + 1 : 1;
    } else {
        curwep = curwep < 2 ? 3 : curwep - 1;
    }
    w.log().info("Cur2" + std::to_string(curwep));
}

// --- help panels ---

void GameManager::firstMissionHelp() {
    if (FistshotDone) return; // already shot: nothing left to teach about it
    showShootHelp();
    // This flag is what makes update watch for the first shot and close the panel.
    shootHelpShown_ = true;
}

void GameManager::showShootHelp() {
    eng::setActive(Help3, true);
}

void GameManager::hideShootHelp() {
    eng::setActive(Help3, false);
    eng::setActive(nextwepIcon, true);
    invoke("showSwitchHelp", 2.f);
}

void GameManager::showSwitchHelp() {
    eng::setActive(Help4, true);
}
// After a tap has closed the panel, the call queued in update can still arrive; switching it off
// twice changes nothing.
void GameManager::hideSwitchHelp() {
    eng::setActive(Help4, false);
}
void GameManager::HelpMove() {
    eng::setActive(Help4, false);
}

// --- pause and leaving ---

void GameManager::PauseGame(bool pause) {
    // The stick is reset on both pausing and resuming, so a push held when the panel opened does
    // not carry on as movement afterwards.
    if (auto* j = JoyStick.get()) j->reset();
    if (pause) {
        world().setTimeScale(0.f);
        eng::setActive(HUD, false);
        eng::setActive(PausePanel, true);
    } else {
        world().setTimeScale(1.f);
        eng::setActive(HUD, true);
        if (auto* j = JoyStick.get()) j->reset();
        eng::setActive(PausePanel, false);
    }
}

void GameManager::Replay() {
    // A pause leaves the time scale at 0, so it is put back before the loading page's 1.5 s delay
    // and the scene change that follows; Home does the same.
    world().setTimeScale(1.f);
    flow::showLoadingPageThen(*this, Loadingpage, "GotoReply", 1.5f);
}

void GameManager::Home() {
    world().setTimeScale(1.f);
    flow::showLoadingPageThen(*this, Loadingpage, "gotoHome", 1.5f);
}

void GameManager::GotoReply() {
    world().reloadScene();
}
void GameManager::gotoHome() {
    world().loadScene(flow::scene::menu);
}
