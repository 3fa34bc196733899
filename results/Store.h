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
    // Reward plus bonus of each mission; entry k - 1 belongs to mission k.
    std::vector<int> MissionPay;

    void start() override;
    void Close();
    // No behaviour: the game has no way yet to pay coins for watching an advert, so the panel
    // offers no such button.
    void VideoForCoins();

private:
    std::string earnLine() const;
};
