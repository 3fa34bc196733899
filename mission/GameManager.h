// The mission controller of a theme scene: sets the chosen mission up, drives the heads-up
// display, counts kills to completion, offers the one revive, pauses, floats pop-up texts and
// requests the result scene. The character kit reaches it through kits::MissionHooks; the
// other mission behaviours and the result pages through the static `instance` slot, whose
// record stays readable after the scene is gone (the result pages read `EnemiesKilled` and
// `FailReason` from it).
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/InstanceSlot.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "kits/MissionHooks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Label;
class Image;
class Slider;
} // namespace eng
namespace kits {
class Joystick;
} // namespace kits

// Why a mission failed; the level failed page shows a text per value.
enum class failReason : std::int32_t {
    KilledInnocent = 0,
    TimOut = 1, // nobody sets it: the value a failure keeps when no reason was given
    TargetMissed = 2,
    PlayerDead = 3,
};

class GameManager : public eng::Behaviour, public kits::MissionHooks {
public:
    GameManager();

    // --- scene data and mission state, in this order ---
    std::vector<std::string> MissionTexts; // briefing per mission, index mission - 1
    eng::Handle<eng::Label> MissionTextHUD;
    int TargetKills = 1;
    bool testLevel = false; // keep the scene's SelectedLevel
    eng::Handle<eng::Image> RefillCircle;
    static eng::InstanceSlot<GameManager> instance;
    eng::Handle<eng::Image> CellActivator;
    eng::Handle<eng::Image> CellCollector;
    failReason FailReason = failReason::TimOut;
    eng::Handle<eng::Object> chargingHUD;
    eng::Handle<eng::Image> ChargeStatus;
    eng::Handle<eng::Object> CollectText;
    eng::Handle<eng::Object> EnemyIndicator; // template the kit's registry copies
    eng::Handle<eng::Object> CanvasMain;     // parent of pop-up texts and indicators
    int SelectedLevel = 0;                   // 1..5 within this theme
    eng::Handle<eng::Object> Player;
    std::vector<eng::Handle<eng::Object>> PlayerPos;
    std::vector<eng::Handle<eng::Object>> Levels;
    std::vector<eng::Handle<eng::Object>> LevelMissions;
    std::vector<eng::Handle<eng::Object>> LevelChars;
    eng::Handle<eng::Object> Level1Help;
    eng::Handle<eng::Object> HUD;
    eng::Handle<eng::Label> PopUpTextRef; // template of TextPop's copies
    eng::Handle<kits::Joystick> JoyStick;

private:
    int curwep = 1;

public:
    int Health = 0;
    int maxHealth = 0;
    eng::Handle<eng::Label> HealthText;
    eng::Handle<eng::Image> HealthBarFill;
    eng::Handle<eng::Image> curwepIcon;
    std::vector<std::string> wepSprites;
    eng::Handle<eng::Image> nextwepIcon;
    std::vector<std::string> WepSrpites2;
    int curBulletsLeft = 0;
    int curAmmo = 0;
    eng::Handle<eng::Label> AmmoText;
    bool PlayerDead = false;
    eng::Handle<eng::Image> FadeImage;
    eng::Handle<eng::Object> SavePopUp;
    eng::Handle<eng::Object> PausePanel;
    eng::Handle<eng::Object> Help1;
    eng::Handle<eng::Object> Help2;
    eng::Handle<eng::Object> Help3; // shooting help
    eng::Handle<eng::Object> Help4; // weapon-switch help
    eng::Handle<eng::Object> MissionCompleteObj;
    int EnemiesKilled = 0;
    eng::Handle<eng::Object> ZoomPanel;
    std::vector<eng::Handle<eng::Object>> MissionTargets;
    eng::Handle<eng::Object> MissionObjects; // the briefing
    eng::Handle<eng::Object> GameCanvas;
    eng::Handle<eng::Object> NewHelp; // first-mission help
    bool FistshotDone = false;
    eng::Handle<eng::Slider> ZoomSlider;
    eng::Handle<eng::Object> Sliderparent;
    eng::Handle<eng::Object> ZoomBtn;
    eng::Handle<eng::Object> CurLevelObj; // the Levels entry being played
    bool LastTargetTokill = false;
    bool BulletHittedEnemy = false;

private:
    bool LifeGiven = false;

public:
    eng::Handle<eng::Object> Loadingpage;

