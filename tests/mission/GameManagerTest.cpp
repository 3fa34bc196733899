// The mission controller driven the way the platform and the character kit drive it: scene
// loads, frames of fixed length, the kit's hooks and player, and the interface's by-name
// operations. Results are read from the scene the world ends up in.
#include "MissionFixture.h"

#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "flow/GameAudio.h"
#include "kits/FpsPlayer.h"
#include "kits/MissionHooks.h"

#include <gtest/gtest.h>

#include <cmath>

using missiontest::Fixture;
using missiontest::FixtureOptions;

namespace {

// Delays are checked with a margin of at least a frame on each side. Sums of 0.1f are inexact, and
// a delay may end one frame before or after its nominal time, so no check should land on the
// boundary itself.
constexpr float kFrame = 0.1f;

// One mission loaded and ready to be driven. The world and the fixture live together because the
// registered scenes fill the fixture's handles when they load, and gm() and hooks() read through
// to whatever scene is current.
struct MissionRun {
    eng::World w;
    Fixture f;

    explicit MissionRun(int storedLevel, FixtureOptions opts = {}) {
        missiontest::registerScenes(w, opts, f);
        // The stored level has to be in place before the load, because set-up picks the mission
        // while the scene is loading.
        w.store().setInt("SelectedLevel", storedLevel);
        w.loadSceneNow("Mission");
        // Set-up leaves time frozen. This first frame lets the kit's player start and time run, so
        // each test begins with the clock going.
        frame();
    }
    void frame() { missiontest::frame(w, kFrame); }
    void run(float seconds) { missiontest::run(w, seconds, kFrame); }
    GameManager& gm() { return *f.gm; }
    // Looked up on each call and not kept, since the service goes away with its scene. Throwing
    // makes the test fail with a message where a null dereference would take down the whole run.
    kits::MissionHooks& hooks() {
        kits::MissionHooks* h = w.service<kits::MissionHooks>();
        if (!h) throw std::runtime_error("no mission hooks registered");
        return *h;
    }
    // Runs an operation by name, as the interface's buttons do. An ASSERT leaves only the function
    // it stands in, so an unknown name is reported as a failure here but the calling test carries
    // on.
    void call(const char* op, eng::Value arg = {}) { ASSERT_TRUE(gm().call(op, arg)) << op; }
    // Opens the briefing (0.3 s into play) and closes it as its button does.
    void closeBriefing() {
        run(0.4f);
        call("ShowMission", false);
    }
    const std::string& scene() const { return w.sceneName(); }
};

// What the last controller recorded, which stays readable when the controller itself is gone. The
// tests use it after a result scene has replaced the mission, when gm() no longer has a live
// controller to return.
GameManager* record() {
    return GameManager::instance.record();
}

} // namespace

