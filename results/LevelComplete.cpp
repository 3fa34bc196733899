#include "LevelComplete.h"

#include "engine/Tweens.h"
#include "engine/World.h"
#include "flow/GameAudio.h"
#include "flow/SceneFlow.h"
#include "frontend/Loading.h"
#include "mission/GameManager.h"
#include "progress/ProgressKeys.h"

#include <climits>
#include <string>

namespace {
constexpr float kButtonDelay = 2.f;

void setText(const eng::Handle<eng::Label>& label, const std::string& text) {
    if (eng::Label* l = label.get()) l->setText(text);
}
} // namespace

LevelComplete::LevelComplete() {
    op("Next", &LevelComplete::Next);
    op("Home", &LevelComplete::Home);
    op("Replay", &LevelComplete::Replay);
    op("gotoNext", &LevelComplete::gotoNext);
    op("GotoMenu", &LevelComplete::GotoMenu);
    op("GotoReplay", &LevelComplete::GotoReplay);
    op("LoadLevel", &LevelComplete::LoadLevel);
    op("mGames", &LevelComplete::mGames);
    op("fbShare", &LevelComplete::fbShare);
}

void LevelComplete::start() {
    eng::World& w = world();
    eng::SettingsStore& store = w.store();
    if (auto* audio = world().service<flow::GameAudio>()) {
        audio->StopMusic(true);
        audio->PlaySound(flow::sounds::levelComplete);
    }

    selLevel = progress::selectedLevel(store);
    // The page can be opened without a mission having been won (a fresh run, a hand-edited
    // store); then there is nothing to pay or unlock, and the page shows zeros.
    const GameManager* record = GameManager::instance.record();
    const bool validLevel = selLevel >= 1;
    if (!validLevel)
        w.log().info("LevelComplete: no mission selected (SelectedLevel " +
                     std::to_string(selLevel) + "); nothing paid");
    if (!record)
        w.log().info("LevelComplete: no mission controller has played in this run; nothing paid");
    const bool won = validLevel && record;

    setText(LevelText, std::to_string(progress::selectedLevel(store)));
    setText(AlienCountText, "  " + std::to_string(record ? record->EnemiesKilled : 0));

    int reward = 0;
    int bonus = 0;
    if (won) {
        const auto i = std::size_t(selLevel - 1);
        if (i < LevelReward.size() && i < LevelBonus.size()) {
            reward = LevelReward[i];
            bonus = LevelBonus[i];
        } else {
            w.log().info("LevelComplete: no reward for mission " + std::to_string(selLevel) +
                         "; nothing paid");
        }
    }
    // Summed in 64 bits: two large table entries must not wrap round.
    const long long payout = static_cast<long long>(reward) + bonus;
    setText(RewardText, "  " + std::to_string(reward));
    setText(BonusText, "  " + std::to_string(bonus));
    setText(TotalRewardText, "  " + std::to_string(payout));

    // The unlock (or the end of the game) and the pay are one event: a crash between them
    // must not keep one and lose the other.
    if (won)
        store.writeTogether([&] {
            const int unlockedCount = progress::levelsUnlocked(store);
            // The reward table holds one entry a mission, so its length is the last mission
            // there is: winning that one ends the game and opens no mission after it.
            const bool lastMission = selLevel >= static_cast<int>(LevelReward.size());
            if (unlockedCount == selLevel && lastMission) {
                w.log().info("LevelComplete: mission " + std::to_string(selLevel) +
                             " is the last; nothing more to unlock");
                // Remembered so the level page can show it played rather than still to win.
                // Only a mission the reward table has: a number past it is no mission at all.
                if (selLevel == static_cast<int>(LevelReward.size()))
                    progress::setFinalLevelWon(store, selLevel);
            } else if (unlockedCount == selLevel && unlockedCount < INT_MAX) {
                progress::setLevelsUnlocked(store, unlockedCount + 1);
                w.log().info("UnlockLevel" + std::to_string(progress::levelsUnlocked(store)));
            }
            if (payout != 0)
                progress::setTotalMoney(store,
                                        progress::moneyAfter(progress::totalMoney(store), payout));
        });

    if (eng::Object* board = ScoreBoard.get())
        w.tweens().scaleFrom(*board, eng::Vec3(0), 1.f).ease(eng::Ease::InCubic);
}

void LevelComplete::onDestroy() {
    // The music was muted for the page's own jingle; it plays again wherever the player goes.
    if (auto* audio = world().service<flow::GameAudio>()) audio->StopMusic(false);
}

bool LevelComplete::beginLeaving(const char* what) {
    if (leaving_) {
        world().log().info(std::string("LevelComplete: ") + what +
                           " ignored: the page is already closing");
        return false;
    }
    leaving_ = true;
    return true;
}

void LevelComplete::Next() {
    if (beginLeaving("Next"))
        flow::showLoadingPageThen(*this, LoadingPage, "gotoNext", kButtonDelay);
}
void LevelComplete::Home() {
    if (beginLeaving("Home"))
        flow::showLoadingPageThen(*this, LoadingPage, "GotoMenu", kButtonDelay);
}
void LevelComplete::Replay() {
    if (beginLeaving("Replay"))
        flow::showLoadingPageThen(*this, LoadingPage, "GotoReplay", kButtonDelay);
}

void LevelComplete::gotoNext() {
    world().loadScene(flow::scene::weaponSelection);
}
void LevelComplete::GotoMenu() {
    world().loadScene(flow::scene::menu);
}

void LevelComplete::GotoReplay() {
    // Two requests in one step: the later one, the loading scene, is the one that opens.
    world().loadScene(flow::scene::menu);
    LoadLevel(progress::selectedLevel(world().store()));
}

void LevelComplete::LoadLevel(int level) {
    eng::World& w = world();
    eng::SettingsStore& store = w.store();
    progress::setSelectedLevel(store, level);
    // Only a level button stores the theme; the play button and a start by number leave the
    // one of an earlier mission (or none). The mission number says which theme holds it.
    const int stored = progress::selectedTheme(store);
    const int theme = flow::themeOfLevel(level);
    const std::string scene = flow::themeSceneName(theme);
    if (theme < 1 || !w.hasScene(scene)) {
        w.log().info("Replay: mission " + std::to_string(level) +
                     " is in no theme scene of this game; opening the weapon shop");
        w.loadScene(flow::scene::weaponSelection);
        return;
    }
    if (stored != theme)
        w.log().info("Replay: mission " + std::to_string(level) + " is in " + scene +
                     ", not in the stored theme " + std::to_string(stored));
    Loading::LevelToLoad = scene;
    w.loadScene(flow::scene::loading);
}