    // --- steps ---
    void awake() override; // set-up
    void update() override;
    void onDestroy() override;

    // --- operations (also reachable by name, for controls and delayed calls) ---
    void ShowMission(bool show);
    void DelayedLevelHelp();
    void LevelCompleted();
    void LoadLevelComplete();
    void CivilianKilled();
    void ShowSavePopup();
    void LetHimDie();
    void LevelFail();
    void UpdateHealth();
    void ammoFRefillStatus(float value);
    void cellActions();
    void PopText(std::string txt);
    eng::Routine TextPop(std::string text, float time);
    void Changeweapon(bool next);
    void showShootHelp();
    void hideShootHelp();
    void showSwitchHelp();
    void hideSwitchHelp();
    void HelpMove();
    void PauseGame(bool pause);
    void Replay();
    void Home();
    void GotoReply();
    void gotoHome();
    // Kept for the scene wiring that names them; they do nothing.
    void UpdateHUDweapons() {}
    void ChangeweaponCyclic() {}
    void ShowLevelHelp(bool /*show*/) {}
    void PauseForAction(bool /*pause*/) {}
    // The revive offer's watch-to-revive control: a rewarded video, watched to its end,
    // revives (AcceptRevive); closed early, it declines the offer (LetHimDie). Without an
    // advert manager in the run the revive is given at once.
    void saveAndResume();
    // The revive offer's accept control: the player gets at least 1 hit point back (damage is
    // ignored below 1, so without it the player could never be hurt again), the offer and
    // FadeImage go away and time runs again. The offer stays used up.
    void AcceptRevive();

    // Weapon index kept by Changeweapon (1..3).
    int currentWeaponCounter() const { return curwep; }

    // Seconds of protection from damage a revived player gets.
    static constexpr float kReviveProtection = 3.f;
    // How long the weapon-switch help of the first mission stays when nobody taps it.
    static constexpr float kSwitchHelpTime = 6.f;

    // --- kits::MissionHooks: how the character kit reports to the mission ---
    void civilianKilled() override { CivilianKilled(); }
    void enemyKilled() override { EnemiesKilled += 1; }
    int enemiesKilled() const override { return EnemiesKilled; }
    void healthChanged() override { UpdateHealth(); }
    void playerOutOfHealth() override { ShowSavePopup(); }
    void reportAmmo(int bulletsInMagazine, int spareBullets) override {
        curBulletsLeft = bulletsInMagazine;
        curAmmo = spareBullets;
        meleeShown_ = false;
    }
    void meleeInHand() override { meleeShown_ = true; }
    void outOfAmmo() override { Changeweapon(true); }
    void headShot() override;
    bool playerDead() const override { return PlayerDead; }
    bool lastTargetToKill() const override { return LastTargetTokill; }
    float zoomSliderValue() const override;
    void characterDiedByAnimation(eng::Object& character) override;
    // The player's shot hit a bomber's body: it goes off, and the player is told why.
    void bomberPartHit(eng::Object& character) override;
    // The pause input toggles the pause, as the pause and resume buttons do.
    void pauseRequested() override;
    // Going to the background pauses a mission in play; the briefing, the help panels, the
    // revive offer and the pause panel already hold the time, and a finished mission (or the
    // last kill's slow replay) plays its ending out.
    void appBackgrounded() override;
    // No soldier spawns while the scene's power cell is charged and waiting to be collected.
    bool spawningHeld() const override;

private:
    // One log line per missing piece of mission data, so a broken scene says what is wrong
    // once instead of every frame.
    void warnOnce(const std::string& what);
    // The first mission's help after the first-mission panel is tapped away: how to shoot,
    // then, after the first shot, how to switch weapons.
    void firstMissionHelp();
    bool shootHelpShown_ = false;
    std::vector<std::string> warned_;
    bool reviveVideoShowing_ = false;
    // A melee weapon is in hand: the ammunition counter shows a dash.
    bool meleeShown_ = false;
};
