#include "LevelComplete.h"

#include "AudioManager.h"

#include "engine/Tweens.h"
#include "engine/World.h"
#include "frontend/Loading.h"
#include "frontend/SceneFlow.h"
#include "mission/GameManager.h"
#include "progress/ProgressKeys.h"

#include <string>

namespace {
constexpr float kButtonDelay = 2.f;
constexpr int kLevelCompleteSound = 4;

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
}

void LevelComplete::start() {
    eng::World& w = world();
    eng::SettingsStore& store = w.store();
    if (AudioManager* am = AudioManager::instance.get()) {
        am->StopMusic(true);
        am->PlaySound(kLevelCompleteSound);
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

    if (won) {
        const int unlockedCount = progress::levelsUnlocked(store);
        if (unlockedCount == selLevel) {
            progress::setLevelsUnlocked(store, unlockedCount + 1);
            w.log().info("UnlockLevel" + std::to_string(progress::levelsUnlocked(store)));
        }
    }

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
    setText(RewardText, "  " + std::to_string(reward));
    setText(BonusText, "  " + std::to_string(bonus));
    setText(TotalRewardText, "  " + std::to_string(reward + bonus));
    if (won && reward + bonus != 0)
        progress::setTotalMoney(store, progress::totalMoney(store) + reward + bonus);

    if (eng::Object* board = ScoreBoard.get())
        w.tweens().scaleFrom(*board, eng::Vec3(0), 1.f).ease(eng::Ease::InCubic);
}

void LevelComplete::Next() {
    flow::showLoadingPageThen(*this, LoadingPage, "gotoNext", kButtonDelay);
}
void LevelComplete::Home() {
    flow::showLoadingPageThen(*this, LoadingPage, "GotoMenu", kButtonDelay);
}
void LevelComplete::Replay() {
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
    eng::SettingsStore& store = world().store();
    progress::setSelectedLevel(store, level);
    Loading::LevelToLoad = flow::themeSceneName(progress::selectedTheme(store));
    world().loadScene(flow::scene::loading);
}