TEST(GameManagerSetUp, PlaysStoredMissionModFiveWithItsEntries) {
    struct Case {
        int stored;
        int mission;
    };
    // Levels wrap round five missions and a multiple of 5 plays mission 5: 6 gives 1, 10 and 0
    // give 5. Negative levels wrap upwards, so -3 plays -3 + 5 = 2. A bare C++ remainder would
    // leave -3 there and index outside the lists.
    const Case cases[] = {{1, 1}, {5, 5}, {6, 1}, {7, 2}, {10, 5}, {0, 5}, {12, 2}, {-3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        FixtureOptions opts;
        // Each mission gets a different target, so the value read back shows which entry was used:
        // mission 3 must give 13, that is 10 + 3.
        opts.targetKills = {11, 12, 13, 14, 15};
        MissionRun r(c.stored, opts);
        GameManager& gm = r.gm();
        EXPECT_EQ(gm.SelectedLevel, c.mission);
        const std::string n = std::to_string(c.mission);
        EXPECT_TRUE(r.w.log().contains("SelLevl" + n));
        ASSERT_TRUE(gm.CurLevelObj);
        EXPECT_EQ(gm.CurLevelObj->name(), "Level" + n);
        for (int m = 1; m <= 5; ++m)
            EXPECT_EQ(gm.Levels[static_cast<std::size_t>(m - 1)]->activeSelf(), m == c.mission)
                << "level " << m;
        const eng::Object& marker = *gm.PlayerPos[static_cast<std::size_t>(c.mission - 1)];
        EXPECT_NEAR(glm::distance(r.f.player->position(), marker.position()), 0.f, 1e-4f);
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1 and not the components one by one.
        EXPECT_NEAR(std::abs(glm::dot(r.f.player->rotation(), marker.rotation())), 1.f, 1e-4f);
        EXPECT_EQ(gm.MissionTextHUD->text(), "Briefing " + n);
        EXPECT_EQ(gm.TargetKills, 10 + c.mission);
    }
}

TEST(GameManagerSetUp, TestLevelKeepsTheScenesMission) {
    FixtureOptions opts;
    // With the test-level switch on, the mission set in the scene wins over the stored one. Stored
    // 1 against scene 3 makes the two distinguishable.
    opts.testLevel = true;
    opts.sceneSelectedLevel = 3;
    MissionRun r(1, opts);
    EXPECT_EQ(r.gm().SelectedLevel, 3);
    EXPECT_EQ(r.gm().CurLevelObj->name(), "Level3");
}

// Builds its world by hand, because MissionRun already advances one frame and the frozen state
// between load and first frame would be gone.
TEST(GameManagerSetUp, FreezesAndHidesUntilThePlayerStartsThenBriefs) {
    eng::World w;
    Fixture f;
    missiontest::registerScenes(w, {}, f);
    // Stored level 7 plays mission 2, which is why the briefing's entries are checked at index 1
    // further down.
    w.store().setInt("SelectedLevel", 7);
    w.store().setInt("SelWeapon1", 4);
    w.loadSceneNow("Mission");
    EXPECT_EQ(w.timeScale(), 0.f);
    EXPECT_FALSE(f.gm->GameCanvas->activeSelf());
    EXPECT_FALSE(f.gm->MissionObjects->activeSelf());
    EXPECT_FALSE(f.gm->FadeImage->object().activeSelf());
    EXPECT_TRUE(GameManager::instance.holds(f.gm.get()));
    EXPECT_TRUE(w.log().contains("SelGun4"));

    w.advance(kFrame); // the kit's player starts and lets time run
    EXPECT_EQ(w.timeScale(), 1.f);
    EXPECT_FALSE(f.gm->MissionObjects->activeSelf());
    // Two frames bring play to about 0.2 s and the next two to about 0.4 s, so the checks lie on
    // both sides of the 0.3 s opening without depending on how three steps of 0.1f add up.
    for (int i = 0; i < 2; ++i)
        w.advance(kFrame);
    EXPECT_FALSE(f.gm->MissionObjects->activeSelf());
    for (int i = 0; i < 2; ++i)
        w.advance(kFrame);
    EXPECT_TRUE(f.gm->MissionObjects->activeSelf()) << "briefing opens 0.3 s into play";
    EXPECT_FALSE(f.gm->GameCanvas->activeSelf());
    EXPECT_TRUE(f.gm->LevelMissions[1]->activeSelf());
    EXPECT_TRUE(f.gm->LevelChars[1]->activeSelf());
    EXPECT_FALSE(f.gm->LevelMissions[0]->activeSelf());
    ASSERT_NE(w.find("LevelCamera"), nullptr);

    f.gm->call("ShowMission", false);
    EXPECT_FALSE(f.gm->MissionObjects->activeSelf());
    EXPECT_TRUE(f.gm->GameCanvas->activeSelf());
    // The lookup by name finds no object that is switched off, so null here means inactive and not
    // necessarily destroyed.
    EXPECT_EQ(w.find("LevelCamera"), nullptr) << "switched off";
    EXPECT_EQ(w.timeScale(), 1.f);
}

TEST(GameManagerBriefing, FirstMissionHelpOnlyForStoredMissionOne) {
    struct Case {
        int stored;
        bool help;
    };
    // Stored levels 6 and 11 also play mission 1 through the wrap, yet must show no help. The
    // choice therefore rests on the stored number and not on the mission it leads to.
    for (const Case& c : {Case{1, true}, Case{6, false}, Case{11, false}, Case{2, false}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        MissionRun r(c.stored);
        r.closeBriefing();
        EXPECT_EQ(r.gm().NewHelp->activeSelf(), c.help);
        EXPECT_EQ(r.w.timeScale(), c.help ? 0.f : 1.f);
        if (!c.help) continue;
        r.run(1.f);
        EXPECT_EQ(r.w.timeScale(), 0.f) << "frozen until the first touch";
        // The touch is placed after beginFrame and before advance, so that it belongs to the very
        // frame being advanced. This frame runs at time scale 0, so the controller has to notice
        // the touch without game time passing.
        r.w.input().beginFrame();
        r.w.input().touchDown(0, {300, 300});
        r.w.advance(kFrame);
        EXPECT_FALSE(r.gm().NewHelp->activeSelf());
        EXPECT_EQ(r.w.timeScale(), 1.f);
    }
}

TEST(GameManagerKills, LastTargetFlagSetWhenExactlyOneKillIsMissing) {
    struct Case {
        int target;
        int kills;
        bool last;
    };
    // The flag means target minus kills equals exactly 1. With target 3 it is off at 0 and 1 kills
    // and on at 2; with target 1 it is on before any kill. No case reaches its target, which would
    // start the completion.
    const Case cases[] = {{1, 0, true}, {3, 0, false}, {3, 1, false}, {3, 2, true}, {2, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("target " + std::to_string(c.target) + " kills " + std::to_string(c.kills));
        FixtureOptions opts;
        // Every mission gets the same target, so the case does not depend on which mission is
        // played.
        opts.targetKills.fill(c.target);
        MissionRun r(2, opts);
        for (int k = 0; k < c.kills; ++k)
            r.hooks().enemyKilled();
        r.frame();
        EXPECT_EQ(r.gm().EnemiesKilled, c.kills);
        EXPECT_EQ(r.gm().LastTargetTokill, c.last);
        // The kit reads the flag through the hooks, so both views have to agree.
        EXPECT_EQ(r.hooks().lastTargetToKill(), c.last);
    }
}

TEST(GameManagerKills, ReachingTheTargetShowsBannerAndLoadsCompletionSixSecondsLater) {
    FixtureOptions opts;
    opts.targetKills.fill(3);
    MissionRun r(2, opts);
    r.closeBriefing();
    for (int k = 0; k < 2; ++k)
        r.hooks().enemyKilled();
    r.frame();
    EXPECT_FALSE(r.gm().MissionCompleteObj->activeSelf());
    r.hooks().enemyKilled();
    r.frame();
    EXPECT_TRUE(r.gm().MissionCompleteObj->activeSelf());
    // The 6 s delay is bracketed: 5.8 s on, the mission still runs, and 6.1 s on, the result scene
    // is there. The frame that showed the banner adds at most 0.1 s, which keeps both checks clear
    // of the limit.
    r.run(5.8f);
    EXPECT_EQ(r.scene(), "Mission");
    r.run(0.3f);
    EXPECT_EQ(r.scene(), "LevelComplete");
    ASSERT_NE(record(), nullptr);
    EXPECT_EQ(record()->EnemiesKilled, 3);
    // The scene change destroyed the controller, yet the kill count above is still readable. That
    // split between live() and record() is what the result scenes depend on.
    EXPECT_FALSE(GameManager::instance.live());
}

// Completion takes 6 s and a civilian's death 1 s, and both may be pending together. A civilian
// hit at 2 s fails the mission at 3 s, before the completion is due; one hit at 5.5 s would fail
// it at 6.5 s, after the completion has already loaded at 6 s.
TEST(GameManagerResults, WhicheverPendingDelayEndsFirstDecides) {
    struct Case {
        const char* name;
        float civilianAfterCompletion; // < 0: no civilian
        const char* scene;
        float at; // seconds after the completion
    };
    const Case cases[] = {
        {"civilian 2 s after the banner", 2.f, "LevelFailed", 3.f},
        {"civilian 5.5 s after the banner", 5.5f, "LevelComplete", 6.f},
        {"no civilian", -1.f, "LevelComplete", 6.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionRun r(2);
        r.closeBriefing();
        // The fixture's default target is met by a single kill.
        r.hooks().enemyKilled();
        r.frame();
        ASSERT_TRUE(r.gm().MissionCompleteObj->activeSelf());
        float t = 0;
        if (c.civilianAfterCompletion >= 0) {
            r.run(c.civilianAfterCompletion);
            t = c.civilianAfterCompletion;
            r.hooks().civilianKilled();
        }
        // Stops 0.2 s short of the expected change, and the next run goes 0.2 s past it. For the
        // first case that is 3 - 2 - 0.2 = 0.8 s after the civilian's death, then 1.2 s.
        r.run(c.at - t - 0.2f);
        EXPECT_EQ(r.scene(), "Mission");
        r.run(0.4f);
        EXPECT_EQ(r.scene(), c.scene);
        if (std::string(c.scene) == "LevelFailed") {
            EXPECT_EQ(record()->FailReason, failReason::KilledInnocent);
        }
    }
}

TEST(GameManagerRevive, FirstDeathFreezesBehindOfferSecondIsFinal) {
    MissionRun r(2);
    r.closeBriefing();
    // Far more than the player's 100 hit points, so one hit is enough to kill.
    missiontest::damagePlayer(r.f, 500.f);
    EXPECT_TRUE(r.gm().SavePopUp->activeSelf());
    EXPECT_TRUE(r.gm().FadeImage->object().activeSelf());
    EXPECT_EQ(r.w.timeScale(), 0.f);
    // At time scale 0 no pending delay moves on, so even 3 s of frames must not bring the failure
    // scene.
    r.run(3.f);
    EXPECT_EQ(r.scene(), "Mission") << "frozen behind the offer";

    r.call("AcceptRevive");
    EXPECT_GE(missiontest::playerHitPoints(r.f), 1.f);
    EXPECT_FALSE(r.gm().SavePopUp->activeSelf());
    EXPECT_FALSE(r.gm().FadeImage->object().activeSelf());
    EXPECT_EQ(r.w.timeScale(), 1.f);
    EXPECT_FALSE(r.gm().PlayerDead);
    // TimOut is the value a new controller starts with. Accepting the offer must leave no trace of
    // the first death, or a later failure for another reason could be reported as a death.
    EXPECT_EQ(r.gm().FailReason, failReason::TimOut);
    // The revive's moment of protection passes before the second death can come.
    r.run(GameManager::kReviveProtection + 0.1f);

    missiontest::damagePlayer(r.f, 500.f);
    EXPECT_FALSE(r.gm().SavePopUp->activeSelf()) << "the offer is made once";
    EXPECT_TRUE(r.gm().PlayerDead);
    EXPECT_TRUE(r.hooks().playerDead());
    EXPECT_EQ(r.gm().FailReason, failReason::PlayerDead);
    EXPECT_EQ(r.w.timeScale(), 1.f);
    // The final death is followed by the failure scene somewhere between 1.3 s and 1.6 s, long
    // enough for the ending to be seen.
    r.run(1.3f);
    EXPECT_EQ(r.scene(), "Mission");
    r.run(0.3f);
    EXPECT_EQ(r.scene(), "LevelFailed");
    EXPECT_EQ(record()->FailReason, failReason::PlayerDead);
}

TEST(GameManagerRevive, DecliningTheOfferDiesForGood) {
    MissionRun r(2);
    r.closeBriefing();
    missiontest::damagePlayer(r.f, 500.f);
    ASSERT_TRUE(r.gm().SavePopUp->activeSelf());
    r.call("LetHimDie");
    EXPECT_FALSE(r.gm().SavePopUp->activeSelf());
    EXPECT_FALSE(r.gm().FadeImage->object().activeSelf());
    EXPECT_TRUE(r.gm().PlayerDead);
    // Time must be running again after the offer is declined. Were it still frozen, the delay
    // before the failure scene would never end.
    r.run(1.6f);
    EXPECT_EQ(r.scene(), "LevelFailed");
    EXPECT_EQ(record()->FailReason, failReason::PlayerDead);
}

// The civilian's 1 s delay counts game time only: 0.5 s before the pause, nothing during the 3 s
// paused, then 0.3 s makes 0.8 s with no change and another 0.3 s makes 1.1 s, past the limit.
TEST(GameManagerPause, PauseHoldsAPendingResultUntilResumed) {
    MissionRun r(2);
    r.closeBriefing();
    r.hooks().civilianKilled();
    r.run(0.5f);
    r.call("PauseGame", true);
    EXPECT_EQ(r.w.timeScale(), 0.f);
    EXPECT_TRUE(r.gm().PausePanel->activeSelf());
    EXPECT_FALSE(r.gm().HUD->activeSelf());
    r.run(3.f);
    EXPECT_EQ(r.scene(), "Mission");
    r.call("PauseGame", false);
    EXPECT_EQ(r.w.timeScale(), 1.f);
    EXPECT_FALSE(r.gm().PausePanel->activeSelf());
    EXPECT_TRUE(r.gm().HUD->activeSelf());
    r.run(0.3f);
    EXPECT_EQ(r.scene(), "Mission");
    r.run(0.3f);
    EXPECT_EQ(r.scene(), "LevelFailed");
}

TEST(GameManagerPause, ReplayAndHomeShowLoadingPageThenLeave) {
    struct Case {
        const char* op;
        const char* scene;
    };
    for (const Case& c : {Case{"Replay", "Mission"}, Case{"Home", "Menu"}}) {
        SCOPED_TRACE(c.op);
        MissionRun r(2);
        r.closeBriefing();
        r.call("PauseGame", true);
        // A handle turns false when its object is destroyed. Replay loads the scene of the same
        // name again, so the scene name alone could not show that anything happened; the dead
        // handle does.
        eng::Handle<GameManager> before = r.f.gm;
        r.call(c.op);
        // Both operations start from a pause and must set time running, because the loading page's
        // own delay would otherwise never end.
        EXPECT_EQ(r.w.timeScale(), 1.f);
        EXPECT_TRUE(r.gm().Loadingpage->activeSelf());
        r.run(1.3f);
        EXPECT_TRUE(before);
        r.run(0.3f);
        EXPECT_EQ(r.scene(), c.scene);
        EXPECT_FALSE(before) << "the scene was replaced";
    }
}

TEST(GameManagerHud, HealthAndAmmunitionTexts) {
    MissionRun r(2);
    r.closeBriefing();
    EXPECT_EQ(r.gm().HealthText->text(), "100/100") << "shown when the player starts";
    // Leaves 99.7 hit points. The text must say 99, so the value is cut off and not rounded, which
    // would give 100. The bar follows the whole number too: 99/100 = 0.99 and not 0.997.
    missiontest::damagePlayer(r.f, 0.3f);
    EXPECT_EQ(r.gm().Health, 99);
    EXPECT_EQ(r.gm().maxHealth, 100);
    EXPECT_EQ(r.gm().HealthText->text(), "99/100");
    EXPECT_FLOAT_EQ(r.gm().HealthBarFill->fillAmount(), 0.99f);

    // The fixture's primary weapon holds 7 in the magazine and 30 spare; the kit reports it.
    r.frame();
    EXPECT_EQ(r.gm().curBulletsLeft, 7);
    EXPECT_EQ(r.gm().curAmmo, 30);
    EXPECT_EQ(r.gm().AmmoText->text(), "7/30");
}

TEST(GameManagerHud, PopUpTextsFloatAndGo) {
    MissionRun r(2);
    r.closeBriefing();
    r.hooks().headShot();
    r.call("PopText", std::string("Nice"));
    r.frame();
    std::vector<eng::Object*> copies;
    // Copies keep the template's name and sit under the same canvas, so only the pointer
    // comparison tells the template apart from them.
    for (auto& ch : r.gm().CanvasMain->children())
        if (ch->name() == "PopUpTextRef" && ch.get() != &r.gm().PopUpTextRef->object())
            copies.push_back(ch.get());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->get<eng::Label>()->text(), "Head Shot");
    EXPECT_EQ(copies[1]->get<eng::Label>()->text(), "Nice");
    EXPECT_TRUE(copies[0]->activeSelf());
    // A raw pointer would dangle once the text is destroyed, so a handle is taken while the object
    // still exists and can be tested afterwards.
    eng::Handle<eng::Object> first = copies[0];
    // With the frame above, the text is 1.7 s old here and has finished its rise from 400 to 430.
    // The 0.4 s that follow take it to 2.1 s, past its 2 s life.
    r.run(1.6f);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->position().y, 430.f, 0.5f) << "rose 30 units";
    r.run(0.4f);
    EXPECT_FALSE(first) << "destroyed after 2 s";
    EXPECT_FALSE(r.gm().PopUpTextRef->object().activeSelf()) << "the template itself stays hidden";
}

// The two directions start from different places. Next steps on from the weapon the kit holds,
// previous steps back from the controller's own counter, and both go round 1 to 3: next from 3
// gives 1, previous from 1 gives 3.
TEST(GameManagerWeapons, CounterStepsAndWraps) {
    struct Case {
        bool next;
        int from; // next: the kit's current weapon; previous: the counter before
        int to;
    };
    const Case cases[] = {{true, 3, 1},  {true, 1, 2},  {true, 2, 3},
                          {false, 1, 3}, {false, 3, 2}, {false, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.next ? "next from " : "previous from ") + std::to_string(c.from));
        MissionRun r(2);
        if (c.next) {
            missiontest::selectKitWeapon(r.w, c.from);
            // Running out of ammunition makes the controller move to the next weapon, so the hook
            // serves as the way in for the forward cases.
            r.hooks().outOfAmmo();
        } else {
            // Three steps go all the way round; more means the counter never reaches `from`.
            for (int i = 0; i < 3 && r.gm().currentWeaponCounter() != c.from; ++i)
                r.call("Changeweapon", false);
            ASSERT_EQ(r.gm().currentWeaponCounter(), c.from) << "the counter goes round";
            // The steps taken to reach the starting value wrote log lines of the same form.
            // Without clearing, the check below could be satisfied by one of them.
            r.w.log().clear();
            r.call("Changeweapon", false);
        }
        EXPECT_EQ(r.gm().currentWeaponCounter(), c.to);
        EXPECT_TRUE(r.w.log().contains("Cur2" + std::to_string(c.to)));
    }
}

TEST(GameManagerRecord, StaysReadableAfterTheSceneIsReplacedUntilTheNextController) {
    eng::World w;
    Fixture f;
    missiontest::registerScenes(w, {}, f);
    w.store().setInt("SelectedLevel", 2);
    w.loadSceneNow("Mission");
    w.advance(kFrame);
    w.service<kits::MissionHooks>()->enemyKilled();
    w.service<kits::MissionHooks>()->civilianKilled();
    // Both results are pending: the kill meets the default target of 1 and would complete the
    // mission after 6 s, while the civilian fails it after 1 s. At 1.2 s the failure has won.
    w.advanceFor(1.2f, kFrame);
    ASSERT_EQ(w.sceneName(), "LevelFailed");
    EXPECT_FALSE(GameManager::instance.live());
    EXPECT_EQ(w.service<kits::MissionHooks>(), nullptr)
        << "the kit no longer reaches a dead controller";
    ASSERT_NE(record(), nullptr);
    EXPECT_EQ(record()->FailReason, failReason::KilledInnocent);
    EXPECT_EQ(record()->EnemiesKilled, 1);

    w.loadSceneNow("Mission"); // a new mission starts from the initial values
    EXPECT_TRUE(GameManager::instance.live());
    EXPECT_EQ(record()->FailReason, failReason::TimOut);
    EXPECT_EQ(record()->EnemiesKilled, 0);
    // With a target of 1 the flag becomes true once a frame runs. None has run since the load, so
    // this still reads the initial value and shows that the record was reset.
    EXPECT_FALSE(record()->LastTargetTokill);
}

// Each case takes one piece out of the scene. The controller has to warn once, skip what depends
// on that piece and still let the mission be briefed, played and won.
TEST(GameManagerBadData, MissingPiecesLogOnceAndTheMissionGoesOn) {
    struct Case {
        const char* name;
        FixtureOptions opts;
        const char* warning;
    };
    FixtureOptions noLists;
    noLists.missions = 0;
    FixtureOptions fewLists;
    fewLists.missions = 1;
    FixtureOptions noCamera;
    noCamera.levelCamera = false;
    FixtureOptions noAlerts;
    noAlerts.alertManagers = false;
    FixtureOptions outOfRange;
    // The scene's mission is used unwrapped when the test-level switch is on, which is the way to
    // get a number beyond the five entries; a stored 9 would wrap to 4.
    outOfRange.testLevel = true;
    outOfRange.sceneSelectedLevel = 9;
    const Case cases[] = {
        {"a scene mission beyond the lists", outOfRange, "no player position for mission 9"},
        {"empty lists", noLists, "no player position for mission 2"},
        {"lists shorter than the mission", fewLists, "no level object for mission 2"},
        {"no LevelCamera", noCamera, "\"LevelCamera\""},
        {"no alert manager", noAlerts, "has no AlertManager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored 7 plays mission 2, so a list of one entry is already too short for it.
        MissionRun r(7, c.opts);
        r.closeBriefing();
        r.run(0.5f);
        // Closing the briefing a second time goes through the same missing pieces again. The count
        // of exactly 1 below then shows that the warning is not repeated.
        r.call("ShowMission", false);
        EXPECT_EQ(r.w.log().count(c.warning), 1u);
        EXPECT_EQ(r.w.log().count("Error"), 0u);
        EXPECT_TRUE(r.gm().GameCanvas->activeSelf()) << "the briefing still closes";
        r.hooks().enemyKilled();
        r.run(6.2f);
        EXPECT_EQ(r.scene(), "LevelComplete") << "and the mission can still be won";
    }
}

namespace {
// Stands in for the run's audio manager, registered as the audio manager registers itself:
// remembers how its music was last switched.
class MusicRecorder : public eng::Behaviour, public flow::GameAudio {
public:
    void awake() override { world().services().provide<flow::GameAudio>(*this, *this); }
    void StopMusic(bool mute) override { calls.push_back(mute); }
    void PlaySound(int) override {}
    // The argument of each StopMusic call in order, where true mutes and false unmutes.
    std::vector<bool> calls;
};
} // namespace

TEST(GameManagerSetUp, UnmutesTheMusicOfTheRunsAudioManager) {
    eng::World w;
    Fixture f;
    missiontest::registerScenes(w, {}, f);
    auto& am = w.create("Audio");
    auto& music = am.add<MusicRecorder>();
    // Loading a scene replaces the objects of the current one. Keeping the recorder lets set-up
    // find its service and keeps the music reference valid for the check after the load.
    w.keepAcrossScenes(am);
    w.loadSceneNow("Mission");
    // Comparing the whole list demands exactly one call, so muting first and unmuting later would
    // fail as well.
    EXPECT_EQ(music.calls, std::vector<bool>{false});
}

// The player's pause input reaches the controller through the kit and toggles the pause,
// also while paused. The desktop input record reads the "Pause" binding.
TEST(GameManagerPause, ThePauseInputPausesAndResumes) {
    MissionRun r(2);
    r.w.input().bind("Pause", eng::Binding{{"escape"}, {}, {}, 1.f, false});
    r.closeBriefing();
    r.run(0.2f);
    // One frame with the key down and one with it up. The release matters, because the second
    // press must count as a new press and not as the first one still being held.
    auto press = [&] {
        r.w.input().beginFrame();
        r.w.input().setKey("escape", true);
        r.w.advance(kFrame);
        r.w.input().beginFrame();
        r.w.input().setKey("escape", false);
        r.w.advance(kFrame);
    };
    press();
    EXPECT_EQ(r.w.timeScale(), 0.f);
    EXPECT_TRUE(r.gm().PausePanel->activeSelf());
    r.run(0.5f);
    EXPECT_TRUE(r.gm().PausePanel->activeSelf()) << "held until pressed again";
    press();
    EXPECT_EQ(r.w.timeScale(), 1.f);
    EXPECT_FALSE(r.gm().PausePanel->activeSelf());
}

// Going to the background pauses only a mission in play: the briefing, the revive offer and
// an open pause panel already hold the game, and a dead player's mission plays its ending out.
TEST(GameManagerPause, GoingToTheBackgroundPausesOnlyAMissionInPlay) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing and work
        // only on the run passed to them.
        void (*setUp)(MissionRun&);
        bool paused;
    };
    const Case cases[] = {
        {"in play", [](MissionRun& r) { r.closeBriefing(); }, true},
        {"briefing up", [](MissionRun&) {}, false},
        {"already paused",
         [](MissionRun& r) {
             r.closeBriefing();
             r.call("PauseGame", true);
         },
         true},
        {"revive offer up",
         [](MissionRun& r) {
             r.closeBriefing();
             // 130 damage against 100 hit points is a first death, which opens the offer and not
             // the ending.
             missiontest::damagePlayer(r.f, 130.f);
         },
         false},
        {"dead",
         [](MissionRun& r) {
             r.closeBriefing();
             r.call("LetHimDie");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionRun r(2);
        c.setUp(r);
        r.run(0.2f);
        // The cases differ in time scale, for instance 0 behind the revive offer, so the value
        // just before the call is the one to compare with.
        const float timeScale = r.w.timeScale();
        r.gm().appBackgrounded();
        r.frame();
        EXPECT_EQ(r.gm().PausePanel->activeSelf(), c.paused);
        if (!c.paused) {
            EXPECT_EQ(r.w.timeScale(), timeScale) << "left as it was";
        }
    }
}

// Declining the offer is the player's death in the kit too: the death operation runs (movement
// stops for good, the kit counts him dead), whatever the hit points.
TEST(GameManagerRevive, LetHimDieCallsTheKitsDeath) {
    MissionRun r(2);
    r.closeBriefing();
    auto* fps = r.f.player->get<kits::FpsPlayer>();
    ASSERT_NE(fps, nullptr);
    // Makes sure the stop seen afterwards comes from the operation and was not there from the
    // start.
    ASSERT_FALSE(fps->movementStopped());
    r.call("LetHimDie");
    EXPECT_TRUE(fps->movementStopped());
    EXPECT_TRUE(fps->dead()) << "dead with full hit points: the death ran, not the hit points";
}

// Taking the offer gives the player full health and a short protection from damage; the health
// text never goes below 0 however hard the last hit was.
TEST(GameManagerRevive, TheReviveGivesFullHealthAndAMomentOfProtection) {
    MissionRun r(2);
    r.closeBriefing();
    // Takes the hit points to 100 - 130 = -30, so the text and the bar have to be held at 0 by the
    // controller.
    missiontest::damagePlayer(r.f, 130.f);
    ASSERT_TRUE(r.gm().SavePopUp->activeSelf());
    EXPECT_EQ(r.gm().HealthText->text(), "0/100") << "not -30/100";
    EXPECT_FLOAT_EQ(r.gm().HealthBarFill->fillAmount(), 0.f);
    r.call("AcceptRevive");
    EXPECT_FLOAT_EQ(missiontest::playerHitPoints(r.f), 100.f);
    EXPECT_EQ(r.gm().HealthText->text(), "100/100");
    // The first hit comes 0.5 s before the protection ends and takes nothing. After another second
    // the protection has been over for 0.5 s, and the same hit of 40 leaves 60.
    r.run(GameManager::kReviveProtection - 0.5f);
    missiontest::damagePlayer(r.f, 40.f);
    EXPECT_FLOAT_EQ(missiontest::playerHitPoints(r.f), 100.f) << "still protected";
    r.run(1.f);
    missiontest::damagePlayer(r.f, 40.f);
    EXPECT_FLOAT_EQ(missiontest::playerHitPoints(r.f), 60.f) << "the protection has run out";
    EXPECT_FALSE(r.gm().PlayerDead);
}

// Set-up switches the cell's and the refill's controls off, whatever the scene left on.
TEST(GameManagerSetUp, HidesTheCellControlsAndTheRefillRing) {
    eng::World w;
    Fixture f;
    // This callback changes the scene before the controller's set-up runs, so the controls are on
    // when set-up meets them. Added after the load, they would not test the hiding at all.
    missiontest::registerScenes(w, {}, f, [](eng::World& world, GameManager& gm) {
        // Left switched on by the scene.
        for (auto* field : {&gm.CellActivator, &gm.CellCollector, &gm.RefillCircle}) {
            auto& o = world.create("Control", gm.HUD.get());
            o.add<eng::RectTransform>();
            *field = &o.add<eng::Image>();
        }
    });
    w.store().setInt("SelectedLevel", 2);
    ASSERT_TRUE(w.loadSceneNow("Mission"));
    // The fields must refer to real images first; otherwise the lines below would go through empty
    // handles.
    ASSERT_TRUE(f.gm->CellActivator && f.gm->CellCollector && f.gm->RefillCircle);
    EXPECT_FALSE(f.gm->CellActivator->object().activeSelf());
    EXPECT_FALSE(f.gm->CellCollector->object().activeSelf());
    EXPECT_FALSE(f.gm->RefillCircle->object().activeSelf());
}

// The first mission teaches its controls in order: the first-mission panel after the briefing,
// the shooting help once it is tapped away, the weapon-switch help 2 s after the first shot
// closes the shooting help, and that help goes by itself if nobody taps it.
TEST(GameManagerHelp, TheFirstMissionShowsItsHelpPanelsInOrder) {
    MissionRun r(1);
    r.closeBriefing();
    ASSERT_TRUE(r.gm().NewHelp->activeSelf());
    EXPECT_FALSE(r.gm().Help3->activeSelf());
    r.w.input().beginFrame();
    r.w.input().touchDown(0, {300, 300});
    r.w.advance(kFrame);
    EXPECT_FALSE(r.gm().NewHelp->activeSelf());
    EXPECT_TRUE(r.gm().Help3->activeSelf()) << "how to shoot";
    r.run(2.f);
    EXPECT_TRUE(r.gm().Help3->activeSelf()) << "until the first shot";
    // The controller looks at this flag in its frame update, so the panel closes on the next frame
    // and not at the assignment.
    r.gm().FistshotDone = true; // what the input bridge sets on the first fire press
    r.frame();
    EXPECT_FALSE(r.gm().Help3->activeSelf());
    EXPECT_FALSE(r.gm().Help4->activeSelf());
    // Brackets the 2 s wait, with 1.8 s too early and 2.1 s late enough.
    r.run(1.8f);
    EXPECT_FALSE(r.gm().Help4->activeSelf());
    r.run(0.3f);
    EXPECT_TRUE(r.gm().Help4->activeSelf()) << "how to switch, 2 s after the shooting help";
    r.run(GameManager::kSwitchHelpTime + 0.2f);
    EXPECT_FALSE(r.gm().Help4->activeSelf()) << "it closes by itself";
}

// The switch help follows 2 s after the shooting help closes, however it was closed.
TEST(GameManagerHelp, HideShootHelpSchedulesTheSwitchHelpTwoSecondsLater) {
    // Mission 2 never opens the shooting help by itself, so the help is opened by name and the
    // first-shot path plays no part in closing it.
    MissionRun r(2);
    r.closeBriefing();
    r.call("showShootHelp");
    ASSERT_TRUE(r.gm().Help3->activeSelf());
    r.call("hideShootHelp");
    EXPECT_FALSE(r.gm().Help3->activeSelf());
    // The wait starts at the hide call: nothing at 1.9 s, the switch help at 2.1 s.
    r.run(1.9f);
    EXPECT_FALSE(r.gm().Help4->activeSelf());
    r.run(0.2f);
    EXPECT_TRUE(r.gm().Help4->activeSelf());
    r.call("hideSwitchHelp");
    EXPECT_FALSE(r.gm().Help4->activeSelf());
    EXPECT_FALSE(r.gm().Help3->activeSelf()) << "other missions show no shooting help";
}
