// The level complete page: pays the won mission's reward and bonus, unlocks the next mission
// when the won one was the newest, shows the figures on a score board that grows in, and
// leads on to the weapon shop, the menu or the same mission again.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Label.h"
#include "engine/Object.h"

#include <vector>

class LevelComplete : public eng::Behaviour {
    int selLevel = 0;

public:
    LevelComplete();

    // Entry k - 1 belongs to mission k.
    std::vector<int> LevelReward;
    std::vector<int> LevelBonus;
    eng::Handle<eng::Label> LevelText;
    eng::Handle<eng::Label> AlienCountText;
    eng::Handle<eng::Label> RewardText;
    eng::Handle<eng::Label> BonusText;
    eng::Handle<eng::Label> TotalRewardText;
    eng::Handle<eng::Object> ScoreBoard;
    eng::Handle<eng::Object> LoadingPage;

    void start() override;
    void onDestroy() override;

    void Next();
    void Home();
    void Replay();
    void gotoNext();
    void GotoMenu();
    void GotoReplay();
    void LoadLevel(int level);
    // The more-games and share buttons' operations: this page gives them nothing to do.
    void mGames() {}
    void fbShare() {}

private:
    // The first button pressed decides where the page goes; later presses only log.
    bool beginLeaving(const char* what);
    bool leaving_ = false;
};
