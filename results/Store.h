// The menu's store panel: shows the player's money, says how to earn more, and closes back
// to the menu's buttons.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Label.h"
#include "engine/Object.h"

#include <string>
#include <vector>

class Store : public eng::Behaviour {
public:
    Store();

    eng::Handle<eng::Object> Menupanel;
    eng::Handle<eng::Label> cashText;
    // Says how coins are earned, with what the newest open mission pays.
    eng::Handle<eng::Label> EarnText;
    // The coins-for-a-video button, shown only in a run that has an advert manager.
    eng::Handle<eng::Object> VideoButton;
    // Reward plus bonus of each mission; entry k - 1 belongs to mission k.
    std::vector<int> MissionPay;

    void start() override;
    void Close();
    // Shows a rewarded video; watched to its end, it pays kVideoCoins into the player's money
    // (once per video). Closed early, it pays nothing.
    void VideoForCoins();
    static constexpr int kVideoCoins = 50;

private:
    void PayForVideo();
    std::string earnLine() const;
};
