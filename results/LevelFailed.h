// The level failed page: says in one line why the mission was lost, shows its number, grows
// its title in, and offers the menu, a retry through the weapon shop and the store's list of
// the publisher's apps. It pays nothing and stores nothing.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Label.h"
#include "engine/Object.h"

class LevelFailed : public eng::Behaviour {
public:
    LevelFailed();

    eng::Handle<eng::Object> Title;
    eng::Handle<eng::Label> Description;
    eng::Handle<eng::Label> LevelText;
    eng::Handle<eng::Object> LoadingPage;

    void start() override;
    void onDestroy() override;

    void Home();
    void Retry();
    void Gohomepage();
    void GoWeaponspage();
    void mGames();
    // Shows an interstitial advert as the page opens, at most once every kAdGapSeconds of
    // real time in a run.
    void ShowAd();
    static constexpr double kAdGapSeconds = 120.0;

private:
    // The first button pressed decides where the page goes; later presses only log.
    bool beginLeaving(const char* what);
    bool leaving_ = false;
};
